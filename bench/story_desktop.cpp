// The game's window against a bare SDL window with the same OpenGL renderer (bench_bare_window),
// each its own process under the same display (run it under Xvfb:
// bench/desktop_under_xvfb.sh build/release/bench/bench_story_desktop):
//   BM_DesktopStoryPeakMemory   peak resident memory of `roselune --autoplay` in the window
//                               through the whole story (it plays in real time: about eight
//                               minutes), and of the bare window; the game's own share is the
//                               difference (target: at most 40 MB). Also against a bare window
//                               that draws one picture a frame, for what textured drawing
//                               itself costs on the renderer.
//   BM_DesktopStartToFirstFrame process start to the first presented frame, the game against
//                               the bare window (target: at most 1.3 times the bare window),
//                               and to the exit right after that frame.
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

#include "bench/ChildProcess.h"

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

Process bareWindow(const char* seconds, bool image = false) {
    std::vector<std::string> argv{sibling("bench/bench_bare_window"), "opengl", seconds};
    if (image) argv.push_back("image");
    return run(argv);
}

bool haveDisplay(benchmark::State& state) {
    // The game's remembered settings (full screen, a window size) stay out of the figures.
    setenv("XDG_CONFIG_HOME", (std::filesystem::temp_directory_path() / "roselune-bench-config").c_str(), 1);
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return true;
    state.SkipWithError("no display: run under Xvfb (bench/desktop_under_xvfb.sh)");
    return false;
}

void BM_DesktopStoryPeakMemory(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    const std::string data =
        (std::filesystem::temp_directory_path() / "roselune-bench-desktop-data").string();
    Process game, bare, drawingBare;
    for (auto _ : state) {
        game = run({sibling("game/roselune"), "--autoplay", "--window", kWindow, "--data-dir", data});
        bare = bareWindow("2");
        drawingBare = bareWindow("2", true);
    }
    if (!game.ok || !bare.ok || !drawingBare.ok)
        state.SkipWithError("the story or the bare window did not run to its end");
    state.counters["game_MB"] = double(game.peakKb) / 1024.0;
    state.counters["bare_MB"] = double(bare.peakKb) / 1024.0;
    state.counters["game_share_MB"] = double(game.peakKb - bare.peakKb) / 1024.0;
    // The same against a bare window that also draws one picture a frame.
    state.counters["image_bare_MB"] = double(drawingBare.peakKb) / 1024.0;
    state.counters["share_above_image_bare_MB"] = double(game.peakKb - drawingBare.peakKb) / 1024.0;
    state.counters["story_s"] = game.seconds;
}
BENCHMARK(BM_DesktopStoryPeakMemory)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// Exec to the first presented frame ("first frame shown", which both print), then to the exit
// that follows it (`--seconds 0.001`: the game ends after that frame, as the bare window does).
void BM_DesktopStartToFirstFrame(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    const std::string data =
        (std::filesystem::temp_directory_path() / "roselune-bench-desktop-data").string();
    struct Times {
        double firstFrameMs = 0, exitMs = 0;
    };
    auto measure = [&](const std::vector<std::string>& argv, Times& sum) {
        benchchild::Child child(argv);
        child.read(10000, true);
        const bool exited = child.waitExit() == 0;
        if (child.markerMs < 0 || !exited) state.SkipWithError("a side did not show a frame and exit");
        sum.firstFrameMs += child.markerMs;
        sum.exitMs += child.elapsedMs();
    };
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // as the story run: no sound device under Xvfb
    Times game, bare;
    for (auto _ : state) {
        measure({sibling("game/roselune"), "--seconds", "0.001", "--window", kWindow, "--data-dir", data,
                 "--verbose"},
                game);
        measure({sibling("bench/bench_bare_window"), "opengl", "0.001"}, bare);
    }
    const double n = double(state.iterations());
    state.counters["game_first_frame_ms"] = game.firstFrameMs / n;
    state.counters["bare_first_frame_ms"] = bare.firstFrameMs / n;
    state.counters["ratio"] = game.firstFrameMs / bare.firstFrameMs;
    state.counters["game_exit_ms"] = game.exitMs / n;
    state.counters["bare_exit_ms"] = bare.exitMs / n;
    state.counters["exit_ratio"] = game.exitMs / bare.exitMs;
}
BENCHMARK(BM_DesktopStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
