#pragma once
// The headless sound device: silent, like the null one, but it knows how long each sound plays
// (decoded by libmpg123, gaplessly, as the desktop decoder plays it), so speech lowers the music
// on the virtual clock for as long as the line would be heard. Without libmpg123 in the build
// it cannot tell, and speech is as short as a frame.
#include <string>
#include <unordered_map>

#include "engine/audio/Audio.h"

namespace petal {

class SilentTimedAudio : public NullAudioBackend {
public:
    double soundSeconds(const std::string& path) override;

private:
    std::unordered_map<std::string, double> seconds_;  // by path; -1: undecodable
};

}  // namespace petal
