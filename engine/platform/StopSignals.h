#pragma once
// SIGTERM, SIGINT and SIGHUP (a time-out, Ctrl-C, a session ending, a closed terminal) end a run
// between two frames, so the journal is flushed and closed and temporary files are removed on
// the way out; the run then exits with status 128 + the signal. A second signal while the first
// is handled ends the process at once, as it would have without this. SIGPIPE is ignored while
// a run lives: a journal piped into a reader that went away is a write error the run reports.
namespace petal {

class StopSignals {
public:
    StopSignals();   // catches the stop signals for as long as it lives
    ~StopSignals();  // and puts the previous handlers back
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The stop signal that arrived, or 0.
    static int received();
    // The exit status for a stopped run: 128 + the signal.
    static int exitStatus() { return 128 + received(); }
};

}  // namespace petal
