#include "engine/storage/KeyValueStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <pugixml.hpp>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/core/Journal.h"

namespace petal {

// The file: <store><bool key="k" value="true"/><float key="k" value="0.9"/></store>

namespace {

bool parseFloat(const char* text, float& out) {
    const char* end = text + std::strlen(text);
    auto res = std::from_chars(text, end, out);
    return res.ec == std::errc() && res.ptr == end && res.ptr != text;
}

// The shortest text that reads back as the very same float, infinities and NaN included (the
// journal's JSON has no words for those, and a file that cannot be read back loses every key).
std::string floatText(float v) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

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
    reload();
}

bool KeyValueStore::getBool(const std::string& key, bool fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* b = std::get_if<bool>(&it->second)) return *b;
    return std::get<float>(it->second) != 0.f;
}

float KeyValueStore::getFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return std::get<bool>(it->second) ? 1.f : 0.f;
}

void KeyValueStore::setBool(const std::string& key, bool value) {
    values_[key] = value;
    if (journal_)
        journal_->record("store", {{"key", Journal::quote(key)}, {"value", Journal::boolean(value)}});
}

void KeyValueStore::setFloat(const std::string& key, float value) {
    values_[key] = value;
    if (journal_)
        journal_->record("store", {{"key", Journal::quote(key)}, {"value", Journal::numberFloat(value)}});
}

void KeyValueStore::reload() {
    values_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return;  // a first run: nothing stored yet

    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_file(path_.c_str());
    pugi::xml_node root = doc.child("store");
    std::string problem;
    if (!parsed)
        problem = parsed.description();
    else if (!root)
        problem = "no <store> element";

    std::map<std::string, Value> read;
    for (pugi::xml_node n = root.first_child(); problem.empty() && n; n = n.next_sibling()) {
        pugi::xml_attribute keyAttr = n.attribute("key");
        pugi::xml_attribute value = n.attribute("value");
        std::string key = keyAttr.value();
        std::string kind = n.name();
        if (!keyAttr || !value) {
            problem = "entry without key or value";
        } else if (kind == "bool") {
            std::string v = value.value();
            if (v == "true")
                read[key] = true;
            else if (v == "false")
                read[key] = false;
            else
                problem = "bad bool for " + key;
        } else if (kind == "float") {
            float f = 0;
            if (parseFloat(value.value(), f))
                read[key] = f;
            else
                problem = "bad float for " + key;
        } else {
            problem = "unknown entry <" + kind + ">";
        }
    }
    if (!problem.empty()) {
        log_.write("store", "cannot read " + path_ + " (" + problem + "); starting empty");
        return;
    }
    values_ = std::move(read);
}

bool KeyValueStore::flush() {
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
    doc.save(out, "  ");
    const std::string data = out.str();

    // Write a temporary file beside the real one, sync it, then rename over: a crash at any
    // point leaves either the old file or the new one, never a torn one.
    std::string tmp = path_ + ".XXXXXX";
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
    return true;
}

}  // namespace petal
