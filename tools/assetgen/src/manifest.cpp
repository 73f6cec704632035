/*
 * Turns the tab-separated manifest into a flat list of assets in two steps. loadManifest checks
 * each line and appends one row for it; expandManifest then makes one asset per number of a row's
 * range and works out its kind. Expansion repeats none of the checks, so it relies on rows that
 * loading has accepted.
 */
#include "manifest.h"

#include <fstream>
#include <sstream>

namespace assetgen {

namespace {
// Empty columns are kept, and the last one is pushed after the loop, so n tabs always give n + 1
// columns. The five-column test in loadManifest counts on this.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : line) {
        if (c == '\t') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test comes first because the unsigned subtraction would wrap for a string shorter
    // than tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The order matters: the recipe is tested before the suffix, so a "voice." row whose file ends in
// .mp3 is Voice and not Sound. What matches nothing is an Image and therefore needs a size.
Kind kindOf(const ManifestRow& row) {
    if (row.recipe.rfind("voice.", 0) == 0) return Kind::Voice;
    if (row.recipe == "copy") return Kind::Copy;
    if (row.recipe == "font") return Kind::Font;
    if (endsWith(row.file, ".mp3")) return Kind::Sound;
    return Kind::Image;
}
}  // namespace

// Rows are appended to what the caller passes in, and those read before a bad line stay there on
// failure.
bool loadManifest(const std::string& path, std::vector<ManifestRow>& rows, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so messages give the line's true
        // place in the file.
        ++number;
        if (line.empty() || line[0] == '#') continue;
        const auto cols = splitTabs(line);
        if (cols.size() != 5) {
            error = path + ":" + std::to_string(number) + ": expected 5 tab-separated columns";
            return false;
        }
        ManifestRow row;
        row.line = number;
        row.file = cols[0];
        row.recipe = cols[3];
        row.what = cols[4];
        // "-" means no range. "1-7" gives first = 1 and last = 7, and the file name must then hold
        // a "%d".
        if (cols[1] != "-") {
            if (std::sscanf(cols[1].c_str(), "%d-%d", &row.first, &row.last) != 2 || row.first > row.last ||
                row.file.find("%d") == std::string::npos) {
                error = path + ":" + std::to_string(number) + ": bad range '" + cols[1] + "'";
                return false;
            }
            row.ranged = true;
        }
        if (cols[2] != "-" && std::sscanf(cols[2].c_str(), "%dx%d", &row.width, &row.height) != 2) {
            error = path + ":" + std::to_string(number) + ": bad size '" + cols[2] + "'";
            return false;
        }
        if (kindOf(row) == Kind::Image && (row.width <= 0 || row.height <= 0)) {
            error = path + ":" + std::to_string(number) + ": a picture needs a size";
            return false;
        }
        rows.push_back(row);
    }
    return true;
}

// Replaces the first "%d" only: "pic%d.png" with 3 becomes "pic3.png".
std::string fillFormat(const std::string& pattern, int n) {
    const auto at = pattern.find("%d");
    if (at == std::string::npos) return pattern;
    return pattern.substr(0, at) + std::to_string(n) + pattern.substr(at + 2);
}

std::vector<Asset> expandManifest(const std::vector<ManifestRow>& rows) {
    std::vector<Asset> out;
    for (const auto& row : rows) {
        // A row without a range runs the loop once, with variant 0.
        const int first = row.ranged ? row.first : 0, last = row.ranged ? row.last : 0;
        for (int n = first; n <= last; ++n) {
            Asset a;
            a.file = row.ranged ? fillFormat(row.file, n) : row.file;
            a.variant = n;
            a.width = row.width;
            a.height = row.height;
            a.kind = kindOf(row);
            a.recipe = row.recipe;
            a.what = row.what;
            out.push_back(a);
        }
    }
    return out;
}

const char* kindName(Kind k) {
    switch (k) {
        case Kind::Image:
            return "image";
        case Kind::Sound:
            return "sound";
        case Kind::Voice:
            return "voice";
        case Kind::Copy:
            return "data";
        case Kind::Font:
            return "font";
    }
    return "?";
}

}  // namespace assetgen
