// Pictures drawn denser than one pixel a point: which density a magnification calls for, where
// a denser file lies, what a texture gives for it, and which uploaded images a change of density
// replaces.
#include "engine/render/TextureDensity.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureResidency.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderFixture.h"

namespace petal::test {
namespace {

TEST(TextureDensity, TheSmallestDensityNotMagnifiedPastTheThresholdIsChosenAndKeptNearIt) {
    struct Case {
        float perPoint;
        int current, expected;
    } cases[] = {
        {0.5f, 1, 1},  {1.0f, 1, 1},  {1.15f, 1, 1}, {1.16f, 1, 1},  // just past the threshold, 1 stays
        {1.25f, 1, 2}, {0.84f, 3, 1}, {1.41f, 1, 2}, {2.29f, 2, 2},  // a 1920x1080 screen, tall and wide
        {2.81f, 2, 3}, {1.69f, 1, 2},                                // 3840x2160 wide and tall
        {1.12f, 2, 2}, {1.08f, 2, 1}, {2.25f, 3, 3}, {2.15f, 3, 2},  // stays a little below its own
        {9.0f, 1, 3},  {9.0f, 3, 3},  {1.0f, 0, 1},  {2.0f, 7, 2},   // past the densest; no current
    };
    for (const Case& c : cases)
        EXPECT_EQ(pictureDensityFor(c.perPoint, c.current), c.expected)
            << c.perPoint << " pixels a point, drawing at " << c.current;
}

TEST(TextureDensity, ADenserFileLiesInAFolderOfItsDensityBesideThePicture) {
    EXPECT_EQ(densityFile("MS_bg.png", 1), "MS_bg.png");
    EXPECT_EQ(densityFile("MS_bg.png", 2), "2x/MS_bg.png");
    EXPECT_EQ(densityFile("wide/MS_bg.png", 3), "wide/3x/MS_bg.png");
    EXPECT_EQ(densityFile("/pack/wide/MS_bg.png", 2), "/pack/wide/2x/MS_bg.png");
}

class DenserPictures : public RenderTest {
protected:
    // A solid picture of w x h pixels at `name` in the asset directory, folders made.
    void picture(const std::string& name, int w, int h, Color4B c) {
        std::filesystem::create_directories(std::filesystem::path(asset(name)).parent_path());
        writePng(name, w, h, c);
    }
    static Color4B first(const Image& img) {
        return {img.pixels[0], img.pixels[1], img.pixels[2], img.pixels[3]};
    }
};

// The densest file at or below the density asked for serves; a texture keeps its size in
// points, and its own pixels stay what image() gives.
TEST_F(DenserPictures, TheDensestFileAtOrBelowTheAskedDensityIsDecodedAndTheSizeStaysInPoints) {
    picture("pic.png", 4, 2, {255, 0, 0, 255});
    picture("2x/pic.png", 8, 4, {0, 255, 0, 255});
    picture("3x/pic.png", 12, 6, {0, 0, 255, 255});
    auto sprite = Sprite::create("pic.png");
    const Texture& t = *sprite->texture();
    EXPECT_EQ(sprite->contentSize(), Size(4, 2));
    struct Case {
        int asked, found, width;
        Color4B colour;
    } cases[] = {{2, 2, 8, {0, 255, 0, 255}}, {3, 3, 12, {0, 0, 255, 255}}, {5, 3, 12, {0, 0, 255, 255}}};
    for (const Case& c : cases) {
        int found = 0;
        const Image img = t.denserImage(c.asked, found);
        EXPECT_EQ(found, c.found) << "asked " << c.asked;
        ASSERT_EQ(img.width, c.width) << "asked " << c.asked;
        EXPECT_EQ(first(img), c.colour) << "asked " << c.asked;
    }
    int found = 0;
    EXPECT_TRUE(t.denserImage(1, found).empty());
    EXPECT_EQ(found, 1);
    EXPECT_EQ(first(t.image()), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(t.width(), 4);
    EXPECT_TRUE(log_->lines().empty());
}

// Denser files are optional (the browser's pack has none); one that is there but cannot serve
// is said once and passed over for the next density down.
TEST_F(DenserPictures, AMissingDenserFileIsNoFaultAndAWrongOneIsReportedOnceAndPassedOver) {
    picture("plain.png", 4, 2, {255, 0, 0, 255});
    picture("odd.png", 4, 2, {255, 0, 0, 255});
    picture("2x/odd.png", 8, 4, {0, 255, 0, 255});
    picture("3x/odd.png", 10, 6, {0, 0, 255, 255});  // not 3 times 4x2
    picture("cut.png", 4, 2, {255, 0, 0, 255});
    writeText("2x/cut.png", "not a picture");
    const Texture& plain = *engine().textures().get("plain.png");
    const Texture& odd = *engine().textures().get("odd.png");
    const Texture& cut = *engine().textures().get("cut.png");
    for (int round = 0; round < 2; ++round) {
        int found = 0;
        EXPECT_TRUE(plain.denserImage(3, found).empty());
        EXPECT_EQ(found, 1);
        EXPECT_EQ(odd.denserImage(3, found).width, 8);
        EXPECT_EQ(found, 2);
        EXPECT_TRUE(cut.denserImage(2, found).empty());
        EXPECT_EQ(found, 1);
    }
    EXPECT_EQ(log_->lines().size(), 2u);
    EXPECT_EQ(log_->count("image unreadable: 3x/odd.png (10x6, not 3 times 4x2)"), 1u);
    EXPECT_EQ(log_->count("image unreadable: 2x/cut.png (not a PNG)"), 1u);
}

// A picture found in a variant folder has its denser files in that folder; a texture made from
// pixels has none.
TEST_F(DenserPictures, AVariantsDenserFilesLieInItsFolderAndPixelsMadeInMemoryHaveNone) {
    picture("bg.png", 4, 2, {255, 0, 0, 255});
    picture("2x/bg.png", 8, 4, {255, 0, 0, 255});
    picture("wide/bg.png", 4, 2, {0, 255, 0, 255});
    picture("wide/2x/bg.png", 8, 4, {0, 0, 255, 255});
    engine().files().setVariant("wide");
    int found = 0;
    const Image img = engine().textures().get("bg.png")->denserImage(2, found);
    EXPECT_EQ(found, 2);
    ASSERT_FALSE(img.empty());
    EXPECT_EQ(first(img), (Color4B{0, 0, 255, 255}));
    Texture* made = engine().textures().addImage("made", makeImage(2, 2, [](int, int) { return Color4B{}; }));
    EXPECT_TRUE(made->denserImage(2, found).empty());
    EXPECT_EQ(found, 1);
}

// After a change of density, an image is uploaded again unless what it was uploaded from is
// still the densest there is at or below the new density.
TEST(TextureResidencyDensity, AChangeOfDensityReplacesTheImagesThatWouldNowComeFromAnotherFile) {
    TextureResidency policy;
    auto add = [&](uint64_t id, int density, int asked) {
        policy.add(id, {reinterpret_cast<void*>(uintptr_t(id)), 16, 0, density, asked});
    };
    add(1, 1, 1);  // drawn at 1x
    add(2, 2, 2);  // its 2x file
    add(3, 1, 3);  // no denser file when 3x was asked
    add(4, 2, 3);  // a 2x file, no 3x one
    add(5, 3, 3);
    EXPECT_EQ(policy.atAnotherDensity(1), (std::vector<uint64_t>{2, 4, 5}));
    EXPECT_EQ(policy.atAnotherDensity(2), (std::vector<uint64_t>{1, 5}));
    EXPECT_EQ(policy.atAnotherDensity(3), (std::vector<uint64_t>{1, 2}));
}

}  // namespace
}  // namespace petal::test
