// Every input a fuzz target ever crashed on, replayed through the same code on each run of the
// suite (tests/fuzz/regressions/<target>/), plus the seeds the fuzzers start from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/fuzz/FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

using Target = void (*)(const uint8_t*, size_t);

// Feeds each regular file directly inside dir to target and returns how many there were.
// Subdirectories are not entered, and a missing directory counts as 0 instead of failing, so a
// target without kept regressions is fine.
int replay(const std::string& dir, Target target) {
    int n = 0;
    if (!fs::is_directory(dir)) return 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses round the first iterator keep this from being parsed as a function
        // declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().string());
        target(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++n;
    }
    return n;
}

TEST(FuzzRegressions, EveryKeptInputAndSeedRunsCleanThroughItsTarget) {
    const std::string root = ROSELUNE_SOURCE_DIR "/tests/fuzz/";
    const std::pair<const char*, Target> targets[] = {{"png", fuzztargets::png},
                                                      {"plist", fuzztargets::plist},
                                                      {"store", fuzztargets::store},
                                                      {"script", fuzztargets::script}};
    int inputs = 0;
    for (const auto& [name, target] : targets) {
        inputs += replay(root + "regressions/" + name, target);
        inputs += replay(root + "seeds/" + name, target);
    }
    // Files are not filtered by extension, so whatever lies at the top of assets goes through the
    // plist target.
    inputs += replay(ROSELUNE_SOURCE_DIR "/assets", fuzztargets::plist);
    inputs += replay(ROSELUNE_SOURCE_DIR "/tests/game/scripts", fuzztargets::script);
    // Guards against a wrong source path, where each replay would return 0 and the test would pass
    // without running anything.
    EXPECT_GT(inputs, 0);
}

}  // namespace
