// The shared typewriter with the pieces another level would give it: its own timer node,
// button and label, no per-byte sound.
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/app/Typewriter.h"
#include "tests/game/GameFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class TypewriterTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto scene = petal::Scene::create();
        timer = scene->addChild(std::make_unique<petal::Node>());
        button = scene->addChild(petal::Sprite::create("PanelNext.png"));
        button->setScale(0.f);
        label = scene->addChild(petal::Label::create("", "ARLRDBD.ttf", 25.f));
        startLevel(std::move(scene));
    }
    TypewriterParts parts() {
        return {timer, [this] { return label; }, button, {}};
    }
    // Frames until the label holds `bytes` bytes; the clock then.
    double typedBy(size_t bytes) {
        for (int f = 0; f < 600 && label->string().size() < bytes; ++f) frames(1);
        return session().clock();
    }

    petal::Node* timer = nullptr;
    petal::Sprite* button = nullptr;
    petal::Label* label = nullptr;
};

TEST_F(TypewriterTest, StepsCountBytesSoAnEllipsisTakesThreeSteps) {
    // "Waiter…." is 10 bytes: 9 steps of 1/9 s, the last byte at 10/9 s.
    const double start = session().clock();
    const float last = writeText("Waiter….", 1.0f, parts());
    EXPECT_NEAR(last, 10.0 / 9.0, 1e-5);
    EXPECT_NEAR(typedBy(6) - start, 6.0 / 9.0, kFrame);
    EXPECT_EQ(label->displayedText(), "Waiter");
    typedBy(8);
    EXPECT_EQ(label->displayedText(), "Waiter") << "two bytes of the ellipsis show nothing new";
    EXPECT_NEAR(typedBy(9) - start, 1.0, kFrame);
    EXPECT_EQ(label->displayedText(), "Waiter…");
    EXPECT_NEAR(typedBy(10) - start, 10.0 / 9.0, kFrame);
    EXPECT_EQ(label->displayedText(), "Waiter….");
    EXPECT_EQ(effectsPlayed().size(), 0u) << "no sound unless the level asks for one";
    EXPECT_EQ(timer->numberOfRunningActions(), 0u);

    // The button grows 1 s after the last byte, over 0.5 s.
    wait(1.0 - kFrame);
    EXPECT_EQ(button->scale(), 0.f);
    wait(2 * kFrame);
    EXPECT_GT(button->scale(), 0.f);
    wait(0.5);
    EXPECT_EQ(button->scale(), 1.f);
}

TEST_F(TypewriterTest, AppendsToWhicheverLabelIsCurrentWhenAStepRuns) {
    writeText("abcd", 0.3f, parts());  // a byte every 0.1 s
    typedBy(2);
    EXPECT_EQ(label->string(), "ab");
    petal::Label* first = label;
    label = label->parent()->addChild(petal::Label::create("", "ARLRDBD.ttf", 25.f));
    first->removeFromParent();
    typedBy(2);
    EXPECT_EQ(label->string(), "cd");
}

TEST_F(TypewriterTest, AOneByteTextShowsAfterItsDurationInsteadOfNever) {
    int clicks = 0;
    TypewriterParts p = parts();
    p.onByte = [&clicks] { ++clicks; };
    const double start = session().clock();
    EXPECT_EQ(writeText("!", 0.5f, p), 0.5f);
    EXPECT_NEAR(typedBy(1) - start, 0.5, kFrame);
    EXPECT_EQ(label->displayedText(), "!");
    EXPECT_EQ(clicks, 1);
    wait(1.0 + kFrame);
    EXPECT_GT(button->scale(), 0.f);
}

}  // namespace
