// The renderer's savings on filled pixels, read back from the offscreen SDL renderer: the fill
// pass changes no pixel beyond rounding, and a clip whose stencil moves every frame draws its
// mask and content only where the content reaches, with the same picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"
#include "tests/desktop/DesktopFixture.h"

namespace petal::desktoptest {
namespace {

constexpr Color4B kRed{255, 0, 0, 255}, kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};

// 30 x 24: a soft-edged disc (alpha falls off over two texels) in a wide transparent margin.
Image disc() {
    return makeImage(30, 24, [](int x, int y) {
        const float d = std::hypot(float(x) - 14.5f, float(y) - 11.5f);
        const int a = std::clamp(int(std::lround((8.f - d) * 127.5f)), 0, 255);
        return Color4B{uint8_t(a * 200 / 255), uint8_t(a * 120 / 255), uint8_t(a * 40 / 255), uint8_t(a)};
    });
}

int largestDifference(const Image& a, const Image& b) {
    int most = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) most = std::max(most, std::abs(a.pixels[i] - b.pixels[i]));
    return most;
}

TEST_F(DesktopRenderTest, TheFillPassLeavesThePictureAsItWas) {
    addImage("disc.png", disc());
    addImage("stripes.png", makeImage(16, 16, [](int x, int) { return x % 4 < 2 ? kRed : kWhite; }));
    addSolid("hidden.png", 40, 40, Color4B{0, 0, 255, 255});
    Scene* scene = show();
    scene->addChild(Sprite::create("hidden.png"))->setPosition(64, 64);  // under the background
    Sprite* ground = scene->addChild(Sprite::create("stripes.png"));
    ground->setPosition(64, 64);
    ground->setScale(8.f);
    const struct {
        float x, y, rotation, scale;
        uint8_t opacity;
        bool flipX;
    } discs[] = {{40, 40, 0, 1, 255, false}, {90, 50, 33, 2.3f, 255, true}, {60, 95, -70, 1.7f, 140, false}};
    for (const auto& d : discs) {
        Sprite* s = scene->addChild(Sprite::create("disc.png"));
        s->setPosition(d.x, d.y);
        s->setRotation(d.rotation);
        s->setScale(d.scale);
        s->setOpacity(d.opacity);
        s->setFlippedX(d.flipX);
    }
    Sprite* faded = scene->addChild(Sprite::create("stripes.png"));  // opaque image, faded: blended
    faded->setPosition(100, 100);
    faded->setOpacity(100);

    const Image with = frame();
    const FillCounts did = renderer_->lastFill();
    EXPECT_GE(did.opaque, 1);
    EXPECT_GE(did.trimmed, 3);
    EXPECT_GE(did.hidden, 1);
    renderer_->setFillPass(false);
    const Image without = frame();
    EXPECT_EQ(renderer_->lastFill().trimmed, 0);
    ASSERT_EQ(with.pixels.size(), without.pixels.size());
    EXPECT_LE(largestDifference(with, without), 2);
}

// An opaque background over the whole canvas, shown between bars: the window is not cleared under
// it, only the bars are, and the picture is the one drawn with the clear.
TEST(DesktopFill, UnderAnOpaqueBackgroundOnlyTheBarsAreCleared) {
    testsupport::TempDir assets;
    ASSERT_TRUE(encodePng(makeImage(100, 100, [](int x, int) { return x < 50 ? kRed : kWhite; }),
                          assets.file("ground.png")));
    ASSERT_TRUE(encodePng(disc(), assets.file("disc.png")));
    std::string error;
    WindowSession window = openWindowSession(Size(200, 100), assets.path(), &error);
    ASSERT_TRUE(window.session) << error;
    const Color4B bars{46, 26, 40, 255};
    window.session->engine().director().setDesignResolution(Size(100, 100), ResolutionPolicy::ShowAll);
    window.session->engine().director().setBackgroundColor(bars);
    auto scene = Scene::create();  // once the engine is there to load its images
    scene->addChild(Sprite::create("ground.png"))->setPosition(50, 50);
    scene->addChild(Sprite::create("disc.png"))->setPosition(50, 50);
    window.session->startScene(std::move(scene));
    window.session->frames(1);
    SdlRenderBackend* renderer = window.renderer;
    EXPECT_TRUE(renderer->lastFill().viewCovered);
    const Image with = renderer->readFrame();
    for (int x : {5, 45, 155, 195})
        EXPECT_TRUE(near(pixel(with, x, 50), bars)) << x << ": " << str(pixel(with, x, 50));
    EXPECT_TRUE(near(pixel(with, 60, 10), kRed));
    EXPECT_TRUE(near(pixel(with, 140, 10), kWhite));
    renderer->setFillPass(false);
    window.session->frames(1);
    EXPECT_LE(largestDifference(with, renderer->readFrame()), 2);
}

TEST_F(DesktopRenderTest, AClipWhoseStencilMovesShowsItsContentOnlyWhereBothAre) {
    addSolid("square.png", 60, 60, kWhite);
    addSolid("red.png", 20, 20, kRed);
    Scene* scene = show();
    auto stencil = Sprite::create("square.png");
    Sprite* stencilRaw = stencil.get();
    ClippingNode* plain = scene->addChild(ClippingNode::create(std::move(stencil)));
    plain->setAlphaThreshold(0.f);
    // Half inside the stencil's right edge.
    Sprite* content = plain->addChild(Sprite::create("red.png"));
    auto hole = Sprite::create("red.png");
    Sprite* holeRaw = hole.get();
    ClippingNode* inverted = scene->addChild(ClippingNode::create(std::move(hole)));
    inverted->setInverted(true);
    inverted->setAlphaThreshold(0.f);
    Sprite* around = inverted->addChild(Sprite::create("square.png"));
    around->setScale(0.5f);  // 30 x 30 about the 20 x 20 hole
    for (int step = 0; step < 4; ++step) {
        const float dx = float(step);
        stencilRaw->setPosition(40 + dx, 40);  // x 10..70
        content->setPosition(70 + dx, 40);     // x 60..80
        holeRaw->setPosition(96 + dx, 96);     // x 86..106
        around->setPosition(96 + dx, 96);      // x 81..111
        const Image img = frame();
        const int x = step;
        EXPECT_TRUE(near(at(img, 62 + x, 40), kRed)) << step << str(at(img, 62 + x, 40));
        EXPECT_TRUE(near(at(img, 77 + x, 40), kBlack)) << step;   // content outside the stencil
        EXPECT_TRUE(near(at(img, 40 + x, 40), kBlack)) << step;   // stencil without content
        EXPECT_TRUE(near(at(img, 83 + x, 96), kWhite)) << step;   // around the hole
        EXPECT_TRUE(near(at(img, 96 + x, 96), kBlack)) << step;   // in the hole
        EXPECT_TRUE(near(at(img, 96 + x, 114), kBlack)) << step;  // beyond the content
    }
}

}  // namespace
}  // namespace petal::desktoptest
