// What the pack draws round shows round: the main menu's play button (a circle in the pack)
// measured on real pixels, in both orientations, in the headless picture's shape and in windows
// of other shapes (bars beside or above the canvas).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/desktop/SdlRenderBackend.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "game/app/Layout.h"
#include "game/screens/MainScreen.h"
#include "tests/game/GameFixture.h"

namespace {

// The canvas is chosen from the window's shape at launch and kept when the window changes (full
// screen, a resize), so a case names both.
struct WindowCase {
    const char* what;
    petal::Size atLaunch, shown;
};

constexpr petal::Size kTall{kTallShownWidth, kTallShownHeight}, kWide{kTallShownHeight, kTallShownWidth};

class RoundOnScreenTest : public GameFixture, public ::testing::WithParamInterface<WindowCase> {
public:
    RoundOnScreenTest() {
        window_ = GetParam().atLaunch;
        std::string error;
        auto backend = petal::SdlRenderBackend::createOffscreen(GetParam().shown, &error);
        if (!backend) ADD_FAILURE() << error;
        pixels_ = backend.get();
        renderer_ = std::move(backend);
    }

protected:
    struct Box {
        int left, top, right, bottom;
        int width() const { return right - left; }
        int height() const { return bottom - top; }
        float aspect() const { return float(width()) / float(height()); }
    };
    template <class Marked>
    static Box boxOf(const petal::Image& img, Marked marked) {
        Box b{img.width, img.height, 0, 0};
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                if (!marked(&img.pixels[(size_t(y) * img.width + x) * 4], (size_t(y) * img.width + x) * 4))
                    continue;
                b.left = std::min(b.left, x), b.right = std::max(b.right, x + 1);
                b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y + 1);
            }
        return b;
    }
    // The pixels the play button changes on screen: the frame with it against the same moment
    // without it.
    Box playButtonOnScreen() {
        const petal::Image with = pixels_->readFrame();
        petal::Node* button = const_cast<petal::Node*>(findTexture("MS_play.png")->node);
        button->setVisible(false);
        engine().frame(0);
        const petal::Image without = pixels_->readFrame();
        button->setVisible(true);
        return boxOf(with, [&](const uint8_t* p, size_t at) {
            const uint8_t* q = &without.pixels[at];
            return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30;
        });
    }
    // What the pack draws: the button's circle and the shadow under it.
    static Box playButtonInThePack() {
        const petal::Image img = petal::decodePng(std::string(ROSELUNE_TEST_ASSET_DIR) + "/MS_play.png");
        return boxOf(img, [](const uint8_t* p, size_t) { return p[3] > 30; });
    }
    petal::SdlRenderBackend* pixels_ = nullptr;
};

TEST_P(RoundOnScreenTest, ThePlayButtonMeasuresRoundWithinTwoPercent) {
    ASSERT_NE(pixels_, nullptr);
    engine().director().setWindowSize(GetParam().shown);
    startLevel(MainScreen::createScene());
    // Once the menu has settled; the button's own pulse scales it evenly.
    engine().frame(3.0);
    const Box pack = playButtonInThePack(), shown = playButtonOnScreen();
    ASSERT_GT(pack.width(), 100);
    ASSERT_GT(shown.width(), 50);
    EXPECT_NEAR(shown.aspect() / pack.aspect(), 1.f, 0.02f)
        << "shown " << shown.width() << "x" << shown.height() << " px, drawn " << pack.width() << "x"
        << pack.height();
}

INSTANTIATE_TEST_SUITE_P(BothOrientations, RoundOnScreenTest,
                         ::testing::Values(WindowCase{"TallPicture", kTall, kTall},
                                           WindowCase{"TallFullScreen", kTall, {1920, 1080}},
                                           WindowCase{"TallInASquareWindow", kTall, {900, 900}},
                                           WindowCase{"WidePicture", kWide, kWide},
                                           WindowCase{"WideFullScreen", kWide, {1920, 1080}},
                                           WindowCase{"WideInATallWindow", kWide, {1000, 1200}}),
                         [](const auto& test) { return std::string(test.param.what); });

}  // namespace
