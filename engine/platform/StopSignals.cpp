#include "engine/platform/StopSignals.h"

#include <csignal>

namespace petal {

namespace {

// The one thing a signal handler may safely do is set a flag of this type.
volatile std::sig_atomic_t gReceived = 0;

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction gPrevious[3], gPreviousPipe;

void onStop(int sig) { gReceived = sig; }

}  // namespace

StopSignals::StopSignals() {
    gReceived = 0;
    struct sigaction sa {};
    sa.sa_handler = onStop;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;  // a second signal takes its default course
    for (int i = 0; i < 3; ++i) sigaction(kStopSignals[i], &sa, &gPrevious[i]);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &gPreviousPipe);
}

StopSignals::~StopSignals() {
    for (int i = 0; i < 3; ++i) sigaction(kStopSignals[i], &gPrevious[i], nullptr);
    sigaction(SIGPIPE, &gPreviousPipe, nullptr);
}

int StopSignals::received() { return gReceived; }

}  // namespace petal
