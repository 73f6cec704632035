// The manifest: every file of the pack, its size in points and what it shows.
#pragma once
#include <string>
#include <vector>

namespace assetgen {

enum class Kind { Image, Sound, Voice, Copy, Font };

// One row of manifest.tsv; a file name with "%d" stands for every number in [first, last].
struct ManifestRow {
    std::string file;
    int first = 0, last = 0;
    bool ranged = false;
    int width = 0, height = 0;
    std::string recipe;
    std::string what;
    int line = 0;
};

// One file of the pack.
struct Asset {
    std::string file;
    int variant = 0;
    int width = 0, height = 0;
    Kind kind = Kind::Image;
    std::string recipe;
    std::string what;
    int density =
        1;  // pixels a point: a picture's denser copies lie beside it (engine/render/TextureDensity.h)
};

// Reads the tab-separated manifest; on failure returns false with a message naming the line.
bool loadManifest(const std::string& path, std::vector<ManifestRow>& rows, std::string& error);
std::string fillFormat(const std::string& pattern, int n);
std::vector<Asset> expandManifest(const std::vector<ManifestRow>& rows);
const char* kindName(Kind k);

}  // namespace assetgen
