#pragma once
// A benchmark's child process (the game or the bare window), with what it prints on stderr
// read as it comes, and the time from its start to the line both print after their first
// presented frame.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace benchchild {

using Clock = std::chrono::steady_clock;
constexpr const char* kMarker = "first frame shown";

// What the child printed on stderr, read as it comes.
struct Child {
    pid_t pid = -1;
    int err = -1;
    Clock::time_point started;
    std::string text;
    double markerMs = -1;

    explicit Child(const std::vector<std::string>& argv) {
        int fds[2];
        if (pipe(fds) != 0) return;
        started = Clock::now();
        pid = fork();
        if (pid == 0) {
            dup2(fds[1], 2);
            close(fds[0]);
            std::vector<char*> args;
            for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        close(fds[1]);
        err = fds[0];
    }
    // Waits for the child to end by itself; its exit status (-1 when it did not exit).
    int waitExit() {
        int status = 0;
        const bool ended = pid > 0 && waitpid(pid, &status, 0) == pid;
        pid = -1;
        return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ~Child() {
        if (err >= 0) close(err);
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    double elapsedMs() const {
        return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    }
    // Reads stderr until `untilMs` after the start (or the marker, when asked to stop there).
    void read(double untilMs, bool stopAtMarker) {
        char buf[4096];
        while (elapsedMs() < untilMs) {
            pollfd p{err, POLLIN, 0};
            if (poll(&p, 1, 5) <= 0) continue;
            const ssize_t n = ::read(err, buf, sizeof buf);
            if (n <= 0) {
                usleep(5000);
                continue;
            }
            text.append(buf, size_t(n));
            if (markerMs < 0 && text.find(kMarker) != std::string::npos) {
                markerMs = elapsedMs();
                if (stopAtMarker) return;
            }
        }
    }
    long statusKb(const char* key) const {
        std::ifstream in("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(in, line);)
            if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
        return -1;
    }
    double cpuSeconds() const {
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string all((std::istreambuf_iterator<char>(in)), {});
        std::istringstream rest(all.substr(all.rfind(')') + 2));
        std::string field;
        long ticks = 0;
        for (int i = 3; i <= 15 && rest >> field; ++i)
            if (i == 14 || i == 15) ticks += std::atol(field.c_str());
        return double(ticks) / double(sysconf(_SC_CLK_TCK));
    }
};

}  // namespace benchchild
