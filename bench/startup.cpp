// Start-up cost of the game.
//   BM_LaunchToFirstSplashFrame  in-process: a fresh headless engine, GameApp::launch and the
//                                first frame of the splash (asset reads included).
//   BM_ProcessToFirstSplashFrame a whole `roselune --headless` process that quits right after
//                                the splash's first frame: process start, loading, launch,
//                                one frame and exit (an upper bound for start to first frame).
//   BM_InProcessPeakMemoryAtMainMenu  the game's own peak memory at the main menu, in MB.
//   BM_PeakMemoryAtMainMenu      peak resident memory of a `roselune --headless` process that
//                                plays on to the main menu (2.1 s of game time), in MB.
//   BM_PeakMemoryOfLongRenderingScript  peak resident memory of a headless run that draws every
//                                frame for over a minute, in MB.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/PeakMemory.h"
#include "engine/platform/HeadlessSession.h"
#include "game/app/GameApp.h"
#include "game/app/Globals.h"

namespace {

std::string gameExecutable() {
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / "game" / "roselune").string();
}

std::string writeScript(const std::string& name, const std::string& text) {
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream(path) << text;
    return path;
}

// Runs the game headless with the script; returns its peak resident set in kB (-1 on failure).
long runGame(const std::string& script, const std::string& dataDir, std::string exe = gameExecutable()) {
    return benchmemory::peakOfRun(exe, {"--headless", "--script", script, "--data-dir", dataDir});
}

// Registered first, so the figure is not raised by the other benchmarks: the game's own
// memory at the main menu, with no renderer or sound device behind it.
void BM_InProcessPeakMemoryAtMainMenu(benchmark::State& state) {
    for (auto _ : state) {
        isIphone5 = false;
        petal::HeadlessSession session;
        session.startApp(std::make_unique<GameApp>());
        session.wait(2.1);
        benchmark::DoNotOptimize(session.runningScene());
    }
    state.counters["peak_rss_MB"] = static_cast<double>(benchmemory::peakResidentKb()) / 1024.0;
}
BENCHMARK(BM_InProcessPeakMemoryAtMainMenu)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LaunchToFirstSplashFrame(benchmark::State& state) {
    for (auto _ : state) {
        isIphone5 = false;
        petal::HeadlessSession session;
        session.startApp(std::make_unique<GameApp>());
        session.frames(1);
        benchmark::DoNotOptimize(session.runningScene());
    }
}
BENCHMARK(BM_LaunchToFirstSplashFrame)->Unit(benchmark::kMillisecond);

void BM_ProcessToFirstSplashFrame(benchmark::State& state) {
    const std::string script = writeScript("roselune-bench-first-frame.txt", "wait 0.0166\n");
    const std::string data = (std::filesystem::temp_directory_path() / "roselune-bench-data").string();
    for (auto _ : state) {
        if (runGame(script, data) < 0) state.SkipWithError("the game did not run");
    }
}
BENCHMARK(BM_ProcessToFirstSplashFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PeakMemoryAtMainMenu(benchmark::State& state) {
    const std::string script = writeScript("roselune-bench-menu.txt", "wait 2.1\n");
    const std::string data = (std::filesystem::temp_directory_path() / "roselune-bench-data").string();
    long peakKb = 0;
    for (auto _ : state) {
        const long kb = runGame(script, data);
        if (kb < 0) state.SkipWithError("the game did not run");
        peakKb = std::max(peakKb, kb);
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_PeakMemoryAtMainMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A long script that draws every frame (it takes a picture at the end): the house climb left
// running for a minute. ROSELUNE_BEFORE=/path/to/an/older/roselune runs that build too, in turn.
void BM_PeakMemoryOfLongRenderingScript(benchmark::State& state) {
    const std::string script =
        writeScript("roselune-bench-long-render.txt",
                    "wait 4.2\ntap 477 305.6\nwait 2.5\ntap 384 512\nwait 60\nshot " +
                        (std::filesystem::temp_directory_path() / "roselune-bench-long.png").string() + "\n");
    const std::string data = (std::filesystem::temp_directory_path() / "roselune-bench-data").string();
    const char* before = std::getenv("ROSELUNE_BEFORE");
    long oursKb = 0, beforeKb = 0;
    for (auto _ : state) {
        oursKb = std::max(oursKb, runGame(script, data));
        if (before) beforeKb = std::max(beforeKb, runGame(script, data, before));
    }
    if (oursKb <= 0) state.SkipWithError("the game did not run");
    state.counters["peak_rss_MB"] = static_cast<double>(oursKb) / 1024.0;
    if (before) state.counters["before_peak_rss_MB"] = static_cast<double>(beforeKb) / 1024.0;
}
BENCHMARK(BM_PeakMemoryOfLongRenderingScript)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
