// The desktop window against a bare SDL program that opens the same window with the same
// renderer and presents cleared frames at 60 fps (bench_bare_window, which links only SDL):
//   BM_FirstDrawnFrame        exec to the first presented frame ("first frame shown" on stderr)
//   BM_ResidentAtMainMenu     resident memory 5.5 s in (the game at its main menu), MB
//   BM_CpuPerFrameAtMainMenu  process CPU (all threads) per frame from 5 s to 9 s, ms
// Needs DISPLAY. ROSELUNE_BEFORE=/path/to/an/older/roselune measures that build alongside, in
// the same run, as before_*. LP_NUM_THREADS is passed through to every child.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/ChildProcess.h"

namespace {

using benchchild::Child;

constexpr int kW = 768, kH = 1024;  // the window both sides open

std::string selfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

std::string gameExecutable() {
    return (std::filesystem::path(selfPath()).parent_path().parent_path() / "game" / "roselune").string();
}

std::string dataDir() { return (std::filesystem::temp_directory_path() / "roselune-bench-window").string(); }

std::vector<std::string> gameArgs(const std::string& exe, double seconds) {
    std::vector<std::string> args = {exe,
                                     "--window",
                                     std::to_string(kW) + "x" + std::to_string(kH),
                                     "--seconds",
                                     std::to_string(seconds),
                                     "--data-dir",
                                     dataDir()};
    // The renderer's name and "first frame shown" are debug lines; an older build has no flag.
    if (exe == gameExecutable()) args.push_back("--verbose");
    return args;
}

// The renderer the game picks, so the bare window uses the same one.
std::string gameRenderer() {
    static std::string name;
    if (!name.empty()) return name;
    Child c(gameArgs(gameExecutable(), 0.2));
    c.read(5000, true);
    const size_t at = c.text.find("desktop: renderer ");
    name = at == std::string::npos ? "opengl" : c.text.substr(at + 18, c.text.find(' ', at + 18) - at - 18);
    return name;
}

std::vector<std::string> bareArgs(double seconds) {
    return {(std::filesystem::path(selfPath()).parent_path() / "bench_bare_window").string(), gameRenderer(),
            std::to_string(seconds)};
}

struct Sides {
    std::string ours = gameExecutable();
    std::string before = std::getenv("ROSELUNE_BEFORE") ? std::getenv("ROSELUNE_BEFORE") : "";
};

bool haveDisplay(benchmark::State& state) {
    // The game's remembered settings (full screen, a window size) stay out of the figures.
    setenv("XDG_CONFIG_HOME", (std::filesystem::temp_directory_path() / "roselune-bench-config").c_str(), 1);
    if (std::getenv("DISPLAY")) return true;
    state.SkipWithError("no DISPLAY");
    return false;
}

void BM_FirstDrawnFrame(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    const Sides sides;
    double bare = 0, ours = 0, before = 0;
    for (auto _ : state) {
        Child b(bareArgs(1.0));
        b.read(10000, true);
        Child g(gameArgs(sides.ours, 1.0));
        g.read(10000, true);
        bare += b.markerMs, ours += g.markerMs;
        if (!sides.before.empty()) {
            Child o(gameArgs(sides.before, 1.0));
            o.read(10000, true);
            before += o.markerMs;
        }
    }
    const double n = double(state.iterations());
    state.counters["bare_ms"] = bare / n;
    state.counters["ours_ms"] = ours / n;
    state.counters["ratio"] = ours / bare;
    if (!sides.before.empty()) {
        state.counters["before_ms"] = before / n;
        state.counters["before_ratio"] = before / bare;
    }
}
BENCHMARK(BM_FirstDrawnFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// Runs each side for 10 s and samples it at 5 s and 9 s.
void BM_MainMenu(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    const Sides sides;
    struct Sample {
        double rssMb = 0, cpuMsPerFrame = 0;
    };
    auto sample = [](const std::vector<std::string>& args) {
        Child c(args);
        c.read(5000, false);
        const double cpu0 = c.cpuSeconds();
        c.read(9000, false);
        const double cpu1 = c.cpuSeconds();
        return Sample{double(c.statusKb("VmRSS:")) / 1024.0, (cpu1 - cpu0) * 1000.0 / (4.0 * 60.0)};
    };
    Sample bare, ours, before;
    for (auto _ : state) {
        bare = sample(bareArgs(10.0));
        ours = sample(gameArgs(sides.ours, 10.0));
        if (!sides.before.empty()) before = sample(gameArgs(sides.before, 10.0));
    }
    state.counters["bare_rss_MB"] = bare.rssMb;
    state.counters["ours_rss_MB"] = ours.rssMb;
    state.counters["ours_above_bare_MB"] = ours.rssMb - bare.rssMb;
    state.counters["bare_cpu_ms_per_frame"] = bare.cpuMsPerFrame;
    state.counters["ours_cpu_ms_per_frame"] = ours.cpuMsPerFrame;
    if (!sides.before.empty()) {
        state.counters["before_above_bare_MB"] = before.rssMb - bare.rssMb;
        state.counters["before_cpu_ms_per_frame"] = before.cpuMsPerFrame;
    }
}
BENCHMARK(BM_MainMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
