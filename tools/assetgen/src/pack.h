// Makes the asset pack: draws, synthesises, speaks and copies every manifest file that is out of date.
#pragma once
#include <string>

namespace assetgen {

// Written into the pack beside the sounds: "file<TAB>samples<TAB>rate" a line, each sound's
// decoded length, which the engine's headless sound device reads.
inline constexpr const char* kSoundLengthsFile = "sound-lengths.tsv";

struct PackOptions {
    std::string manifest;   // manifest.tsv
    std::string outDir;     // the pack
    std::string assetsSrc;  // hand-written files copied as they are
    std::string font;       // the font shipped as the game's font file
    std::string cacheDir;   // keys of what each file was made from, scratch space
    std::string exportTo;   // expanded manifest for the tests
    unsigned jobs = 0;      // 0: one per core
};

// Returns the process exit status.
int buildPack(const PackOptions& options);

}  // namespace assetgen
