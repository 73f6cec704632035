// The game's window against a bare SDL window with the same OpenGL renderer (bench_bare_window),
// each its own process under the same display (run it under Xvfb:
// bench/desktop_under_xvfb.sh build/release/bench/bench_story_desktop):
//   BM_DesktopStoryPeakMemory   peak resident memory of `roselune --autoplay` in the window
//                               through the whole story (it plays in real time: about five
//                               minutes), and of the bare window; the game's own share is the
//                               difference (target: at most 40 MB).
//   BM_DesktopStartToFirstFrame process start to exit right after the first presented frame,
//                               the game (`--seconds 0.001`) against the bare window
//                               (target: at most 1.3 times the bare window).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const char* const kWindow = "768x1024";  // the bare window's size

std::string sibling(const std::string& relative) {
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / relative).string();
}

struct Process {
    bool ok = false;
    long peakKb = 0;
    double seconds = 0;
};

Process run(const std::vector<std::string>& argv) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) dup2(devnull, 1), dup2(devnull, 2);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        execv(args[0], args.data());
        _exit(127);
    }
    Process p;
    int status = 0;
    rusage usage{};
    p.ok = pid > 0 && wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    p.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    p.peakKb = usage.ru_maxrss;
    return p;
}

Process bareWindow(const char* seconds) {
    return run({sibling("bench/bench_bare_window"), "opengl", seconds});
}

bool haveDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return true;
    state.SkipWithError("no display: run under Xvfb (bench/desktop_under_xvfb.sh)");
    return false;
}

void BM_DesktopStoryPeakMemory(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    const std::string data =
        (std::filesystem::temp_directory_path() / "roselune-bench-desktop-data").string();
    Process game, bare;
    for (auto _ : state) {
        game = run({sibling("game/roselune"), "--autoplay", "--window", kWindow, "--data-dir", data});
        bare = bareWindow("2");
    }
    if (!game.ok || !bare.ok) state.SkipWithError("the story or the bare window did not run to its end");
    state.counters["game_MB"] = double(game.peakKb) / 1024.0;
    state.counters["bare_MB"] = double(bare.peakKb) / 1024.0;
    state.counters["game_share_MB"] = double(game.peakKb - bare.peakKb) / 1024.0;
    state.counters["story_s"] = game.seconds;
}
BENCHMARK(BM_DesktopStoryPeakMemory)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_DesktopStartToFirstFrame(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    const std::string data =
        (std::filesystem::temp_directory_path() / "roselune-bench-desktop-data").string();
    double game = 0, bare = 0;
    for (auto _ : state) {
        const Process g =
            run({sibling("game/roselune"), "--seconds", "0.001", "--window", kWindow, "--data-dir", data});
        const Process b = bareWindow("0.001");
        if (!g.ok || !b.ok) state.SkipWithError("the game or the bare window did not start");
        game += g.seconds;
        bare += b.seconds;
    }
    const double n = double(state.iterations());
    state.counters["game_ms"] = game / n * 1e3;
    state.counters["bare_ms"] = bare / n * 1e3;
    state.counters["ratio"] = game / bare;
}
BENCHMARK(BM_DesktopStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
