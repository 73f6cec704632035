// The long soak: one million input events of random play (presses, drags, holds, taps, stray
// touches and back keys) across eight seeds, every screen of the story visited many times,
// with the checks of the soak (tests/game/soak/Soak.h) after every event: the screen chain,
// one touch at a time, node, timer, action and listener counts equal on every visit, whichLevel,
// the boy climbing only with a finger down, and no unexpected log line. It also holds memory
// flat: after a warm-up, the second half of the run may not reach higher than the first, in
// heap in use (to 1 MB) and in resident memory.
// Labelled "long": `ctest --preset asan-quick` leaves it out.
#include "tests/game/soak/Soak.h"

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer keeps freed memory aside (256 MB by default) before reusing it, which would
// show as growth; a smaller quarantine lets resident memory settle and still catches the use
// of memory freed in the last many frames.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }
#endif

namespace {

constexpr size_t kEventsPerSeed = 125'000;  // eight seeds: one million
constexpr long kHeapSlackKb = 1024;
#if defined(__SANITIZE_ADDRESS__)
constexpr long kResidentSlackKb = 24 * 1024;  // the quarantine, and the sanitizer's own swings
#else
constexpr long kResidentSlackKb = 4 * 1024;
#endif
const char* const kScreens[] = {"SplashScreen", "MainScreen", "LevelScreen", "HouseClaim", "ChatView",
                                "SpaView",      "MakeupView", "DressUp",     "cardView",   "RestorentView"};

}  // namespace

class LongSoakTest : public Soak, public ::testing::WithParamInterface<unsigned> {};

TEST_P(LongSoakTest, AMillionEventsAcrossSeedsKeepTheGameSoundAndItsMemoryFlat) {
    SoakPlan plan;
    plan.gameSeconds = 1e9;
    plan.events = kEventsPerSeed;
    plan.longRun = true;
    soak(GetParam(), plan);
    ASSERT_FALSE(HasFailure());
    EXPECT_GE(events_, kEventsPerSeed);

    for (const char* screen : kScreens)
        EXPECT_TRUE(entryCounts_.count(screen)) << screen << " was never visited";
    EXPECT_GT(stepsWithPopup_, 0) << "the quit popup never opened";

    // Resident memory: the highest point after the halfway mark against the highest point in
    // the quarter before it (the first quarter warms up caches and the sanitizer's quarantine).
    // Memory: the highest point after the halfway mark against the highest point in the
    // quarter before it (the first quarter warms up caches and the allocator).
    struct Peaks {
        long settled = 0, later = 0;
    } resident, heap;
    for (const MemorySample& m : memorySamples_) {
        if (m.events < events_ / 4) continue;
        const bool early = m.events < events_ / 2;
        (early ? resident.settled : resident.later) =
            std::max(early ? resident.settled : resident.later, m.residentKb);
        (early ? heap.settled : heap.later) = std::max(early ? heap.settled : heap.later, m.heapKb);
    }
    ASSERT_GT(resident.settled, 0);
    EXPECT_LE(heap.later - heap.settled, kHeapSlackKb)
        << "the heap in use rose from " << heap.settled << " kB to " << heap.later << " kB";
    EXPECT_LE(resident.later - resident.settled, kResidentSlackKb)
        << "resident memory rose from " << resident.settled << " kB to " << resident.later << " kB";
    std::printf(
        "long soak seed %u: %zu events, %d steps, %.0f s of game time, %zu scene changes, "
        "resident %ld -> %ld kB, heap %ld -> %ld kB\n",
        GetParam(), events_, step_, session().clock(), memorySamples_.size(), resident.settled,
        resident.later, heap.settled, heap.later);
}

INSTANTIATE_TEST_SUITE_P(EightSeeds, LongSoakTest,
                         ::testing::Values(11u, 23u, 101u, 2025u, 4099u, 65537u, 77001u, 900001u));
