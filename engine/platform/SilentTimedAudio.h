#pragma once
// The headless sound device: silent, like the null one, but it knows how long each sound plays,
// so speech lowers the music on the virtual clock for as long as the line would be heard. The
// length comes from the pack's list beside the sound (kSoundLengthsFile: "file<TAB>samples<TAB>
// rate" a line, as the desktop decoder plays it), else from decoding the file with libmpg123
// where the build has it (the browser's has not); a sound it cannot time is as short as a frame.
#include <string>
#include <unordered_map>

#include "engine/audio/Audio.h"

namespace petal {

inline constexpr const char* kSoundLengthsFile = "sound-lengths.tsv";

class SilentTimedAudio : public NullAudioBackend {
public:
    double soundSeconds(const std::string& path) override;

private:
    double listedSeconds(const std::string& path);     // -1: not in its directory's list
    std::unordered_map<std::string, double> seconds_;  // by path; -1: cannot be timed
    std::unordered_map<std::string, std::unordered_map<std::string, double>> lengths_;  // by directory
};

}  // namespace petal
