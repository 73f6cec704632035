// The generator's index of the pack (build/asset_index.tsv): file, width, height, kind, what it
// shows (for a voice line, the line it speaks).
#pragma once
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct IndexRow {
    int width = 0, height = 0;
    std::string kind, what;
};
inline const std::map<std::string, IndexRow>& packIndex() {
    static const std::map<std::string, IndexRow> index = [] {
        std::map<std::string, IndexRow> rows;
        std::ifstream in(ROSELUNE_ASSET_INDEX);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::vector<std::string> cols;
            std::stringstream ss(line);
            for (std::string c; std::getline(ss, c, '\t');) cols.push_back(c);
            if (cols.size() < 5) continue;
            rows[cols[0]] = {std::stoi(cols[1]), std::stoi(cols[2]), cols[3], cols[4]};
        }
        return rows;
    }();
    return index;
}

inline std::vector<std::string> filesOfKind(const std::string& kind) {
    std::vector<std::string> out;
    for (const auto& [file, row] : packIndex())
        if (row.kind == kind) out.push_back(file);
    return out;
}

}  // namespace
