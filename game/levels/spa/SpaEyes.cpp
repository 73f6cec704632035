// The spa girl's eyelids. The tag of girlEyeBlink is the blink phase: 1..7 make one blink
// (shut at 4), 8 and up are the pause between blinks. Every operation ticks every 0.15 s and
// replaces the one running before.
#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/scene/Sprite.h"
#include "game/levels/spa/SpaTables.h"

using namespace petal;

namespace {
constexpr float kTick = 0.15f;
constexpr int kShut = 4;
constexpr int kLastPhase = 7;

// Keeps a stepped phase in the cycle 1..7 in either direction: 8 becomes 1 and 0 becomes 7. A
// phase from the pause, such as 21, also lands on 1; both ends show the open eye, so the jump is
// not seen.
int wrapPhase(int phase) { return phase > kLastPhase ? 1 : phase < 1 ? kLastPhase : phase; }
bool open(int phase) { return phase == 1 || phase == kLastPhase; }
}  // namespace

void SpaView::runBlink(std::function<void()> tick) {
    // Also cancels the delayed restart that startEyeBlinkFromStop may have pending, which would
    // otherwise replace the new operation later.
    girlEyeBlink->stopAllActions();
    girlEyeBlink->runAction(repeatForever(sequence(delayTime(kTick), callFunc(std::move(tick)))));
}

void SpaView::applyPhase(int phase) {
    static const char* const frames[] = {"Girl_EyeBlink_04.png", "Girl_EyeBlink_03.png",
                                         "Girl_EyeBlink_02.png", "Girl_EyeBlink_01.png"};
    // Pause phases change nothing, so the open eye set at phase 7 stays.
    if (phase < 1 || phase > kLastPhase) return;
    // The second half mirrors the first: phase 3 and phase 5 both give index 2.
    const int frame = phase <= kShut ? phase - 1 : kLastPhase - phase;
    girlEyeBlink->setTexture(frames[frame]);
    girlEyeLash->setVisible(open(phase));
}

void SpaView::startEyeBlink() {
    runBlink([this] { blinkTick(); });
}

// The pause between blinks ends at a random phase between 36 and 51.
void SpaView::blinkTick() {
    int phase = girlEyeBlink->tag() + 1;
    // The limit is drawn again on every tick: phase 36 wraps with a chance of 1 in 16, phase 51
    // for certain.
    if (phase > 35 + static_cast<int>(engine().random().next() % 16)) phase = 1;
    girlEyeBlink->setTag(phase);
    applyPhase(phase);
}

void SpaView::stopEyeBlink(bool close) {
    eyeBlinkStopped = true;
    girlEyeBlink->stopAllActions();
    // The clamp serves only to choose the direction; the tag keeps its pause value until the first
    // tick wraps it.
    const int c = std::min(girlEyeBlink->tag(), kLastPhase);
    const int step = close ? (c < kShut ? +1 : -1) : (c < kShut ? -1 : +1);
    runBlink([this, close, step] {
        const int phase = wrapPhase(girlEyeBlink->tag() + step);
        girlEyeBlink->setTag(phase);
        if (close) {
            applyPhase(phase);
            if (phase == kShut) girlEyeBlink->stopAllActions();
        } else {
            if (open(phase)) girlEyeBlink->stopAllActions();
            applyPhase(phase);
        }
    });
}

void SpaView::startEyeBlinkFromStop() {
    eyeBlinkStopped = false;
    girlEyeBlink->stopAllActions();
    const int c = std::min(girlEyeBlink->tag(), kLastPhase);
    // Takes the shorter way to an open eye: 3 goes back through 2 to 1, while shut 4 goes on
    // through 5 and 6 to 7.
    const int step = c < kShut ? -1 : +1;
    runBlink([this, step] {
        const int phase = wrapPhase(girlEyeBlink->tag() + step);
        girlEyeBlink->setTag(phase);
        applyPhase(phase);
        if (!open(phase)) return;
        girlEyeBlink->stopAllActions();
        const float pause = 3.0f + 1.5f * spa::uniformRandom();
        // The wait runs on girlEyeBlink itself, so a later stop cancels it. Blinking then resumes
        // from the tag left here: after 7 it counts through the long pause first, after 1 it
        // blinks at once.
        girlEyeBlink->runAction(sequence(delayTime(pause), callFunc([this] { startEyeBlink(); })));
    });
}
