#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace petal {

// The platform log. Every line goes to every sink (stderr on desktop, a capture in tests, the journal).
class Log {
public:
    using Sink = std::function<void(std::string_view tag, std::string_view text)>;
    int addSink(Sink sink);  // returns a handle for removeSink
    void removeSink(int handle);
    void write(std::string_view tag, std::string_view text);
    void write(std::string_view text) { write("petal", text); }
    // printf-style convenience used by game code for its diagnostic lines.
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    static Sink stderrSink();

private:
    struct Entry {
        int handle;
        Sink sink;
    };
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
