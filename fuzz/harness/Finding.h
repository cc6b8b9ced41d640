#pragma once

#include <string>

namespace fuzz {

// A broken invariant found by a harness. Under the fuzzer the default handler prints it and
// aborts, so that libFuzzer keeps the input; the regression test installs a handler that throws.
[[noreturn]] void fail(const std::string& what);

using FailureHandler = void (*)(const std::string& what); // must not return
void setFailureHandler(FailureHandler handler);

inline void check(bool holds, const std::string& what) {
    if (!holds)
        fail(what);
}

} // namespace fuzz
