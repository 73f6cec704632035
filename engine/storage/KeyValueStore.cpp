#include "engine/storage/KeyValueStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <pugixml.hpp>
#include <sstream>

#include "engine/base/Journal.h"
#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "engine/storage/FileUtils.h"

namespace petal {

namespace fs = std::filesystem;

// The file: <store><bool key="k" value="true"/><float key="k" value="0.9"/></store>

namespace {

// A save writes "<store>.tmp-XXXXXX" and renames it over the store.
constexpr const char* kTemporaryInfix = ".tmp-";
// How many reasons a log line about an unreadable file names.
constexpr size_t kNamedSkips = 5;

bool parseFloat(const char* text, float& out) { return parseNumber(text, out); }

// The shortest text that reads back as the very same float, infinities and NaN included (the
// journal's JSON has no words for those, and a file that cannot be read back loses every key).
std::string floatText(float v) { return shortestText(v); }

// write() may accept only part of the data, so the loop carries on from the first unwritten byte.
// On false, errno still holds the reason for the caller.
bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string path, Log& log, Journal* journal)
    : path_(std::move(path)), log_(log), journal_(journal) {
    removeStaleTemporaries();
    reload();
}

bool KeyValueStore::getBool(const std::string& key, bool fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* b = std::get_if<bool>(&it->second)) return *b;
    // A value stored under the other type is converted, not replaced by the fallback: 0.9 reads as
    // true and 0 as false.
    return std::get<float>(it->second) != 0.f;
}

float KeyValueStore::getFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return std::get<bool>(it->second) ? 1.f : 0.f;
}

void KeyValueStore::setBool(const std::string& key, bool value) {
    // The assignment replaces the type as well as the value, so a key that held a float becomes a
    // bool here.
    values_[key] = value;
    if (journal_)
        journal_->record("store", {{"key", Journal::quote(key)}, {"value", Journal::boolean(value)}});
}

void KeyValueStore::setFloat(const std::string& key, float value) {
    values_[key] = value;
    if (journal_)
        journal_->record("store", {{"key", Journal::quote(key)}, {"value", Journal::numberFloat(value)}});
}

KeyValueStore::Contents KeyValueStore::parse(std::string_view text) {
    Contents out;
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    const pugi::xml_node root = doc.child("store");
    if (!parsed) {
        out.problem = std::string("parse error at offset ") + std::to_string(parsed.offset) + ": " +
                      parsed.description();
        return out;
    }
    if (!root) {
        out.problem = "no <store> element";
        return out;
    }
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
        // Stray text between entries is passed over and not counted as dropped.
        if (n.type() != pugi::node_element) continue;
        const pugi::xml_attribute keyAttr = n.attribute("key");
        const pugi::xml_attribute value = n.attribute("value");
        const std::string key = keyAttr.value();
        const std::string kind = n.name();
        // Tests whether the attributes exist, not whether they have text: key="" is accepted as a
        // key. Reading a missing attribute above just gave "". If a key occurs twice, the later
        // readable entry wins.
        if (!keyAttr || !value) {
            out.skipped.push_back("entry without key or value");
        } else if (kind == "bool") {
            const std::string v = value.value();
            if (v == "true" || v == "false")
                out.values[key] = v == "true";
            else
                out.skipped.push_back("bad bool for " + key);
        } else if (kind == "float") {
            float f = 0;
            if (parseFloat(value.value(), f))
                out.values[key] = f;
            else
                out.skipped.push_back("bad float for " + key);
        } else {
            out.skipped.push_back("unknown entry <" + kind + ">");
        }
    }
    return out;
}

void KeyValueStore::reload() {
    values_.clear();
    onDisk_.clear();
    std::string text, why;
    Contents read;
    if (!FileUtils::readRegularFile(path_, kMaxFileBytes, text, why)) {
        if (why == "no such file") return;  // a first run: nothing stored yet
        read.problem = why;
    } else {
        read = parse(text);
    }
    values_ = std::move(read.values);
    if (read.problem.empty() && read.skipped.empty()) {
        onDisk_ = savedText();
        return;
    }

    std::string line = "cannot read " + path_ + " (";
    if (!read.problem.empty()) {
        line += read.problem + "); starting empty";
    } else {
        // A file of many bad entries names the first few, so the line stays one a person reads.
        const size_t named = std::min(read.skipped.size(), kNamedSkips);
        for (size_t i = 0; i < named; ++i) line += (i ? "; " : "") + read.skipped[i];
        if (named < read.skipped.size())
            line += "; and " + std::to_string(read.skipped.size() - named) + " more";
        line += "); dropped " + std::to_string(read.skipped.size()) + " entries, kept " +
                std::to_string(values_.size());
    }
    // A directory or a device is left where it is: it is nobody's lost settings, and the next
    // flush says that it cannot replace it.
    if (why != "is a directory" && why != "not a regular file") {
        std::string failure;
        const std::string kept = keepAside(failure);
        line += kept.empty() ? "; cannot keep the old file aside: " + failure
                             : "; the old file is kept as " + kept;
    }
    log_.write("store", line);
}

