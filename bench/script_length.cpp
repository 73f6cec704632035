// Peak resident memory of a headless run against the length of its input script, with and
// without a journal: it should stay flat, whatever the script's length (the script is read a
// line at a time and journal entries are written out, not kept).
//   BM_PeakMemoryAgainstScriptLength/N   a script of N taps on the splash and the menu
// ROSELUNE_BEFORE=/path/to/an/older/roselune runs that build on the same scripts, in turn.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/PeakMemory.h"

namespace {

std::string gameExecutable() {
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / "game" / "roselune").string();
}

void BM_PeakMemoryAgainstScriptLength(benchmark::State& state) {
    const auto taps = state.range(0);
    const std::filesystem::path tmp = std::filesystem::temp_directory_path();
    const std::string script = (tmp / "roselune-bench-taps.txt").string();
    {
        std::ofstream out(script);
        for (int64_t i = 0; i < taps; ++i) out << "tap " << (i % 700) + 30 << " 500\n";
    }
    const std::string data = (tmp / "roselune-bench-data").string();
    const std::vector<std::string> plain = {"--headless", "--script", script, "--data-dir", data};
    std::vector<std::string> journalled = plain;
    journalled.insert(journalled.end(), {"--journal", "/dev/null"});
    const char* before = std::getenv("ROSELUNE_BEFORE");
    long ours = 0, oursJournal = 0, old = 0;
    for (auto _ : state) {
        ours = benchmemory::peakOfRun(gameExecutable(), plain);
        oursJournal = benchmemory::peakOfRun(gameExecutable(), journalled);
        if (before) old = benchmemory::peakOfRun(before, plain);
    }
    if (ours <= 0 || oursJournal <= 0) state.SkipWithError("the game did not run");
    state.counters["peak_rss_MB"] = double(ours) / 1024.0;
    state.counters["with_journal_MB"] = double(oursJournal) / 1024.0;
    if (before) state.counters["before_peak_rss_MB"] = double(old) / 1024.0;
    std::filesystem::remove(script);
}
BENCHMARK(BM_PeakMemoryAgainstScriptLength)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
