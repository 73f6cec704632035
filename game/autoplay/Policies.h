#pragma once
// One policy per screen of the story, each in its own file; StoryPlayer.cpp holds the table
// that says which screen each one plays.
#include <memory>

#include "engine/platform/autoplay/Autoplay.h"

namespace autoplay {

// The main menu: the play button (and the no button, should the quit popup be open).
std::unique_ptr<petal::ScreenPolicy> makeMainMenuPolicy();
// The level select: pages to `level` with the arrows, then taps its picture.
std::unique_ptr<petal::ScreenPolicy> makeLevelSelectPolicy(int level);
// Level 1: climbs while the father is inside, lets go when his warning sign rises.
std::unique_ptr<petal::ScreenPolicy> makeHouseClimbPolicy();
// Level 2: taps the arrow under each message once it has grown.
std::unique_ptr<petal::ScreenPolicy> makeChatPolicy();
// Level 4: uses each of the eight makeup tools once, paging the panel past its lock.
std::unique_ptr<petal::ScreenPolicy> makeMakeupPolicy();
// Level 5: taps each of the five dress-up tools once, trying again when a tap is not taken.
std::unique_ptr<petal::ScreenPolicy> makeDressUpPolicy();
// Level 6: uses each of the five card tools once, paging the panel to find them.
std::unique_ptr<petal::ScreenPolicy> makeCardPolicy();
// Level 7: taps continue under every line, orders two dishes from the menu card, sees the
// proposal through.
std::unique_ptr<petal::ScreenPolicy> makeRestaurantPolicy();
// A level the player cannot play yet (its scene is only the level frame): it taps the next
// button if the level shows it, and otherwise leaves by the menu button, so that the level
// select starts the following level. The spa uses it until its own policy comes with its scene.
std::unique_ptr<petal::ScreenPolicy> makeUnplayableLevelPolicy();

}  // namespace autoplay
