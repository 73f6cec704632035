// The shared helpers and the tall-screen layout rule.
#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/app/Globals.h"
#include "game/app/Helpers.h"
#include "game/app/Layout.h"
#include "tests/game/GameFixture.h"

namespace {

using gametest::SoundEvent;

// Exercises the free helper functions by calling them on a live scene and reading back the nodes,
// sound records and audio state they leave behind. Tests on this fixture start from an empty scene
// that has already run one frame, so sprites and particles have a running parent. The tall-screen
// cases use a second fixture, which picks the window from the test parameter and applies the
// layout to a bare layer.
class HelpersTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        startLevel(petal::Scene::create());
        frames(1);
    }
    size_t stops() const {
        size_t n = 0;
        for (const SoundEvent& e : soundEvents()) n += e.kind == SoundEvent::StopEffect;
        return n;
    }
};

TEST_F(HelpersTest, CreateSpriteAddsPlacesAndScalesInTheParentsSpace) {
    petal::Sprite* panel = createSprite(runningScene(), "Exit_Popup.png", {100, 200}, 7);
    petal::Sprite* button = createSprite(panel, "Exit_Popup_No.png", {94, 53}, 0, 0.5f, 2.f);
    EXPECT_EQ(panel->parent(), runningScene());
    EXPECT_EQ(panel->zOrder(), 7);
    // The panel stands at (100, 200), yet the button reads back (94, 53): the position is relative
    // to the parent, not to the scene.
    EXPECT_EQ(button->position(), (petal::Vec2{94, 53}));
    EXPECT_EQ(button->scaleX(), 0.5f);
    EXPECT_EQ(button->scaleY(), 2.f);
    EXPECT_GT(panel->contentSize().width, 0.f);
}

TEST_F(HelpersTest, ASpriteAtScaleZeroCannotBeHit) {
    petal::Sprite* hidden = createSprite(runningScene(), "setting_next.png", {300, 300}, 0, 0.f, 0.f);
    EXPECT_FALSE(hidden->boundingBox().containsPoint({300, 300}));
}

TEST_F(HelpersTest, PlaySfxCutsThePreviousSoundButTapSoundsOverlap) {
    playSFX("TapItem.mp3");  // SFX holds 0 at first: the stop names nothing that plays
    // SFX is a global that the next playSFX call overwrites, so the first id has to be copied
    // before that call.
    const unsigned first = SFX;
    EXPECT_NE(first, 0u);
    playSFX("TapButton.mp3");
    EXPECT_NE(SFX, first);
    EXPECT_EQ(stops(), 1u);                            // the first one, stopped by id
    EXPECT_EQ(engine().audio().trackedEffects(), 1u);  // only the second one plays on

    // Without this the counts below would include the playSFX calls above: three TapButton.mp3
    // plays instead of two, and one stop instead of none.
    clearRecords();
    TapButton();
    TapButton();
    EXPECT_EQ(effectCount("TapButton.mp3"), 2u);
    EXPECT_EQ(stops(), 0u);
    for (const SoundEvent& e : soundEvents()) {
        EXPECT_FALSE(e.loop);
        EXPECT_EQ(e.pitch, 1.f);
        EXPECT_EQ(e.pan, 0.f);
        EXPECT_EQ(e.gain, 1.f);
    }
}

TEST_F(HelpersTest, SetParticleSoundsThenBurstsAtZ1000) {
    setParticle(runningScene(), {10, 20}, false);
    setParticle(runningScene(), {30, 40}, true);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"Sparkle2.mp3", "Sparkle1.mp3"}));
    std::vector<petal::ParticleSystem*> bursts;
    for (petal::Node* child : runningScene()->children())
        if (auto* p = dynamic_cast<petal::ParticleSystem*>(child)) bursts.push_back(p);
    // Fatal on a mismatch, because the loop below indexes both entries; entry 0 has to be the
    // first call's burst.
    ASSERT_EQ(bursts.size(), 2u);
    const char* lists[] = {"ToolCompletion.plist", "fullScreenParticle.plist"};
    const petal::Vec2 at[] = {{10, 20}, {30, 40}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(lists[i]);
        EXPECT_EQ(bursts[i]->zOrder(), 1000);
        // Expected values come from a fresh system made from the same plist, so editing a plist
        // does not break the test.
        EXPECT_EQ(bursts[i]->position(), at[i]);
        // The small burst and the screen-wide one differ in size and length.
        const petal::EmitterConfig expected = petal::ParticleSystem::create(lists[i])->config();
        EXPECT_EQ(bursts[i]->config().maxParticles, expected.maxParticles);
        EXPECT_EQ(bursts[i]->config().duration, expected.duration);
    }
    EXPECT_NE(bursts[0]->config().maxParticles, bursts[1]->config().maxParticles);
}

struct TallCase {
    petal::Size window;
    bool tall;
    float scaleX, scaleY, offset;
};

class TallLayoutTest : public GameFixture, public ::testing::WithParamInterface<TallCase> {
public:
    TallLayoutTest() { window_ = GetParam().window; }
};

// Supplies the tallOffset member that applyTallLayout writes besides the layer's scale.
struct TallProbe : petal::Layer {
    float tallOffset = 0.f;
};

TEST_P(TallLayoutTest, SqueezesTheLongAxisAndRaisesTheTopButtons) {
    isIphone5 = GetParam().tall;
    TallProbe layer;
    applyTallLayout(&layer);
    EXPECT_EQ(layer.scaleX(), GetParam().scaleX);
    EXPECT_EQ(layer.scaleY(), GetParam().scaleY);
    EXPECT_EQ(layer.tallOffset, GetParam().offset);
    // A menu button at (60, H-60+tallOffset).
    if (GetParam().tall && window_.height > window_.width) {
        // On the portrait canvas this is 1024 - 60 + 130 = 1094.
        EXPECT_EQ(designHeight() - 60 + layer.tallOffset, 1094.f);
    }
}

// The squeeze of 0.8 falls on y in portrait and on x in landscape, while the offset stays 130. The
// last case repeats the portrait window with the flag off, so the flag alone decides.
INSTANTIATE_TEST_SUITE_P(Windows, TallLayoutTest,
                         ::testing::Values(TallCase{{768, 1024}, true, 1.f, 0.8f, 130.f},
                                           TallCase{{1024, 768}, true, 0.8f, 1.f, 130.f},
                                           TallCase{{768, 1024}, false, 1.f, 1.f, 0.f}));

}  // namespace
