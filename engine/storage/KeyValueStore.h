#pragma once
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace petal {

class Log;
class Journal;

// Typed values persisted in one file of the writable directory. flush() replaces the file
// atomically (temporary file, sync, rename), unless it already holds these values; temporary
// files an interrupted flush left behind are removed when the store is made. A file that
// cannot be read (or only in part) gives what could be read, with one log line, and is first
// kept aside as "<file>.bad-<time>" (the last few such copies are kept), so the next flush
// loses no value a person could still recover.
class KeyValueStore {
public:
    using Value = std::variant<bool, float>;
    // What a store file's text holds: every entry that reads, and why the rest did not.
    struct Contents {
        std::map<std::string, Value> values;
        std::string problem;               // the text as a whole is unreadable (values empty)
        std::vector<std::string> skipped;  // one reason per entry dropped
    };
    static Contents parse(std::string_view text);
    static constexpr size_t kMaxFileBytes = size_t(1) << 20;  // a handful of keys is a few hundred bytes
    static constexpr int kKeptBadCopies = 3;

    KeyValueStore(std::string path, Log& log, Journal* journal = nullptr);
    bool getBool(const std::string& key, bool fallback = false) const;
    float getFloat(const std::string& key, float fallback = 0.f) const;
    void setBool(const std::string& key, bool value);
    void setFloat(const std::string& key, float value);
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    // Writes the file now; false (with one log line, the old file kept) when it cannot, or when
    // the values would not fit in kMaxFileBytes, which the reader refuses.
    bool flush();
    // Marks the values to be written at the next flushPending(): callers that may write many
    // times a frame save once.
    void flushSoon() { flushPending_ = true; }
    bool flushPending();
    void reload();
    const std::string& path() const { return path_; }

private:
    void removeStaleTemporaries();
    // Renames the unreadable file aside; the new name, or "" with why.
    std::string keepAside(std::string& why);
    std::string fileText(bool indented) const;
    std::string savedText() const;  // what flush() writes
    std::string path_;
    Log& log_;
    Journal* journal_;
    std::map<std::string, Value> values_;
    // The values the file holds, as flush() would write them ("" when unknown): a flush that
    // would write the same leaves the file alone, since each write waits on the disk twice.
    std::string onDisk_;
    bool flushPending_ = false;
};

}  // namespace petal
