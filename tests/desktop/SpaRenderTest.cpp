// The spa's paint surface on the offscreen renderer, read back from the frame: a hand stroke
// shows the mask only where it rubbed, and the shower's splashes wash it off where they land.
#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "game/app/Globals.h"
#include "game/levels/spa/SpaTables.h"
#include "game/levels/spa/SpaView.h"
#include "tests/desktop/DesktopFixture.h"

namespace petal::desktoptest {
namespace {

class SpaRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto backend = SdlRenderBackend::createOffscreen(Size(768, 1024), &error);
        ASSERT_TRUE(backend) << error;
        renderer_ = backend.get();
        SessionOptions options;
        options.assetDirs = {ROSELUNE_TEST_ASSET_DIR};
        options.windowSize = Size(768, 1024);
        options.renderer = std::move(backend);
        // The flat layout (no tall-screen squeeze): layer points are canvas points.
        isIphone5 = false;
        SFX = 0;
        session_ = std::make_unique<HeadlessSession>(std::move(options));
        session_->engine().director().setDesignResolution(Size(768, 1024), ResolutionPolicy::ExactFit);
        session_->startScene(SpaView::createScene());
        session_->wait(2.05);  // listening, and the first page's lock over
        spa_ = dynamic_cast<SpaView*>(session_->runningScene()->children().front());
        ASSERT_NE(spa_, nullptr);
    }
    void TearDown() override { session_.reset(); }

    Image frame() {
        session_->frames(1);
        return renderer_->readFrame();
    }
    // A dark pixel of the charcoal mask, against the skin, dust and dots of the bare face.
    static bool charcoal(Color4B c) { return c.r < 90 && c.g < 90 && c.b < 100; }
    // The finger for a cursor point: the tool floats 80 above it.
    void dragCursor(Vec2 from, Vec2 to, int steps = 20) {
        for (int i = 0; i <= steps; ++i) {
            const Vec2 p = from + (to - from) * (float(i) / float(steps)) - spa::kCursorLift;
            session_->move(p.x, p.y);
        }
    }
    void pickUp(int tool) {
        const Vec2 p = spa_->panelTools[tool]->position();
        session_->press(p.x, p.y);
    }

    std::unique_ptr<HeadlessSession> session_;
    SdlRenderBackend* renderer_ = nullptr;
    SpaView* spa_ = nullptr;
};

TEST_F(SpaRenderTest, TheMaskShowsOnlyWhereTheHandRubbedAndWashesOffWhereTheWaterLands) {
    pickUp(0);
    dragCursor({300, 480}, {360, 480});
    session_->release();
    session_->wait(0.6);
    Image img = frame();
    EXPECT_TRUE(charcoal(at(img, 330, 480))) << "rubbed: " << str(at(img, 330, 480));
    EXPECT_TRUE(charcoal(at(img, 345, 488))) << "rubbed: " << str(at(img, 345, 488));
    for (Vec2 p : {Vec2{460, 430}, Vec2{330, 380}, Vec2{390, 630}})
        EXPECT_FALSE(charcoal(at(img, int(p.x), int(p.y))))
            << "not rubbed at " << p.x << "," << p.y << ": " << str(at(img, int(p.x), int(p.y)));

    // The whole mask on (every checkpoint rubbed), then the shower over the left cheek only.
    pickUp(0);
    Vec2 last{330, 480};
    for (Vec2 c : spa::kCheckpointAt) {
        dragCursor(last, c, 2);
        last = c;
    }
    session_->release();
    session_->wait(0.6);
    ASSERT_EQ(spa_->panelTools[1]->opacity(), 255) << "the mask is finished and the shower ready";
    img = frame();
    for (Vec2 p : {Vec2{280, 470}, Vec2{490, 470}}) ASSERT_TRUE(charcoal(at(img, int(p.x), int(p.y))));

    pickUp(1);
    const Vec2 spot{280, 470};
    const Vec2 finger = spot + Vec2{170, 81};
    session_->move(finger.x, finger.y);
    session_->wait(1.5);
    session_->release();
    session_->wait(1.0);  // the drops in flight land
    img = frame();
    EXPECT_FALSE(charcoal(at(img, int(spot.x), int(spot.y))))
        << "washed: " << str(at(img, int(spot.x), int(spot.y)));
    EXPECT_TRUE(charcoal(at(img, 490, 470)))
        << "the other cheek still wears the mask: " << str(at(img, 490, 470));
}

}  // namespace
}  // namespace petal::desktoptest
