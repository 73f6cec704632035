// The main menu's pictures on the GPU, as uploaded, at the sizes the window and full screen show
// the canvas on 1920x1080 and 3840x2160 screens: the offscreen renderer is given the pixels the
// canvas covers there (the bars draw nothing), and the game runs headless to its menu.
//   BM_MenuPictures/w:W/h:H   counters: MB of images held, the density drawn at
// ROSELUNE_BENCH_PACK=DIR measures another pack (one without denser files gives the figures of
// pictures drawn one pixel a point everywhere).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/desktop/SdlRenderBackend.h"
#include "engine/platform/HeadlessSession.h"
#include "game/app/GameApp.h"

using namespace petal;

namespace {

void BM_MenuPictures(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    for (auto _ : state) {
        auto backend = SdlRenderBackend::createOffscreen(Size(float(w), float(h)));
        if (!backend) {
            state.SkipWithError("no offscreen renderer");
            return;
        }
        SdlRenderBackend* renderer = backend.get();
        SessionOptions options;
        options.windowSize = Size(float(w), float(h));  // wider than tall: the wide canvas
        options.renderer = std::move(backend);
        if (const char* pack = std::getenv("ROSELUNE_BENCH_PACK")) options.assetDirs = {pack};
        HeadlessSession session(std::move(options));
        session.startApp(std::make_unique<GameApp>());
        session.wait(4.2);
        state.counters["MB"] = double(renderer->textureBytes()) / 1e6;
        state.counters["density"] = renderer->pictureDensity();
    }
}

// The canvas's shown pixels: the default window, full screen at 1920x1080 and at 3840x2160.
BENCHMARK(BM_MenuPictures)
    ->ArgNames({"w", "h"})
    ->Args({596, 993})
    ->Args({648, 1080})
    ->Args({1296, 2160})
    ->Args({1280, 768})
    ->Args({1800, 1080})
    ->Args({3600, 2160})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
