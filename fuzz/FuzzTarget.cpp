#include "harness/Harnesses.h"

#include <cstdio>
#include <cstdlib>

// The libFuzzer entry of one harness, chosen when the program is built (YHCKJX_FUZZ_HARNESS).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::Harness* const harness = [] {
        const fuzz::Harness* named = fuzz::harnessNamed(YHCKJX_FUZZ_HARNESS);
        if (!named) {
            std::fprintf(stderr, "no harness named %s\n", YHCKJX_FUZZ_HARNESS);
            std::abort();
        }
        return named;
    }();
    harness->run(data, size);
    return 0;
}
