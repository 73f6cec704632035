#pragma once
// The dinner's sixteen dialogue steps: who speaks (shown only by where the bubble sits and
// whether it is mirrored), the line typed, its recorded voice and its typing time. Step 6 opens
// the food menu, step 9 is the proposal, step 15 ends the level.
#include <array>

#include "engine/base/Geometry.h"

enum class RestorentStep { Spoken, FoodMenu, Proposal, End };

// Where the bubble, its line and the continue button sit for one speaker.
struct BubblePlacement {
    bool atTable;  // at the table only the mirroring and the line move; the rest keep their places
    bool mirrored;
    petal::Vec2 bubble;
    petal::Vec2 label;
    petal::Vec2 continueAt;
};

// The line's box (kDialogueBox) stands inside the bubble's body, clear of its rim and of the
// continue button at the body's right. At the proposal the bubbles float above the girl's head
// (she stands in the middle with the boy before her), the boy's on the left, hers on the right.
inline constexpr petal::Size kDialogueBox{300, 150};
inline constexpr BubblePlacement kTableBoy{true, false, {403, 712}, {369, 735}, {567, 731}};
inline constexpr BubblePlacement kTableGirl{true, true, {403, 712}, {369, 735}, {567, 731}};
inline constexpr BubblePlacement kProposalBoy{false, false, {224, 905}, {190, 928}, {388, 924}};
inline constexpr BubblePlacement kProposalGirl{false, true, {544, 905}, {510, 928}, {708, 924}};
// The wide canvas shows the tall composition zoomed out from its foot, too low for that: there the
// bubbles stand at head height on either side of the couple, each tail towards its speaker.
inline constexpr BubblePlacement kProposalBoyWide{false, false, {-60, 760}, {-94, 783}, {104, 779}};
inline constexpr BubblePlacement kProposalGirlWide{false, true, {830, 760}, {796, 783}, {994, 779}};

// The placement a line is shown at on the running canvas.
const BubblePlacement& shownPlacement(const BubblePlacement& placement);

struct RestorentLine {
    RestorentStep kind;
    BubblePlacement placement;
    const char* text;   // UTF-8, typed byte by byte
    const char* voice;  // played as the step starts (the proposal's 7 s later)
    float duration;     // typing time in seconds
};

inline constexpr int kRestorentStepCount = 16;

const std::array<RestorentLine, kRestorentStepCount>& restorentScript();
