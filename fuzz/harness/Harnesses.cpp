/*
 * Keeps the harness table in static storage, so the span and pointers handed out stay valid
 * throughout; names are matched exactly, case included.
 */
#include "harness/Harnesses.h"

#include <algorithm>
#include <array>

namespace fuzz {

namespace {

constexpr std::array<Harness, 3> all = {{
    {"rowsetxml", &fuzzRowsetXml},
    {"criteria", &fuzzCriteria},
    {"service", &fuzzService},
}};

} // namespace

std::span<const Harness> harnesses() {
    return all;
}

const Harness* harnessNamed(std::string_view name) {
    const auto found =
        std::find_if(all.begin(), all.end(), [name](const Harness& h) { return h.name == name; });
    return found == all.end() ? nullptr : &*found;
}

} // namespace fuzz
