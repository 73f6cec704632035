// Frame times at the main menu while the host calls back without pause, from its own thread,
// as a broken advert library might: one banner report and one video result every 200 us, and
// (unpaced) as fast as the thread can. Headless frames on the real clock, with the store in a
// real data directory, so each save costs what it costs on this disk.
//   BM_FramesUnderHostFlood/200   a report pair every 200 us for 3 s
//   BM_FramesUnderHostFlood/0     unpaced for 1 s
// Counters: frames run, the worst and the mean frame (ms), and the process's peak memory (MB).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bench/PeakMemory.h"
#include "engine/core/Engine.h"
#include "engine/platform/HeadlessSession.h"
#include "game/app/BridgeClass.h"
#include "game/app/GameApp.h"
#include "game/app/Globals.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_FramesUnderHostFlood(benchmark::State& state) {
    const auto everyUs = state.range(0);
    const double seconds = everyUs > 0 ? 3.0 : 1.0;
    const std::string data = (std::filesystem::temp_directory_path() / "roselune-bench-flood").string();
    int frames = 0;
    double worstMs = 0, totalMs = 0;
    for (auto _ : state) {
        isIphone5 = false;
        petal::SessionOptions options;
        options.writableDir = data;
        petal::HeadlessSession session(std::move(options));
        if (!session.startApp(std::make_unique<GameApp>())) state.SkipWithError("the game did not launch");
        session.wait(4.2);  // the menu
        if (!session.runningScene()) state.SkipWithError("no scene runs");

        std::atomic<bool> flooding{true};
        std::thread host([&] {
            auto next = Clock::now();
            for (int i = 0; flooding; ++i) {
                BridgeClass::postScaleMyView(i % 2 ? 0.8f : 0.9f);
                BridgeClass::postSetRewardedVideoClosed(i % 2 == 0);
                if (everyUs > 0) {
                    next += std::chrono::microseconds(everyUs);
                    while (Clock::now() < next) std::this_thread::yield();
                }
            }
        });
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        frames = 0;
        worstMs = totalMs = 0;
        while (Clock::now() < end) {
            const auto start = Clock::now();
            session.engine().frame(petal::HeadlessSession::kStep);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            worstMs = std::max(worstMs, ms);
            totalMs += ms;
            ++frames;
        }
        flooding = false;
        host.join();
    }
    state.counters["frames"] = frames;
    state.counters["worst_frame_ms"] = worstMs;
    state.counters["mean_frame_ms"] = frames ? totalMs / frames : 0;
    state.counters["peak_rss_MB"] = double(benchmemory::peakResidentKb()) / 1024.0;
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_FramesUnderHostFlood)
    ->Arg(200)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
