// The title shine on real pixels: the highlight sweeps across the title letters every 15 s.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/desktop/SdlRenderBackend.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "game/screens/MainScreen.h"
#include "tests/game/GameFixture.h"

namespace {

class TitleShineTest : public GameFixture {
public:
    TitleShineTest() {
        // A window of the canvas's shown shape (3:5): one pixel per point across, 1.25 up.
        window_ = {768, 1280};
        std::string error;
        auto backend = petal::SdlRenderBackend::createOffscreen(window_, &error);
        if (!backend) ADD_FAILURE() << error;
        pixels_ = backend.get();
        renderer_ = std::move(backend);
    }

protected:
    // Title pixels (the letters' box, on the canvas) that change when the shine is hidden for
    // one frame: the shine's own contribution to what the player sees there.
    int shinePixelsOnTheTitle() {
        const petal::Image with = pixels_->readFrame();
        petal::Node* shine = const_cast<petal::Node*>(findTexture("MS_tital_liting.png")->node);
        shine->setVisible(false);
        // The same moment again (a frame of no time), without the shine.
        engine().frame(0);
        const petal::Image without = pixels_->readFrame();
        shine->setVisible(true);
        // Title at layer (277, 918), 460 x 150, squeezed 0.8 in y about 512: canvas x 47..507,
        // y 777..898, shown stretched 1.25 in y (rows from the top of the image: 158..308).
        int changed = 0;
        for (int row = 158; row < 308; ++row)
            for (int x = 47; x < 507; ++x) {
                const uint8_t* a = &with.pixels[(size_t(row) * with.width + x) * 4];
                const uint8_t* b = &without.pixels[(size_t(row) * without.width + x) * 4];
                if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 30) ++changed;
            }
        return changed;
    }
    petal::SdlRenderBackend* pixels_ = nullptr;
};

TEST_F(TitleShineTest, SweepsAcrossTheTitleLettersEveryFifteenSeconds) {
    ASSERT_NE(pixels_, nullptr);
    startLevel(MainScreen::createScene());
    // The band starts at x -500 and moves W + 500 in 10 s, so it is over the title's middle
    // about 6.1 s into each 15 s round.
    // Time goes on in single long frames: only the frames looked at are drawn.
    frames(1);
    engine().frame(6.1);
    EXPECT_GT(shinePixelsOnTheTitle(), 1000) << "the first sweep";
    engine().frame(12.0 - 6.1);
    EXPECT_EQ(shinePixelsOnTheTitle(), 0) << "parked right of the title until the round ends";
    engine().frame(21.1 - 12.0);
    EXPECT_GT(shinePixelsOnTheTitle(), 1000) << "the second sweep";
}

}  // namespace
