#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace petal {

// The platform log. Every line goes to every sink (stderr on desktop, a capture in tests, the
// journal), except that a sink may leave out debug lines: what a developer reads (touch
// positions, host calls nobody answers, the renderer's name), as opposed to what a player is
// told (warnings, errors, where a file was saved).
class Log {
public:
    using Sink = std::function<void(std::string_view tag, std::string_view text)>;
    // Returns a handle for removeSink.
    int addSink(Sink sink, bool withDebugLines = true);
    void removeSink(int handle);
    void write(std::string_view tag, std::string_view text);
    void write(std::string_view text) { write("petal", text); }
    void debug(std::string_view tag, std::string_view text);
    // printf-style debug lines: the game's diagnostic output.
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    static Sink stderrSink();

private:
    struct Entry {
        int handle;
        Sink sink;
        bool withDebugLines;
    };
    void send(std::string_view tag, std::string_view text, bool debugLine);
    std::vector<Entry> sinks_;
    int nextHandle_ = 1;
};

// Collects lines for tests.
class LogCapture {
public:
    explicit LogCapture(Log& log);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    size_t count(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    Log& log_;
    int handle_;
    std::vector<std::string> lines_;
};

}  // namespace petal
