// One libFuzzer program per target; FUZZ_TARGET names the function of FuzzTargets.h it runs.
#include "tests/fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzztargets::FUZZ_TARGET(data, size);
    return 0;
}
