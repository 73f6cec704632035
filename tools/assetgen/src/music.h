// The background music: a gentle twelve-bar tune written as MIDI and played by a General MIDI
// soundfont. The file holds three passes' worth; the loop is the middle pass, cut out so its
// start already carries the tails of the pass before it.
#pragma once
#include <string>

namespace assetgen {

constexpr double kMusicBeatsPerMinute = 90;
constexpr int kMusicBarsPerPass = 12;
constexpr int kMusicBeatsPerBar = 4;
// 12 bars of 4 beats at 90 beats a minute: 32 s a pass.
constexpr double kMusicPassSeconds = kMusicBarsPerPass * kMusicBeatsPerBar * 60.0 / kMusicBeatsPerMinute;

// The whole performance: a pass before the loop, the loop, and a bar after it.
std::string musicMidi();

}  // namespace assetgen
