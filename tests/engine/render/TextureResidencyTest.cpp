// Which images stay on the GPU, decided without one: the handles here are only tokens.
#include "engine/render/TextureResidency.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderFixture.h"

namespace petal::test {
namespace {

// The scenes as the engine would tell them: `shown` is the one on screen, `held` what the scenes hold.
struct FakeScenes : ScenesOnShow {
    const void* shown = nullptr;
    std::unordered_set<uint64_t> held;
    const void* shownScene() const override { return shown; }
    void collectHeldTextures(std::unordered_set<uint64_t>& ids) const override {
        ids.insert(held.begin(), held.end());
    }
};

const char kScenes[2] = {};  // two scenes, by address
const void* const kSceneA = &kScenes[0];
const void* const kSceneB = &kScenes[1];
void* token(uint64_t id) { return reinterpret_cast<void*>(uintptr_t(id) * 16); }

std::vector<uint64_t> sorted(std::vector<uint64_t> v) {
    std::sort(v.begin(), v.end());
    return v;
}

class TextureResidencyTest : public ::testing::Test {
protected:
    TextureResidencyTest() { policy_.setScenes(&scenes_); }
    // An image of `kb` KiB, drawn last in `frame`.
    void upload(uint64_t id, size_t kb, uint64_t frame) { policy_.add(id, {token(id), kb << 10, frame}); }
    // What the renderer does with a sweep: releases what it says.
    std::vector<uint64_t> sweep(uint64_t frame, bool sceneChanged) {
        const TextureResidency::Sweep s = policy_.sweep(frame, sceneChanged);
        for (uint64_t id : s.release) policy_.remove(id);
        return sorted(s.release);
    }
    FakeScenes scenes_;
    TextureResidency policy_;
};

// A scene change lets go of every image the scenes no longer hold, whenever it was drawn; of
// those, the most recently drawn stay within the budget, and what the new scene holds stays
// whatever the budget.
TEST_F(TextureResidencyTest, ASceneChangeReleasesWhatTheScenesNoLongerHoldBeyondTheBudget) {
    scenes_.shown = kSceneA;
    EXPECT_TRUE(policy_.shownSceneChanged()) << "the first scene shown is a change";
    EXPECT_FALSE(policy_.shownSceneChanged()) << "the same scene again is not";
    scenes_.held = {1, 2, 3};
    upload(1, 100, 10);
    upload(2, 100, 11);
    upload(3, 100, 12);
    upload(4, 4000, 12);              // held by the next scene
    policy_.add(5, {nullptr, 0, 5});  // could not be shown: nothing to release
    EXPECT_EQ(sweep(12, false), std::vector<uint64_t>{}) << "not a sweep frame";

    scenes_.shown = kSceneB;
    scenes_.held = {4};
    policy_.setBudget(150 << 10);
    ASSERT_TRUE(policy_.shownSceneChanged());
    EXPECT_EQ(sweep(13, true), (std::vector<uint64_t>{1, 2})) << "3, drawn last, fits the budget";
    EXPECT_TRUE(policy_.find(3) && policy_.find(4) && policy_.find(5));
    EXPECT_EQ(policy_.bytes(), size_t(4100) << 10);

    // Back to the first scene: what the second held goes, and with no budget so does 3.
    scenes_.shown = kSceneA;
    scenes_.held = {1};
    policy_.setBudget(0);
    ASSERT_TRUE(policy_.shownSceneChanged());
    EXPECT_EQ(sweep(14, true), (std::vector<uint64_t>{3, 4}));
    EXPECT_EQ(policy_.bytes(), 0u);
}

// Between scene changes a sweep runs every 60 frames and takes only images unseen that long
// that the scenes do not hold, keeping the most recently drawn of them within the budget.
TEST_F(TextureResidencyTest, TheRegularSweepTakesImagesUnseenForItsPeriod) {
    constexpr uint64_t kPeriod = TextureResidency::kSweepFrames;
    scenes_.shown = kSceneA;
    scenes_.held = {1};
    upload(1, 100, 0);            // held, never drawn again
    upload(2, 100, 0);            // unseen for a whole period at the first sweep
    upload(3, 100, 1);            // a frame short of it
    upload(4, 100, kPeriod - 1);  // drawn later than 3
    policy_.setBudget(0);
    for (uint64_t frame = 1; frame < 2 * kPeriod; ++frame) {
        if (frame == kPeriod) continue;
        EXPECT_FALSE(policy_.sweep(frame, false).ran) << frame;
    }
    const TextureResidency::Sweep first = policy_.sweep(kPeriod, false);
    EXPECT_TRUE(first.ran);
    EXPECT_EQ(first.release, std::vector<uint64_t>{2});
    policy_.remove(2);
    policy_.setBudget(100 << 10);
    EXPECT_EQ(sweep(2 * kPeriod, false), std::vector<uint64_t>{3}) << "4, drawn later, fits the budget";
    EXPECT_TRUE(policy_.find(1) && policy_.find(4));
}

// A renderer driven by hand, with no engine's scenes to ask, keeps everything.
TEST_F(TextureResidencyTest, WithoutScenesNothingIsReleased) {
    policy_.setScenes(nullptr);
    upload(1, 100, 0);
    policy_.setBudget(0);
    EXPECT_FALSE(policy_.shownSceneChanged());
    EXPECT_FALSE(policy_.sweep(TextureResidency::kSweepFrames * 3, false).ran);
    EXPECT_FALSE(policy_.sweep(5, true).ran);
    EXPECT_TRUE(policy_.find(1));
}

// The engine tells its renderer the director's scenes: the one shown and the textures held,
// and takes them back when it goes.
class WatchingBackend : public RecordingBackend {
public:
    explicit WatchingBackend(const ScenesOnShow** seen) : seen_(seen) {}
    void watchScenes(const ScenesOnShow* scenes) override { *seen_ = scenes; }

private:
    const ScenesOnShow** seen_;
};

TEST(EngineScenes, TheRendererIsToldTheShownSceneAndWhatTheScenesHold) {
    const ScenesOnShow* seen = nullptr;
    {
        EngineConfig config;
        config.renderer = std::make_unique<WatchingBackend>(&seen);
        Engine engine(std::move(config));
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->shownScene(), nullptr);
        Texture* image = engine.textures().addImage("dot", makeImage(2, 2, [](int, int) {
                                                        return Color4B{255, 255, 255, 255};
                                                    }));
        auto scene = Scene::create();
        Sprite* sprite = scene->addChild(Sprite::create("dot"));
        sprite->setVisible(false);  // held, though not drawn
        Scene* running = scene.get();
        engine.director().runWithScene(std::move(scene));
        engine.frame(1.0 / 60);
        EXPECT_EQ(seen->shownScene(), running);
        std::unordered_set<uint64_t> held;
        seen->collectHeldTextures(held);
        EXPECT_EQ(held, std::unordered_set<uint64_t>{image->id()});
    }
    EXPECT_EQ(seen, nullptr);
}

}  // namespace
}  // namespace petal::test
