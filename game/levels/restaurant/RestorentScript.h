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

inline constexpr BubblePlacement kTableBoy{true, false, {403, 712}, {402, 746}, {567, 731}};
inline constexpr BubblePlacement kTableGirl{true, true, {403, 712}, {402, 746}, {567, 731}};
inline constexpr BubblePlacement kProposalBoy{false, false, {260, 602}, {247, 628}, {252, 482}};
inline constexpr BubblePlacement kProposalGirl{false, false, {251, 792}, {240, 815}, {249, 664}};

struct RestorentLine {
    RestorentStep kind;
    BubblePlacement placement;
    const char* text;   // UTF-8, typed byte by byte
    const char* voice;  // played as the step starts (the proposal's 7 s later)
    float duration;     // typing time in seconds
};

inline constexpr int kRestorentStepCount = 16;

const std::array<RestorentLine, kRestorentStepCount>& restorentScript();
