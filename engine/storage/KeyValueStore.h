#pragma once
#include <map>
#include <string>
#include <variant>

namespace petal {

class Log;
class Journal;

// Typed values persisted in one file of the writable directory. flush() replaces the file
// atomically (temporary file, sync, rename). A missing or corrupt file reads as empty, with
// one log line for a corrupt one.
class KeyValueStore {
public:
    KeyValueStore(std::string path, Log& log, Journal* journal = nullptr);
    bool getBool(const std::string& key, bool fallback = false) const;
    float getFloat(const std::string& key, float fallback = 0.f) const;
    void setBool(const std::string& key, bool value);
    void setFloat(const std::string& key, float value);
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    bool flush();
    void reload();
    const std::string& path() const { return path_; }

private:
    using Value = std::variant<bool, float>;
    std::string path_;
    Log& log_;
    Journal* journal_;
    std::map<std::string, Value> values_;
};

}  // namespace petal
