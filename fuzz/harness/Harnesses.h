#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace fuzz {

// One harness: bytes in, a finding (fail) when an invariant breaks. Its name names its folders
// of seeds, dictionary and regressions.
struct Harness {
    std::string_view name;
    void (*run)(const std::uint8_t* data, std::size_t size);
};

// Every harness, in the order scripts/fuzz runs them.
std::span<const Harness> harnesses();
const Harness* harnessNamed(std::string_view name); // nullptr for none

// The harnesses themselves.
void fuzzRowsetXml(const std::uint8_t* data, std::size_t size); // rowsetxml: read, write, read again
void fuzzCriteria(const std::uint8_t* data, std::size_t size);  // criteria: filter and sort texts
void fuzzService(const std::uint8_t* data, std::size_t size);   // service: business-method calls

} // namespace fuzz
