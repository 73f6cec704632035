// Frame cost of the card maker after a long play: the player completes the card, then keeps
// tapping tool 5 as fast as it answers (every 0.6 s). Taken literally, every tap after
// completion would start one more endless pulse on the next button and leave two spent
// particle bursts under the layer.
//
//   BM_CardFrameAfterTaps/N                the level as built: an earlier pulse is dropped when a
//                                          new one starts (only the newest shows) and spent
//                                          bursts leave the layer; 6,000 taps is an hour of tapping
//   BM_CardFrameAfterTapsKeepingPulses/N   every pulse left running, for comparison
//   BM_CardFrameAfterTapsKeepingBursts/N   every spent burst left under the layer, for comparison
//
// Counters: pulses = actions on the next button, bursts = particle nodes under the layer,
// actions = all running actions. The setup (N taps on the virtual clock) is not timed.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/actions/Action.h"
#include "engine/platform/HeadlessSession.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/app/Globals.h"
#include "game/levels/card/cardView.h"

namespace {

struct CardPlay {
    CardPlay(bool pulses, bool bursts) : keepPulses(pulses), keepBursts(bursts) {
        isIphone5 = true;
        session.engine().director().setDesignResolution({768, 1024}, petal::ResolutionPolicy::ExactFit);
        session.startScene(cardView::createScene());
        card = dynamic_cast<cardView*>(session.runningScene()->children().front());
        session.wait(2.0);
    }
    void tapLayer(petal::Vec2 p) {
        const petal::Vec2 w = card->convertToWorldSpace(p);
        session.tap(w.x, w.y);
    }
    void tapTool(int k, double settle) {
        if (keepPulses) {
            // Untagged, the old pulse is no longer found and dropped: the literal behaviour.
            if (petal::Action* old = card->nextButton->actionByTag(cardView::kNextPulseTag)) old->setTag(-1);
        }
        tapLayer(card->cardTools[k - 1]->position());
        if (keepBursts) {
            // The literal behaviour: a burst stays a child until the scene goes.
            for (petal::Node* child : card->children())
                if (auto* p = dynamic_cast<petal::ParticleSystem*>(child)) p->setAutoRemoveOnFinish(false);
        }
        session.wait(settle);
    }
    void turnPage() {
        tapLayer(card->panelNextArrow->position());
        session.wait(0.5);
    }
    void completeAndTap(int taps) {
        tapTool(1, 0.6);
        tapTool(2, 0.6);
        turnPage();
        tapTool(3, 0.6);
        tapTool(4, 0.6);
        turnPage();
        tapTool(5, 0.6);
        for (int i = 0; i < taps; ++i) tapTool(5, 0.6);
    }
    size_t bursts() const {
        size_t n = 0;
        for (petal::Node* child : card->children())
            n += dynamic_cast<petal::ParticleSystem*>(child) != nullptr;
        return n;
    }

    petal::HeadlessSession session;
    cardView* card = nullptr;
    bool keepPulses;
    bool keepBursts;
};

void runCardFrames(benchmark::State& state, bool keepPulses, bool keepBursts) {
    CardPlay play(keepPulses, keepBursts);
    play.completeAndTap(static_cast<int>(state.range(0)));
    if (play.card->toolDone != std::array<bool, 5>{true, true, true, true, true}) {
        state.SkipWithError("the card was not completed (assets missing?)");
        return;
    }
    for (auto _ : state) play.session.frames(1);
    state.counters["pulses"] = static_cast<double>(play.card->nextButton->numberOfRunningActions());
    state.counters["bursts"] = static_cast<double>(play.bursts());
    state.counters["actions"] = static_cast<double>(play.session.engine().actions().totalCount());
}

void BM_CardFrameAfterTaps(benchmark::State& state) { runCardFrames(state, false, false); }
void BM_CardFrameAfterTapsKeepingPulses(benchmark::State& state) { runCardFrames(state, true, false); }
void BM_CardFrameAfterTapsKeepingBursts(benchmark::State& state) { runCardFrames(state, false, true); }

BENCHMARK(BM_CardFrameAfterTaps)
    ->Arg(0)
    ->Arg(2000)
    ->Arg(6000)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CardFrameAfterTapsKeepingPulses)->Arg(2000)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CardFrameAfterTapsKeepingBursts)->Arg(2000)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
