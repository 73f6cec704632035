// The whole story, played by the autoplayer, headless (Release):
//   BM_StoryHeadless            game time of the story against the wall time it takes
//                               (target: at least 10,000 times real time).
//   BM_StoryFrameCostPerScene   the engine's CPU per frame on each screen (actions, updates,
//                               timers, the visit into the draw list), printed as a table with
//                               the visit also on its own; the worst screen is named
//                               (target: at most 2 % of a 60 Hz frame, 333 us). The
//                               autoplayer's own work around each frame is a column of its own
//                               (it is no part of the engine's frame), and its share of the
//                               whole story's frames is printed under the table.
//   BM_StoryPeakMemoryHeadless  peak resident memory of `roselune --headless --autoplay`
//                               through the whole story, in MB.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "bench/StoryRun.h"

namespace {

constexpr double kFrameBudgetUs = 0.02 * 1e6 / 60.0;

double threadCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Against wall time, and against the CPU time the run used (the same on an idle machine; on a
// shared one the wall figure also counts the time other work held the CPU).
void BM_StoryHeadless(benchmark::State& state) {
    double game = 0, wall = 0, cpu = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        const double cpuBefore = threadCpuSeconds();
        const storybench::StoryTimes t = storybench::playStory(seed++, false);
        cpu += threadCpuSeconds() - cpuBefore;
        if (t.status != 0) state.SkipWithError("the story did not complete");
        game += t.gameSeconds;
        wall += t.wallSeconds;
    }
    state.counters["game_s"] = game / double(state.iterations());
    state.counters["times_real_time"] = game / wall;
    state.counters["times_real_time_cpu"] = game / cpu;
}
BENCHMARK(BM_StoryHeadless)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StoryFrameCostPerScene(benchmark::State& state) {
    storybench::StoryTimes t;
    for (auto _ : state) t = storybench::playStory(1, true);
    if (t.status != 0) state.SkipWithError("the story did not complete");
    std::string worst;
    double worstUs = 0, allFrames = 0, allPlayer = 0;
    std::printf("%-15s %7s %12s %12s %12s %12s\n", "screen", "frames", "frame us", "visit us", "logic us",
                "player us");
    for (const std::string& screen : t.order) {
        const storybench::SceneCost& c = t.perScene.at(screen);
        const double logicUs = c.logicSeconds * 1e6 / c.frames, visitUs = c.visitSeconds * 1e6 / c.frames;
        const double frameUs = logicUs + visitUs;
        std::printf("%-15s %7d %12.2f %12.2f %12.2f %12.2f\n", screen.c_str(), c.frames, frameUs, visitUs,
                    logicUs, c.playerSeconds * 1e6 / c.frames);
        if (screen != "(fade)" && frameUs > worstUs) worstUs = frameUs, worst = screen;
        allFrames += c.logicSeconds + c.visitSeconds;
        allPlayer += c.playerSeconds;
    }
    std::printf("the player's own work: %.1f ms over the story, %.1f %% of the engine's frames\n",
                allPlayer * 1e3, allPlayer / allFrames * 100.0);
    std::printf("worst screen %s: %.2f us a frame, %.3f %% of a 60 Hz frame (budget %.0f us)\n",
                worst.c_str(), worstUs, worstUs / (1e6 / 60.0) * 100.0, kFrameBudgetUs);
    state.SetLabel("worst: " + worst);
    state.counters["worst_frame_us"] = worstUs;
    state.counters["player_ms"] = allPlayer * 1e3;
}
BENCHMARK(BM_StoryFrameCostPerScene)->Unit(benchmark::kMillisecond)->Iterations(1);

std::string gameExecutable() {
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / "game" / "roselune").string();
}

void BM_StoryPeakMemoryHeadless(benchmark::State& state) {
    long peakKb = 0;
    for (auto _ : state) {
        const std::string exe = gameExecutable();
        const pid_t pid = fork();
        if (pid == 0) {
            const int devnull = ::open("/dev/null", O_WRONLY);
            if (devnull >= 0) dup2(devnull, 1), dup2(devnull, 2);
            execl(exe.c_str(), exe.c_str(), "--headless", "--autoplay", static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0)
            state.SkipWithError("the story did not complete");
        peakKb = std::max(peakKb, usage.ru_maxrss);
    }
    state.counters["peak_rss_MB"] = double(peakKb) / 1024.0;
}
BENCHMARK(BM_StoryPeakMemoryHeadless)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
