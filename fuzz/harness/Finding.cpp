/*
 * Passes each finding to the installed handler, and falls back to printing and aborting when none
 * is set or the handler returns.
 */
#include "harness/Finding.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

namespace {

[[noreturn]] void printAndAbort(const std::string& what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what.c_str());
    std::abort();
}

// Null selects the default.
FailureHandler installed = nullptr;

} // namespace

void fail(const std::string& what) {
    if (installed)
        installed(what);
    printAndAbort(what); // a handler that returned
}

void setFailureHandler(FailureHandler handler) {
    installed = handler;
}

} // namespace fuzz
