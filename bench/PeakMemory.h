#pragma once
// Peak resident memory, of this process or of a child it waits for, in kB.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace benchmemory {

// This process's own peak resident set, from /proc; -1 when it cannot be read.
inline long peakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// Waits for the child `pid`; its peak resident set, or -1 when it did not start or end well.
inline long childPeakKb(pid_t pid) {
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

// Runs `exe` with `args`, its output silenced; the run's peak resident set, or -1 on failure.
inline long peakOfRun(const std::string& exe, std::vector<std::string> args) {
    args.insert(args.begin(), exe);
    const pid_t pid = fork();
    if (pid == 0) {
        const int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return childPeakKb(pid);
}

}  // namespace benchmemory
