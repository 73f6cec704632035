#pragma once
// What the story's screen policies share: the frame buttons every level shows, and the way a
// player taps a button that pulses forever (whose pulse cannot tell whether the tap was taken).
#include <string>

#include "engine/platform/autoplay/Autoplay.h"

namespace autoplay {

using petal::Hands;
using petal::SeenNode;
using petal::Sight;

// The frame's buttons (every level shows both).
inline constexpr const char* kNextButton = "setting_next.png";
inline constexpr const char* kMenuButton = "setting_Menu.png";

// A node shown, with an area, and its middle on the canvas (not moved out of play).
bool inPlay(const SeenNode* node, const Sight& sight);
// Shown, in play, and nothing runs on it: a tap now would be taken as a press of it.
bool ready(const SeenNode* node, const Sight& sight);

// The frame's next button once the level has brought it out (it has an area), or null. It may
// still lie off the canvas, out of a finger's reach (a portrait layout on a landscape canvas).
const SeenNode* shownNextButton(const Sight& sight);
inline constexpr const char* kNextOutOfReach = "the next button to come into reach (it is shown off the screen)";

// Taps something whose own animation says nothing about the tap (the pulsing next button):
// the player taps, watches for the screen to change and, when it does not within a moment of
// looking, taps again.
class PatientTap {
public:
    // Taps when due; true if it tapped.
    bool tap(const SeenNode& node, const Sight& sight, Hands& hands);
    int taps() const { return taps_; }

private:
    static constexpr double kPatience = 1.5;  // seconds of looking before trying again
    int taps_ = 0;
    double lastTap_ = 0;
};

// "N thing" or "N things".
std::string counted(int n, const std::string& thing);

}  // namespace autoplay
