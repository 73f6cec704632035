// The spa's tools on the face: the paint rules of the surface, each tool's effect and finish,
// the shower's spray and the eyelids the tools close and open.
#include <gtest/gtest.h>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "game/app/Globals.h"
#include "tests/game/spa/SpaFixture.h"

namespace {

using gametest::SoundEvent;
using petal::Vec2;

// Works the spa's tools on the face with simulated drags and checks the results in the view's
// state, in the recorded surface flushes and in the sounds played. Most tests follow one path:
// startSpa, turn to the page, pick a tool up, drag it over checkpoints or targets, release, then
// wait for the cursor's return before looking at the panel. Checkpoint states carry the work from
// tool to tool: a hand covers them, the shower wets them and the towel clears them, and each
// finish readies the next tool. Flush and sound counts are running totals, so tests compare before
// and after or clear the records first.
class SpaToolsTest : public SpaFixture {
protected:
    // The page-1 mask, then its shower, ready for the towel.
    void maskAndWashPageOne() {
        useHandTool(0);
        useShower(1);
        // A failed ASSERT returns only from this helper, not from the test that called it, so the
        // caller would carry on without a ready towel.
        ASSERT_EQ(spa()->panelTools[2]->opacity(), 255);
    }
    // Counts the stops of any effect, not just the shower's loop, so callers should compare the
    // number before and after a step.
    size_t effectStops() const {
        size_t n = 0;
        for (const SoundEvent& e : soundEvents()) n += e.kind == SoundEvent::StopEffect;
        return n;
    }
};

// ---- the paint surface ----------------------------------------------------------------------

TEST_F(SpaToolsTest, AStrokeLaysOneStampAPointOfMovement) {
    startSpa();
    pickUp(0);
    const size_t snapshot = flushCount();
    EXPECT_EQ(snapshot, 2u) << "the page's clear, then the snapshot taken at the pick-up";
    EXPECT_EQ(spa()->charcoalMask->opacity(), 255) << "the mask lies under the snapshot";
    const Vec2 from = fingerFor({300, 600});
    // The first move brings the cursor to a known place, so that the last flush after the second
    // move holds that 10 point stroke alone.
    moveTo(from);
    moveTo(from + Vec2{10, 0});
    EXPECT_EQ(stampsInLastFlush(), 10u);
    const size_t flushes = flushCount();
    moveTo(from + Vec2{11, 0});
    EXPECT_EQ(flushCount(), flushes) << "a move of one point erases nothing";
    // The stamps lie under the cursor, from the new point back towards the old one.
    const petal::DrawCommand& first =
        *std::find_if(recorder_->flushes[flushes - 1].begin(), recorder_->flushes[flushes - 1].end(),
                      [](const petal::DrawCommand& c) { return c.op == petal::DrawOp::Quad; });
    // Corners 0 and 2 lie opposite each other, so their mean is the quad's centre. It comes out at
    // 310, which is 300 plus the 10 moved: the first stamp sits at the new end of the stroke. Laid
    // from the old end, it would be near 300.
    const float midX = (first.v[0].pos.x + first.v[2].pos.x) / 2,
                midY = (first.v[0].pos.y + first.v[2].pos.y) / 2;
    EXPECT_NEAR(midX, 310.f, 0.5f);
    EXPECT_NEAR(midY, 600.f, 0.5f);
}

TEST_F(SpaToolsTest, ThreeSplashesWetADropAndATowelDriesIt) {
    startSpa();
    petal::Sprite* drop = spa()->waterDrops[13];
    Vec2 at = drop->position();
    // The reach is strictly less than 20, so a splash at exactly that distance must leave the tag
    // at 1.
    spa()->WaterDraw(at + Vec2{20, 0});
    EXPECT_EQ(drop->tag(), 1) << "exactly 20 away is out of reach";
    // Two hits are one short: the tag starts at 1 and has to reach 4 before the drop shows and its
    // checkpoint counts as wet.
    for (int i = 0; i < 2; ++i) spa()->WaterDraw(at);
    EXPECT_EQ(spa()->checkpointState[13], SpaView::kClear);
    spa()->WaterDraw(at);
    EXPECT_EQ(drop->tag(), 4);
    EXPECT_TRUE(drop->isVisible());
    EXPECT_EQ(spa()->checkpointState[13], SpaView::kWet);
    spa()->WaterDraw(at);
    EXPECT_EQ(drop->tag(), 4) << "a fourth splash changes nothing";

    // The towel (made ready as its shower's finish would) dries it; three new splashes are needed.
    spa()->panelTools[2]->setOpacity(255);
    pickUp(2);
    dragCursorTo(spa::kCheckpointAt[13]);
    EXPECT_EQ(drop->tag(), 1);
    EXPECT_FALSE(drop->isVisible());
    EXPECT_EQ(spa()->checkpointState[13], SpaView::kClear);
    // The position is read afresh, so the test does not depend on the dried drop staying where it
    // was.
    at = drop->position();
    spa()->WaterDraw(at);
    spa()->WaterDraw(at);
    EXPECT_EQ(spa()->checkpointState[13], SpaView::kClear);
    spa()->WaterDraw(at);
    EXPECT_EQ(spa()->checkpointState[13], SpaView::kWet);
}

TEST_F(SpaToolsTest, AHandStrokeThatMissesOneCheckpointNeverFinishes) {
    startSpa();
    pickUp(0);
    // Everywhere but within 50 of checkpoint 1 (378, 733): checkpoint 4 is reached from (430, 700).
    const std::vector<Vec2> path = {
        spa::kCheckpointAt[0], spa::kCheckpointAt[2], {400, 660}, {430, 700}, spa::kCheckpointAt[3]};
    // The detour point (430, 700) is 52 across and 33 down from checkpoint 1, about 61.6 away, so
    // it stays outside the reach of 50. Without the detour, the straight way to the next
    // checkpoints could cover number 1 in passing.
    for (Vec2 p : path) dragCursorTo(p);
    for (int i = 5; i < SpaView::kCheckpoints; ++i) dragCursorTo(spa::kCheckpointAt[i]);
    for (int i = 0; i < SpaView::kCheckpoints; ++i)
        EXPECT_EQ(spa()->checkpointState[i], i == 1 ? SpaView::kClear : SpaView::kCovered) << i;
    EXPECT_EQ(spa()->whichTool, 0) << "still rubbing";
    EXPECT_EQ(spa()->panelTools[1]->opacity(), 150);
    dragCursorTo(spa::kCheckpointAt[1]);
    // The finish takes the tool out of the hand during the drag; no release has happened yet.
    EXPECT_EQ(spa()->whichTool, -1);
    EXPECT_EQ(stampsInLastFlush(), 0u) << "finished: the surface is cleared, the whole mask shows";
    // The panel shows the next tool only after the cursor's half second return, so these opacities
    // cannot be checked right after the finishing move.
    wait(0.5);
    EXPECT_EQ(spa()->panelTools[1]->opacity(), 255) << "the shower is next";
    EXPECT_EQ(spa()->panelTools[0]->opacity(), 150);
    EXPECT_EQ(spa()->toolHolders[0]->opacity(), 150);
}

// ---- the tools --------------------------------------------------------------------------------

TEST_F(SpaToolsTest, TheFirstTowelClearsTheDustAtTheFirstDriedDrop) {
    startSpa();
    maskAndWashPageOne();
    pickUp(2);
    EXPECT_EQ(spa()->dustLayer->opacity(), 255);
    // Small steps and the stop condition end the drag at the first dried drop. The dust must be
    // gone at that very moment, with no wait for a fade and with the other drops still wet.
    dragCursorTo(spa::kCheckpointAt[0], 3.f, [this] { return spa()->checkpointState[0] == SpaView::kClear; });
    EXPECT_EQ(spa()->dustLayer->opacity(), 0);
    EXPECT_EQ(spa()->dotLayer->opacity(), 255) << "the dots are the second page's";
    sweepCheckpoints();
    release();
    wait(0.5);
    EXPECT_TRUE(spa()->toolDone[0] && spa()->toolDone[1] && spa()->toolDone[2]);
    EXPECT_EQ(spa()->panelTools[0]->opacity(), 255) << "the group can be repeated";
    EXPECT_EQ(spa()->panelTools[2]->opacity(), 150);
}

TEST_F(SpaToolsTest, TheSecondPagesTowelShowsDoneAt105) {
    startSpa();
    turnTo(2);
    washPage(3);
    EXPECT_EQ(spa()->dotLayer->opacity(), 0);
    // The first page's towel ends at 150 after the same work, so code that reads a tool's opacity
    // must allow for both values.
    EXPECT_EQ(spa()->panelTools[5]->opacity(), 105);
    EXPECT_TRUE(spa()->toolDone[3] && spa()->toolDone[4] && spa()->toolDone[5]);
}

TEST_F(SpaToolsTest, TheRemoverTakesWhatPassesUnderItsTipOnce) {
    startSpa();
    turnTo(3);
    pickUp(6);
    // A sweep across the first pimple, without stopping.
    const Vec2 pimple = spa()->pimples[0]->position();
    // The cursor's centre is aimed at the target minus the tip's offset, here 40 points further
    // left, so the tip stops short of the pimple. The opacity of 255 below proves that this is out
    // of reach.
    dragCursorTo(pimple - kPimpleTipFromCentre + Vec2{-40, 0}, 4.f);
    wait(0.7);  // past the wiggle of anything the way here took off
    EXPECT_EQ(spa()->pimples[0]->opacity(), 255);
    clearRecords();
    // The tip travels 80 points in moves of about 4 and crosses the pimple half way. It is under
    // the tip for several moves, yet must be counted once.
    dragCursorTo(pimple - kPimpleTipFromCentre + Vec2{40, 0}, 4.f);
    EXPECT_EQ(effectCount("PimpleRemove.mp3"), 1u);
    EXPECT_NE(spa()->pimples[0]->opacity(), 255);
    wait(0.7);
    dragCursorTo(pimple - kPimpleTipFromCentre, 4.f);
    EXPECT_EQ(effectCount("PimpleRemove.mp3"), 1u) << "a removed pimple is not counted again";
    EXPECT_FALSE(spa()->toolDone[6]);
    release();
    wait(0.55);
    // The way to the first pimple may have taken others off, so the number already gone is
    // counted. With one gone, the full round must play 6 sounds, with two gone 5.
    size_t removedBefore = 0;
    for (petal::Sprite* p : spa()->pimples) removedBefore += p->opacity() != 255;
    clearRecords();
    removePimples();
    EXPECT_EQ(effectCount("PimpleRemove.mp3"), 7u - removedBefore) << "the rest, each once";
    EXPECT_TRUE(spa()->toolDone[6]);

    clearRecords();
    pluckHairs();
    EXPECT_EQ(effectCount("plucker hair pick.mp3"), 20u);
    EXPECT_TRUE(spa()->toolDone[7]);
    // flyingDrops picks its sprites by this same z-order, so a test that counts spray drops should
    // not pluck hairs first.
    for (petal::Sprite* hair : spa()->eyebrowHairs) EXPECT_EQ(hair->zOrder(), 16);
}

TEST_F(SpaToolsTest, EyePadsLieOnFreeEyesAndLeaveTogether) {
    startSpa();
    turnTo(3);
    clearRecords();
    placeOnEye(8, spa()->facePads[0]);
    EXPECT_EQ(effectCount("EyeBlackRemover.mp3"), 1u);
    EXPECT_EQ(spa()->facePads[0]->opacity(), 255);
    EXPECT_EQ(spa()->panelTools[8]->opacity(), 0) << "a placed pad stays off the panel";
    // One pad alone changes nothing on the face: the dark circles go only once both eyes are
    // covered.
    EXPECT_EQ(spa()->eyeDarkParts[0]->opacity(), 255);

    // The second pad onto the eye that already has one: nothing, and it goes back on release.
    placeOnEye(9, spa()->facePads[0]);
    EXPECT_EQ(effectCount("EyeBlackRemover.mp3"), 1u);
    EXPECT_EQ(spa()->facePads[1]->opacity(), 0);
    EXPECT_EQ(spa()->panelTools[9]->opacity(), 255);

    placeOnEye(9, spa()->facePads[1]);
    EXPECT_EQ(spa()->eyeDarkParts[0]->opacity(), 0);
    EXPECT_EQ(spa()->eyeDarkParts[1]->opacity(), 0);
    EXPECT_TRUE(spa()->toolDone[8] && spa()->toolDone[9]);
    // One burst for the pair, not one for each pad.
    EXPECT_EQ(effectCount("Sparkle2.mp3"), 1u);
    wait(2.5);
    EXPECT_EQ(spa()->facePads[0]->opacity(), 0) << "lifted off and faded";
    EXPECT_EQ(spa()->facePads[0]->position(), (Vec2{287, 540})) << "back at its place for the next time";
    // The panel's pads return later than the face pads fade, so the two are checked at separate
    // times.
    wait(0.4);
    EXPECT_EQ(spa()->panelTools[8]->opacity(), 255);
    EXPECT_EQ(spa()->panelTools[9]->opacity(), 255);
}

TEST_F(SpaToolsTest, SlicesKeepTheEyesShutUntilTheyLeave) {
    startSpa();
    turnTo(4);
    placeOnEye(10, spa()->faceCucumbers[0]);
    EXPECT_EQ(spa()->faceCucumbers[0]->opacity(), 255);
    wait(1.0);
    EXPECT_TRUE(spa()->eyeBlinkStopped);
    EXPECT_EQ(spa()->girlEyeBlink->tag(), 4);
    // The steamer picked and released while a slice lies on an eye: the eyes stay shut.
    pickUp(12);
    // A single checkpoint keeps the steamer from finishing, so this is a release in mid-work. Such
    // a release must not open the eyes while a slice still lies on one.
    dragCursorTo(spa::kCheckpointAt[5]);
    release();
    wait(2.0);
    EXPECT_EQ(spa()->girlEyeBlink->tag(), 4);
    EXPECT_EQ(spa()->girlEyeBlink->textureFile(), "Girl_EyeBlink_01.png");
    EXPECT_FALSE(spa()->girlEyeLash->isVisible());

    placeOnEye(11, spa()->faceCucumbers[1]);
    EXPECT_TRUE(spa()->toolDone[10] && spa()->toolDone[11]);
    EXPECT_EQ(spa()->eyeDarkParts[0]->opacity(), 255) << "slices leave the dark circles alone";
    wait(2.0);
    EXPECT_FALSE(spa()->eyeBlinkStopped) << "the slices' leaving opens the eyes";
    // From the shut phase 4 to phase 7 is three ticks of 0.15 s, 0.45 s in all, which fits in this
    // half second.
    wait(0.5);
    EXPECT_EQ(spa()->girlEyeBlink->tag(), 7);
    EXPECT_TRUE(spa()->girlEyeLash->isVisible());
    EXPECT_EQ(spa()->panelTools[10]->opacity(), 255);
}

TEST_F(SpaToolsTest, AGlowReleasedEarlyFadesAndStartsOver) {
    startSpa();
    turnTo(6);
    pickUp(16);
    EXPECT_EQ(spa()->faceGlow->opacity(), 255);
    for (int i = 0; i < 6; ++i) dragCursorTo(spa::kCheckpointAt[i]);
    release();
    wait(0.3);
    EXPECT_GT(spa()->faceGlow->opacity(), 0);
    EXPECT_LT(spa()->faceGlow->opacity(), 255);
    // Taken in mid-fade, so the extra flush below must come after this point. Clearing the surface
    // at the release would bring back the whole glow while it is still fading.
    const size_t beforeClear = flushCount();
    wait(0.2);
    EXPECT_EQ(spa()->faceGlow->opacity(), 0);
    EXPECT_EQ(flushCount(), beforeClear + 1) << "then the surface is cleared";
    EXPECT_EQ(spa()->panelTools[16]->opacity(), 255);
    // Takes the time since the release to 0.6 s, past the cursor's 0.5 s lock, so that the tool
    // can be picked up again.
    wait(0.1);
    pickUp(16);
    EXPECT_EQ(spa()->faceGlow->opacity(), 255);
    EXPECT_EQ(flushCount(), beforeClear + 2) << "a fresh snapshot";
    for (int s : spa()->checkpointState) EXPECT_EQ(s, SpaView::kClear);
}

TEST_F(SpaToolsTest, AReleasedShowerStopsAtOnceWhileDropsInFlightStillSplash) {
    startSpa();
    useHandTool(0);
    clearRecords();
    pickUp(1);
    ASSERT_FALSE(soundEvents().empty());
    EXPECT_EQ(effectsPlayed().back(), "shower.mp3");
    EXPECT_TRUE(soundEvents().back().loop);
    moveTo(showerFingerFor(spa::kCheckpointAt[7]));
    wait(0.5);
    const size_t splashesSoFar = flushCount();
    const size_t stopsBefore = effectStops();
    release();
    EXPECT_EQ(effectStops(), stopsBefore + 1) << "the loop stops at the release";
    const size_t inFlight = flyingDrops().size();
    EXPECT_GT(inFlight, 0u);
    frames(1);
    EXPECT_LE(flyingDrops().size(), inFlight) << "no new drops after the release";
    wait(1.0);
    EXPECT_TRUE(flyingDrops().empty());
    EXPECT_GT(flushCount(), splashesSoFar) << "drops in flight still splashed";

    // Picked up again, it goes on wetting the drops already hit.
    const auto wetBefore = spa()->checkpointState;
    pickUp(1);
    // The shower keeps its progress between pick-ups, unlike the glow, whose checkpoints start
    // again from clear.
    EXPECT_EQ(spa()->checkpointState, wetBefore);
}

TEST_F(SpaToolsTest, AShowerHeldStillFinishesWhenTheLastDropIsWet) {
    startSpa();
    useHandTool(0);
    pickUp(1);
    bool finishedStill = false;
    for (int i = 0; i < SpaView::kCheckpoints && spa()->whichTool == 1; ++i) {
        moveTo(showerFingerFor(spa::kCheckpointAt[i]));
        // The move itself must not finish the tool. If it is gone after the frames below, a
        // falling drop finished it while the finger was still.
        ASSERT_EQ(spa()->whichTool, 1);
        for (int f = 0; f < 180 && spa()->checkpointState[i] != SpaView::kWet; ++f) frames(1);
        finishedStill = spa()->whichTool == -1;
    }
    EXPECT_TRUE(finishedStill) << "the last drop got wet while the finger held still";
    for (int s : spa()->checkpointState) EXPECT_EQ(s, SpaView::kWet);
    // One burst from the hand tool and one from the shower; the records have not been cleared
    // since the start.
    EXPECT_EQ(effectCount("Sparkle2.mp3"), 2u);
    wait(0.5);
    EXPECT_EQ(spa()->panelTools[2]->opacity(), 255);
    EXPECT_EQ(spa()->panelTools[1]->opacity(), 150);
}

// The spray emits one round of drops per 1/60 s of game time: frames twice as fast do not make
// it twice as thick. Splashes (one surface flush each) count the drops that landed.
TEST_F(SpaToolsTest, TheSprayFollowsGameTimeNotTheFrameRate) {
    auto splashesIn3s = [this](double frameStep) {
        startSpa();
        useHandTool(0);
        pickUp(1);
        moveTo(showerFingerFor(spa::kCheckpointAt[13]));
        const size_t before = flushCount();
        for (double t = 0; t < 3.0 - 1e-9; t += frameStep) engine().frame(frameStep);
        release();
        wait(1.0);  // the last drops land
        // Each splash is one stamp; a frame's splashes reach the surface in one pass.
        size_t splashes = 0;
        for (size_t i = before; i < flushCount(); ++i)
            for (const petal::DrawCommand& c : recorder_->flushes[i]) splashes += c.op == petal::DrawOp::Quad;
        return double(splashes);
    };
    const double at60 = splashesIn3s(1.0 / 60);
    EXPECT_GT(at60, 400);  // about 4.3 drops a round, 180 rounds
    // 120 Hz, and the 62.5 Hz of a loop that sleeps whole milliseconds.
    for (double step : {1.0 / 120, 0.016}) EXPECT_NEAR(splashesIn3s(step) / at60, 1.0, 0.2) << step;
}

// Spray drops, stamps and bursts all leave: rounds of rubbing and showering end where they began.
TEST_F(SpaToolsTest, RoundsOfMaskAndShowerLeaveNothingBehind) {
    startSpa();
    wait(1.0);
    // Both totals are taken after a second of idling, as the baseline that the two rounds have to
    // return to exactly.
    const size_t children = spa()->childCount();
    const size_t actions = engine().actions().totalCount();
    for (int round = 0; round < 2; ++round) {
        useHandTool(0);
        pickUp(1);
        moveTo(showerFingerFor(spa::kCheckpointAt[7]));
        wait(8.0);
        EXPECT_GT(flyingDrops().size(), 5u);
        release();
        wait(1.0);
        // Turning the page and back resets the face and makes the hand tool ready again; otherwise
        // the second round would find it at 150.
        tapNextArrow();
        wait(1.1);
        tapPrevArrow();
        wait(1.1);
    }
    EXPECT_EQ(spa()->childCount(), children);
    EXPECT_EQ(engine().actions().totalCount(), actions);
}

// ---- the eyelids -------------------------------------------------------------------------------

TEST_F(SpaToolsTest, ThePluckerPickedWithTheEyesShutBlinksThemOnceAndHoldsThemShut) {
    startSpa();
    turnTo(3);
    // Held shut, as a slice or a shower would leave them.
    spa()->stopEyeBlink(true);
    // Longer than the longest gap between two blinks, 50 ticks of 0.15 s or 7.5 s, so the lids
    // have come to rest shut wherever in the cycle they were stopped.
    wait(8.0);
    ASSERT_EQ(spa()->girlEyeBlink->tag(), 4);
    pickUp(7);
    std::vector<int> ticks;
    for (int f = 0; f < 180; ++f) {
        const int before = spa()->girlEyeBlink->tag();
        frames(1);
        if (spa()->girlEyeBlink->tag() != before) ticks.push_back(spa()->girlEyeBlink->tag());
    }
    // Only changes are recorded, so the list must match exactly: the phase runs down from the shut
    // 4, jumps from 1 to 7 and comes down to 4 again. Any tick after that would add an entry and
    // fail.
    EXPECT_EQ(ticks, (std::vector<int>{3, 2, 1, 7, 6, 5, 4}));
    EXPECT_EQ(spa()->girlEyeBlink->textureFile(), "Girl_EyeBlink_01.png");
}

TEST_F(SpaToolsTest, TheIdleBlinkShutsAtPhaseFourAndPausesBetweenBlinks) {
    startSpa();
    // Ticks are 0.15 s apart. After the shut tick (phase 4) the phase climbs until a tick that
    // would reach 36 to 51 starts the next blink at 1, shut again three ticks later: 35 to 50
    // ticks from one shut to the next.
    std::vector<double> shutAt;
    int before = spa()->girlEyeBlink->tag();
    // 960 frames are 16 s at sixty a second. With at most 7.5 s from one shut to the next, two of
    // them fit in even at the slowest.
    for (int f = 0; f < 60 * 16; ++f) {
        frames(1);
        const int tag = spa()->girlEyeBlink->tag();
        EXPECT_LE(tag, 51);
        // A phase lasts several frames, so only the change to 4 counts as a shut.
        if (tag == 4 && before != 4) {
            shutAt.push_back(now());
            EXPECT_EQ(spa()->girlEyeBlink->textureFile(), "Girl_EyeBlink_01.png");
            EXPECT_FALSE(spa()->girlEyeLash->isVisible());
        }
        before = tag;
    }
    ASSERT_GE(shutAt.size(), 2u);
    for (size_t k = 1; k < shutAt.size(); ++k) {
        // The shortest cycle climbs from 4 to 35 in 31 ticks, restarts at 1 on the next and needs
        // three more to reach 4: 35 ticks, or 5.25 s. The longest is 7.5 s, and the tiny margin
        // absorbs rounding in the clock.
        EXPECT_GE(shutAt[k] - shutAt[k - 1], 35 * 0.15 - 1e-6);
        EXPECT_LE(shutAt[k] - shutAt[k - 1], 50 * 0.15 + 1e-6);
    }
}

}  // namespace
