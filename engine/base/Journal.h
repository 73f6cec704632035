#pragma once
// A record of what happened, for the headless runner and the tests: touches, scene changes,
// sounds, music, volumes, host calls, log lines and store writes, each with the clock.
// Events and their fields, in order:
//   touch  phase ("began" | "moved" | "ended" | "cancelled"), x, y   (canvas points)
//   scene  class   (type name of the new scene's screen layer)
//   sound  file, id, loop          stop   id (a number, or "all")
//   music  file (null: stopped), loop
//   volume which ("music" | "effects"), value
//   duck   music (the factor speech lowers the music by, 1 when it comes back), id (the speech)
//   host   call    (the host method's name)
//   log    tag, text               store  key, value
// `t` is the clock in seconds rounded to microseconds, so a line reads the same on every run.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace petal {

struct JournalEntry {
    double t = 0;
    std::string event;  // touch, scene, sound, stop, music, volume, duck, host, log, store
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
    // Whether entries are also kept in memory (on by default, for tests and scripted runs). A
    // long session that only streams them turns this off, so memory does not grow with play.
    void setKeepEntries(bool keep) { keep_ = keep; }

    static std::string quote(std::string_view s);  // JSON string literal
    static std::string number(double v);           // shortest text that reads back the same
    static std::string numberFloat(float v);       // the same at single precision
    static std::string boolean(bool v) { return v ? "true" : "false"; }

private:
    std::function<double()> clock_;
    std::vector<JournalEntry> entries_;
    std::function<void(const JournalEntry&)> listener_;
    bool keep_ = true;
};

}  // namespace petal
