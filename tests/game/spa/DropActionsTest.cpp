// The spa's drops as single actions against the chains of actions they stand for: a shower
// drop's flight and a checkpoint drop's drip. Two drops started alike pass through the same
// states, bit for bit, frame for frame (a shower drop also splashes at the same point in the
// same frame and leaves in the same frame), whatever the frame lengths: a stage that ends
// within a frame hands the rest of it to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/levels/spa/DripLoop.h"
#include "game/levels/spa/SprayDropFlight.h"
#include "tests/engine/scene/EngineFixture.h"

using namespace petal;

namespace {

class DropActionsTest : public enginetest::EngineFixture {
protected:
    struct Drop {
        Sprite* sprite = nullptr;
        std::vector<Vec2> splashes;
        int splashFrame = -1, goneFrame = -1;
    };

    Sprite* newDrop() {
        Sprite* s = add(std::make_unique<Sprite>());
        s->setAnchorPoint({0.5f, 1.f});
        s->setPosition({431.7f, 612.3f});
        s->setScale(0.1f);
        s->setRotation(50.f);
        return s;
    }

    // The chain the spa ran on every drop before.
    static ActionPtr chain(const SprayDropPath& p, std::function<void()> splash) {
        return sequence(spawn(jumpBy(p.fall, p.by, p.arc, 1), rotateTo(p.fall, 0.f), scaleTo(p.fall, p.grow),
                              fadeTo(p.fall, 100)),
                        spawn(fadeTo(0.1f, 0), scaleTo(0.1f, p.burst)), callFunc(std::move(splash)),
                        fadeTo(0.2f, 0), removeSelf());
    }

    // Without touching the node, which is destroyed at the end of the frame that removed it.
    bool inScene(const Node* node) {
        const std::vector<Node*>& children = scene()->children();
        return std::find(children.begin(), children.end(), node) != children.end();
    }

