// libFuzzer entry for one decoder; HDK_FUZZ_KIND picks which (see FuzzDecoders.h).
#include "FuzzDecoders.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The key trace of "KEY" items goes to standard output; keep the fuzzer's output readable.
    if (!std::freopen("/dev/null", "w", stdout))
        return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string broken = hdkfuzz::DecodeAs(HDK_FUZZ_KIND, data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "broken: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
