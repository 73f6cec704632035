#include "engine/platform/StopSignals.h"

#include <csignal>

namespace petal {

namespace {

// The one thing a signal handler may safely do is set a flag of this type.
volatile std::sig_atomic_t gReceived = 0;

struct sigaction gPreviousTerm, gPreviousInt;

void onStop(int sig) { gReceived = sig; }

void catchSignal(int sig, struct sigaction* previous) {
    struct sigaction sa {};
    sa.sa_handler = onStop;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;  // a second signal takes its default course
    sigaction(sig, &sa, previous);
}

}  // namespace

StopSignals::StopSignals() {
    gReceived = 0;
    catchSignal(SIGTERM, &gPreviousTerm);
    catchSignal(SIGINT, &gPreviousInt);
}

StopSignals::~StopSignals() {
    sigaction(SIGTERM, &gPreviousTerm, nullptr);
    sigaction(SIGINT, &gPreviousInt, nullptr);
}

int StopSignals::received() { return gReceived; }

}  // namespace petal
