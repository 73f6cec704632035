#pragma once
// A record of what happened, for the headless runner and the tests: touches, scene changes,
// sounds, music, volumes, host calls, log lines and store writes, each with the clock.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace petal {

struct JournalEntry {
    double t = 0;
    std::string event;  // touch, scene, sound, stop, music, volume, host, log, store
    // Event fields in order, as (key, JSON value text) pairs.
    std::vector<std::pair<std::string, std::string>> fields;
    std::string field(std::string_view key) const;  // raw JSON text, "" when absent
    std::string toJson() const;
};

class Journal {
public:
    explicit Journal(std::function<double()> clock) : clock_(std::move(clock)) {}
    void record(std::string event, std::vector<std::pair<std::string, std::string>> fields);
    const std::vector<JournalEntry>& entries() const { return entries_; }
    std::vector<JournalEntry> ofType(std::string_view event) const;
    void clear() { entries_.clear(); }
    // Called for every entry as it is recorded (e.g. to stream to a file).
    void setListener(std::function<void(const JournalEntry&)> l) { listener_ = std::move(l); }

    static std::string quote(std::string_view s);  // JSON string literal
    static std::string number(double v);           // shortest text that reads back the same

private:
    std::function<double()> clock_;
    std::vector<JournalEntry> entries_;
    std::function<void(const JournalEntry&)> listener_;
};

}  // namespace petal
