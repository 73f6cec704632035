// The example programs run headless as a user would run them, and do what their comments say.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/base/Color.h"
#include "engine/render/Texture.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::TempDir;

int run(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Pixel at canvas point (x, y up) of a 768x1024 frame.
petal::Color4B pixelAt(const petal::Image& img, int x, int y) {
    const uint8_t* p = &img.pixels[(size_t(img.height - 1 - y) * img.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(Examples, SpinningSquareTurnsOnTheVirtualClock) {
    TempDir dir;
    dir.write("script.txt", "wait 0.25\nshot " + dir.file("spin.png") + "\n");
    ASSERT_EQ(run(std::string(EXAMPLE_SPINNING_SQUARE) + " --headless --script " + dir.file("script.txt")),
              0);
    const petal::Image img = petal::decodePng(dir.file("spin.png"));
    ASSERT_EQ(img.width, 768);
    // A quarter second in, the square stands on its corner: its diagonal reaches further out
    // along the axes than its side did, and its old corner is empty.
    EXPECT_EQ(pixelAt(img, 384, 512 + 120).r, 250);
    EXPECT_EQ(pixelAt(img, 384 + 90, 512 + 90).r, 30);
}

TEST(Examples, TapCounterCountsOnlyTapsOnTheSquare) {
    TempDir dir;
    dir.write("script.txt", "tap 384 512\nwait 0.5\ntap 100 100\nwait 0.5\ntap 384 580\n");
    ASSERT_EQ(run(std::string(EXAMPLE_TAP_COUNTER) + " --headless --script " + dir.file("script.txt") +
                  " --journal " + dir.file("j.jsonl") + " 2>/dev/null"),
              0);
    const std::string journal = dir.read("j.jsonl");
    EXPECT_NE(journal.find("\"tap 1\""), std::string::npos);
    EXPECT_NE(journal.find("\"tap 2\""), std::string::npos);
    EXPECT_EQ(journal.find("\"tap 3\""), std::string::npos);
}

TEST(Examples, HeadlessPngCatchesTheBarHalfWay) {
    TempDir dir;
    ASSERT_EQ(run(std::string(EXAMPLE_HEADLESS_PNG) + " " + dir.file("out.png") + " >/dev/null"), 0);
    const petal::Image img = petal::decodePng(dir.file("out.png"));
    ASSERT_EQ(img.width, 768);
    EXPECT_EQ(pixelAt(img, 384, 512).r, 240);  // the bar, half way along its slide
    EXPECT_EQ(pixelAt(img, 150, 512).r, 20);   // where it started
}

}  // namespace
