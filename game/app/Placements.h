#pragma once
// Places that the asset review sheets show as well as the game, in points of the parent's space:
// the screens and the sheets both read them from here, so a sheet shows what the game does.
#include "engine/base/Geometry.h"

namespace placements {

// The quit popup's buttons, in the popup.
constexpr petal::Vec2 kExitNoButton{94, 53};
constexpr petal::Vec2 kExitYesButton{321, 53};

// The house climb's game-over popup buttons, in the popup.
constexpr petal::Vec2 kGameOverMenuButton{192.5f, 131.5f};
constexpr petal::Vec2 kGameOverReplayButton{343.5f, 131.5f};

// The level number on the level select's frame, in the frame.
constexpr petal::Vec2 kLevelNumber{400, 208};

// Dishes inside the restaurant's menu card, two rows of four, dish 1 first.
constexpr int kDishCount = 8;
constexpr petal::Vec2 kDishSlots[kDishCount] = {
    {136.5f, 358}, {268.5f, 355}, {444.5f, 358}, {571.5f, 353},
    {136.5f, 168}, {268.5f, 165}, {444.5f, 168}, {571.5f, 163},
};

// The house climb on the wide canvas: its layer zoomed out by kHouseWideZoom about x
// kHouseWideMiddle, with y kHouseWideFoot on the canvas' foot, shows the tall composition whole
// (the progress bar above the window down to the boy at the door); its wide background is
// drawn for just what that shows, and shown kHouseWideZoom times smaller than drawn.
inline constexpr float kHouseWideZoom = 0.7f;
inline constexpr float kHouseWideFoot = -70.f;
inline constexpr float kHouseWideMiddle = 384.f;

}  // namespace placements