    static void expectSame(const Sprite& a, const Sprite& b, int frame) {
        // Exact equality: the dumps and journals of a seed must not move by a bit.
        EXPECT_EQ(a.position().x, b.position().x) << "frame " << frame;
        EXPECT_EQ(a.position().y, b.position().y) << "frame " << frame;
        EXPECT_EQ(a.rotation(), b.rotation()) << "frame " << frame;
        EXPECT_EQ(a.scaleX(), b.scaleX()) << "frame " << frame;
        EXPECT_EQ(a.scaleY(), b.scaleY()) << "frame " << frame;
        EXPECT_EQ(a.opacity(), b.opacity()) << "frame " << frame;
    }
};

// Steady 60 Hz, a faster display, and uneven frames that end stages mid-frame.
const std::vector<double> kCadences[] = {{1.0 / 60}, {1.0 / 144}, {0.031, 0.004, 0.0167, 0.05, 0.009}};

TEST_F(DropActionsTest, AShowerDropPassesThroughTheChainsStatesFrameForFrame) {
    const SprayDropPath paths[] = {
        {0.3f, {-80.f, -130.f}, 10.f, 0.5f, 1.5f},               // the shortest, lowest arc
        {0.6f, {-150.f, -200.f}, 30.f, 0.75f, 2.f},              // the longest, highest
        {0.4471f, {-117.3f, -161.9f}, 23.7f, 0.6113f, 1.8291f},  // somewhere between
        {1.f / 3.f, {-100.f, -150.f}, 20.f, 0.55f, 1.6f},        // ends on a frame boundary
    };
    for (const SprayDropPath& path : paths)
        for (const std::vector<double>& cadence : kCadences) {
            Drop chained, fused;
            chained.sprite = newDrop();
            fused.sprite = newDrop();
            int frame = 0;
            chained.sprite->runAction(chain(path, [&, s = chained.sprite] {
                chained.splashes.push_back(s->position());
                chained.splashFrame = frame;
            }));
            fused.sprite->runAction(std::make_unique<SprayDropFlight>(path, [&](Vec2 at) {
                fused.splashes.push_back(at);
                fused.splashFrame = frame;
            }));
            for (frame = 1; frame < 2000 && (chained.goneFrame < 0 || fused.goneFrame < 0); ++frame) {
                engine().frame(cadence[size_t(frame) % cadence.size()]);
                for (Drop* d : {&chained, &fused})
                    if (d->goneFrame < 0 && !inScene(d->sprite)) d->goneFrame = frame;
                if (chained.goneFrame < 0 && fused.goneFrame < 0)
                    expectSame(*chained.sprite, *fused.sprite, frame);
            }
            SCOPED_TRACE(testing::Message() << "fall " << path.fall << ", first frame " << cadence[0]);
            ASSERT_EQ(fused.splashes.size(), 1u);
            ASSERT_EQ(chained.splashes.size(), 1u);
            EXPECT_EQ(fused.splashes[0].x, chained.splashes[0].x);
            EXPECT_EQ(fused.splashes[0].y, chained.splashes[0].y);
            EXPECT_EQ(fused.splashFrame, chained.splashFrame);
            EXPECT_GT(fused.goneFrame, 0) << "the drop never left";
            EXPECT_EQ(fused.goneFrame, chained.goneFrame);
        }
}

TEST_F(DropActionsTest, AShowerDropLandsDownAndLeftAndBurstsWhereItLands) {
    Sprite* drop = newDrop();
    const Vec2 from = drop->position();
    std::vector<Vec2> splashes;
    drop->runAction(std::make_unique<SprayDropFlight>(SprayDropPath{0.5f, {-100.f, -150.f}, 20.f, 0.6f, 1.8f},
                                                      [&](Vec2 at) { splashes.push_back(at); }));
    frames(framesFor(0.25));
    EXPECT_GT(drop->position().y, from.y - 75.f) << "the arc rises above the straight line";
    frames(framesFor(0.25));
    EXPECT_NEAR(drop->position().x, from.x - 100.f, 1e-3f);
    EXPECT_NEAR(drop->position().y, from.y - 150.f, 1e-3f);
    EXPECT_EQ(drop->rotation(), 0.f);
    EXPECT_EQ(drop->opacity(), 100);
    EXPECT_TRUE(splashes.empty());
    frames(framesFor(0.1));
    EXPECT_EQ(drop->opacity(), 0);
    EXPECT_FLOAT_EQ(drop->scaleX(), 1.8f);
    ASSERT_EQ(splashes.size(), 1u);
    EXPECT_EQ(splashes[0], drop->position());
    frames(framesFor(0.2) - 1);
    EXPECT_TRUE(inScene(drop));
    frames(1);
    EXPECT_FALSE(inScene(drop)) << "gone 0.2 s after the splash";
}

// A splash that takes the drop away (the level leaving, say) ends the flight there.
TEST_F(DropActionsTest, ASplashThatRemovesTheDropEndsTheFlight) {
    Sprite* drop = newDrop();
    int splashes = 0;
    drop->runAction(
        std::make_unique<SprayDropFlight>(SprayDropPath{0.3f, {-80.f, -130.f}, 10.f, 0.5f, 1.5f}, [&](Vec2) {
            ++splashes;
            drop->removeFromParent();
        }));
    frames(framesFor(1.0));
    EXPECT_EQ(splashes, 1);
    EXPECT_EQ(engine().actions().totalCount(), 0u);
}

TEST_F(DropActionsTest, ACheckpointDropDripsAsTheChainDidRoundAfterRound) {
    const DripPath paths[] = {
        {{312.f, 692.f}, 1.f, 0.3f, 0.5f, 0.5f, 0.5f, 10.f},         // the quickest round
        {{239.f, 488.f}, 2.f, 0.5f, 1.f, 0.6f, 1.f, 30.f},           // fades out after the slide
        {{485.f, 468.f}, 1.37f, 0.41f, 0.73f, 0.94f, 0.58f, 17.3f},  // slides on after the fade
    };
    // Frames of every length above, and one frame longer than a whole round.
    std::vector<std::vector<double>> cadences(std::begin(kCadences), std::end(kCadences));
    cadences.push_back({1.0 / 60, 1.0 / 60, 4.5, 1.0 / 60});
    for (const DripPath& p : paths)
        for (const std::vector<double>& cadence : cadences) {
            SCOPED_TRACE(testing::Message() << "wait " << p.wait << ", first frame " << cadence[0]);
            Sprite* chained = add(std::make_unique<Sprite>());
            Sprite* fused = add(std::make_unique<Sprite>());
            for (Sprite* s : {chained, fused}) {
                s->setPosition(p.at);
                s->setScale(0.f);
                s->setOpacity(0);
            }
            chained->runAction(repeatForever(sequence(
                place(p.at), delayTime(p.wait), spawn(scaleTo(p.swell, p.swellTo), fadeTo(p.swell, 255)),
                spawn(moveBy(p.slide, {0, -p.fall}), fadeTo(p.fadeOut, 0)))));
            fused->runAction(std::make_unique<DripLoop>(p));
            bool dripped = false;
            for (int frame = 1; frame <= 1500; ++frame) {
                engine().frame(cadence[size_t(frame) % cadence.size()]);
                expectSame(*chained, *fused, frame);
                dripped = dripped || fused->position().y < p.at.y;
            }
            EXPECT_TRUE(dripped);
            EXPECT_EQ(fused->numberOfRunningActions(), 1u) << "it drips for ever";
        }
}

}  // namespace