void KeyValueStore::removeStaleTemporaries() {
    // What flush() names them: the store's name, ".tmp-" and mkstemp's six letters or digits.
    const fs::path store(path_);
    const std::string prefix = store.filename().string() + kTemporaryInfix;
    // With an error code, a directory that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code ec;
    int removed = 0;
    for (const auto& entry :
         fs::directory_iterator(store.parent_path().empty() ? "." : store.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        // For a store named "save.xml", "save.xml.tmp-a1B2c3" goes on to the next test and
        // "save.xml.tmp-old" does not. The length check also keeps the iterator arithmetic below
        // inside the name.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (!std::all_of(name.begin() + long(prefix.size()), name.end(),
                         [](unsigned char c) { return std::isalnum(c) != 0; }))
            continue;
        std::error_code rec;
        if (entry.is_regular_file(rec) && fs::remove(entry.path(), rec)) ++removed;
    }
    if (removed > 0)
        log_.write("store", "removed " + std::to_string(removed) +
                                " temporary file(s) an interrupted save left beside " + path_);
}

std::string KeyValueStore::keepAside(std::string& why) {
    // <store>.bad-<UTC time to the millisecond>, with a counter should two fall in one millisecond.
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    const int millis =
        int(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
    const std::string base = path_ + ".bad-" + stamp;
    // Copies made in the same millisecond take a zero-padded counter past every one already there
    // (older ones may have been removed), so the newest always sorts last.
    const fs::path store(path_);
    const fs::path folder = store.parent_path().empty() ? fs::path(".") : store.parent_path();
    const std::string baseName = fs::path(base).filename().string();
    std::error_code ec;
    int taken = 0;  // 1 for the bare name, n for "-00n"
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name == baseName)
            taken = std::max(taken, 1);
        else if (name.size() == baseName.size() + 4 && name.rfind(baseName + "-", 0) == 0)
            taken = std::max(taken, std::atoi(name.c_str() + baseName.size() + 1));
    }
    char counter[16];  // room for any int, so the formatter never cuts it
    std::snprintf(counter, sizeof counter, "-%03d", taken + 1);
    const std::string target = taken == 0 ? base : base + counter;
    if (::rename(path_.c_str(), target.c_str()) != 0) {
        why = std::strerror(errno);
        return {};
    }
    // Only the newest few copies stay; their names sort by time.
    const std::string prefix = store.filename().string() + ".bad-";
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) copies.push_back(entry.path());
    std::sort(copies.begin(), copies.end());
    for (size_t i = 0; i + kKeptBadCopies < copies.size(); ++i) fs::remove(copies[i], ec);
    return target;
}

std::string KeyValueStore::fileText(bool indented) const {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("store");
    for (const auto& [key, value] : values_) {
        const bool isBool = std::holds_alternative<bool>(value);
        pugi::xml_node n = root.append_child(isBool ? "bool" : "float");
        n.append_attribute("key") = key.c_str();
        std::string text =
            isBool ? Journal::boolean(std::get<bool>(value)) : floatText(std::get<float>(value));
        n.append_attribute("value") = text.c_str();
    }
    std::ostringstream out;
    if (indented)
        doc.save(out, "  ");
    else
        doc.save(out, "", pugi::format_raw);
    return out.str();
}

std::string KeyValueStore::savedText() const {
    // A large store goes without its indentation, so it still fits what the reader takes.
    std::string text = fileText(true);
    return text.size() > kMaxFileBytes ? fileText(false) : text;
}

bool KeyValueStore::flushPending() {
    if (!flushPending_) return true;
    flushPending_ = false;
    return flush();
}

bool KeyValueStore::flush() {
    flushPending_ = false;
    std::string data = savedText();
    if (data == onDisk_) return true;
    // The reader refuses a file past kMaxFileBytes, so none is written.
    if (data.size() > kMaxFileBytes) {
        log_.write("store", "cannot write " + path_ + ": " + std::to_string(values_.size()) + " keys take " +
                                std::to_string(data.size()) + " bytes, over the " +
                                std::to_string(kMaxFileBytes) + " the store reads; the old file is kept");
        return false;
    }

    // Write a temporary file beside the real one, sync it, then rename over: a crash at any
    // point leaves either the old file or the new one, never a torn one.
    std::string tmp = path_ + kTemporaryInfix + "XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        log_.write("store", "cannot write " + path_ + ": " + std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    int err = errno;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(tmp.c_str(), path_.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        log_.write("store", "cannot write " + path_ + ": " + std::strerror(err));
        return false;
    }
    // Make the rename itself durable.
    std::string dir = std::filesystem::path(path_).parent_path().string();
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    onDisk_ = std::move(data);
    return true;
}

}  // namespace petal
