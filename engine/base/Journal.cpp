#include "engine/base/Journal.h"

#include <cmath>
#include <cstdio>

#include "engine/base/NumberText.h"
#include "engine/base/Utf8.h"

namespace petal {

namespace {

template <class T>
std::string shortest(T v) {
    if (!std::isfinite(v)) return "null";
    if (v == 0) return "0";  // also folds -0
    return shortestText(v);
}

}  // namespace

// The first match wins; a string value comes back with its JSON quotes still on.
std::string JournalEntry::field(std::string_view key) const {
    for (const auto& [k, v] : fields)
        if (k == key) return v;
    return {};
}

std::string JournalEntry::toJson() const {
    std::string out = "{\"t\":";
    out += Journal::number(std::round(t * 1e6) / 1e6);
    out += ",\"event\":";
    out += Journal::quote(event);
    for (const auto& [k, v] : fields) {
        out += ',';
        out += Journal::quote(k);
        out += ':';
        // An empty value would leave nothing after the colon and break the JSON.
        out += v.empty() ? "null" : v;
    }
    out += '}';
    return out;
}

void Journal::record(std::string event, std::vector<std::pair<std::string, std::string>> fields) {
    JournalEntry e;
    e.t = clock_ ? clock_() : 0.0;
    e.event = std::move(event);
    e.fields = std::move(fields);
    if (!keep_) {
        if (listener_) listener_(e);
        return;
    }
    entries_.push_back(std::move(e));
    // The listener gets a reference into entries_, good only until that vector changes, so it must
    // copy what it keeps.
    if (listener_) listener_(entries_.back());
}

std::vector<JournalEntry> Journal::ofType(std::string_view event) const {
    std::vector<JournalEntry> out;
    for (const auto& e : entries_)
        if (e.event == event) out.push_back(e);
    return out;
}

std::string Journal::quote(std::string_view s) {
    // Text that is not UTF-8 (a half-typed label, say) is written byte by byte as \u00XX so
    // the line stays valid JSON.
    const bool utf8 = isValidUtf8(s);
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || (c >= 0x80 && !utf8)) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
    return out;
}

std::string Journal::number(double v) { return shortest(v); }
std::string Journal::numberFloat(float v) { return shortest(v); }

}  // namespace petal
