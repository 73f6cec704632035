// Ten minutes of game time on a small scene through the headless session: frames with timers,
// actions and a tap every two seconds. Nothing draws the frames, so none is visited.
#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/platform/HeadlessSession.h"
#include "engine/scene/Layer.h"

namespace {

using namespace petal;

// The listener keeps a reference to `taps`, so the counter must outlive any touch sent to the
// scene. A session must already exist, since the listener is registered through `engine()`.
std::unique_ptr<Scene> smallScene(int& taps) {
    auto scene = Scene::create();
    auto* layer = scene->addChild(std::make_unique<LayerColor>(Color4B{40, 60, 90, 255}));
    for (int i = 0; i < 20; ++i) {
        auto* n = layer->addChild(std::make_unique<LayerColor>(Color4B{200, 100, 50, 255}, Size{40, 40}), i);
        n->setPosition(float(30 * i), float(40 * i));
        // One cycle lasts 1.5 s and ends at the starting place and scale, so endless repeats never
        // drift.
        n->runAction(repeatForever(sequence(moveBy(0.5f, {10, 0}), scaleTo(0.25f, 1.2f),
                                            moveBy(0.5f, {-10, 0}), scaleTo(0.25f, 1.f))));
    }
    layer->schedule([](float) {}, 0.1f, "tick");
    auto l = std::make_unique<TouchListener>();
    l->onBegan = [&taps](const Touch&) { return ++taps, true; };
    engine().events().addTouchListener(std::move(l), layer);
    return scene;
}

void BM_TenMinutesOfGameTime(benchmark::State& state) {
    constexpr int kFrames = 10 * 60 * 60;
    for (auto _ : state) {
        // Building and tearing down the session and scene falls inside the timed loop.
        HeadlessSession session;
        int taps = 0;
        session.startScene(smallScene(taps));
        // Each round counts as 120 frames, 118 run explicitly and two allotted to the tap, giving
        // 36,000 / 120 = 300 taps.
        for (int f = 0; f < kFrames; f += 120) {
            session.tap(100, 100);
            session.frames(118);
        }
        benchmark::DoNotOptimize(taps);
    }
    // Five iterations make 3,000 game seconds, which `kIsRate` divides by the measured time.
    state.counters["game_seconds_per_wall_second"] =
        benchmark::Counter(600.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TenMinutesOfGameTime)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
