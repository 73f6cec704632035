#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <iostream>

namespace petal {

int Log::addSink(Sink sink, bool withDebugLines) {
    const int handle = nextHandle_++;
    sinks_.push_back({handle, std::move(sink), withDebugLines});
    return handle;
}

void Log::removeSink(int handle) {
    std::erase_if(sinks_, [handle](const Entry& e) { return e.handle == handle; });
}

void Log::write(std::string_view tag, std::string_view text) { send(tag, text, false); }
void Log::debug(std::string_view tag, std::string_view text) { send(tag, text, true); }

void Log::send(std::string_view tag, std::string_view text, bool debugLine) {
    // Copy first: a sink may add or remove sinks while it runs.
    const std::vector<Entry> sinks = sinks_;
    for (const Entry& e : sinks)
        if (e.withDebugLines || !debugLine) e.sink(tag, text);
}

void Log::printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (needed > 0) {
        text.resize(static_cast<size_t>(needed) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<size_t>(needed));
    }
    va_end(args);
    debug("petal", text);
}

Log::Sink Log::stderrSink() {
    return [](std::string_view tag, std::string_view text) { std::cerr << tag << ": " << text << '\n'; };
}

LogCapture::LogCapture(Log& log) : log_(log) {
    handle_ = log_.addSink([this](std::string_view, std::string_view text) { lines_.emplace_back(text); });
}

// The sink captured this, so it must go before lines_ does; the log must outlive the capture.
LogCapture::~LogCapture() { log_.removeSink(handle_); }

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

size_t LogCapture::count(std::string_view text) const {
    size_t n = 0;
    for (const std::string& line : lines_)
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace petal
