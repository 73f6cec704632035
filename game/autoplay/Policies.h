#pragma once
// One policy per screen of the story, each in its own file; StoryPlayer.cpp holds the table
// that says which screen each one plays.
#include <memory>

#include "engine/autoplay/Autoplay.h"

namespace autoplay {

// The main menu: the play button (and the no button, should the quit popup be open).
std::unique_ptr<petal::ScreenPolicy> makeMainMenuPolicy();
// The level select: pages to `level` with the arrows, then taps its picture.
std::unique_ptr<petal::ScreenPolicy> makeLevelSelectPolicy(int level);
// Level 1: climbs while the father is inside, lets go when his warning sign rises.
std::unique_ptr<petal::ScreenPolicy> makeHouseClimbPolicy();
// Level 2: taps the arrow under each message once it has grown.
std::unique_ptr<petal::ScreenPolicy> makeChatPolicy();
// Level 3: uses each of the 17 spa tools until the level takes it as done, page by page.
std::unique_ptr<petal::ScreenPolicy> makeSpaPolicy();
// Level 4: uses each of the eight makeup tools once, paging the panel past its lock.
std::unique_ptr<petal::ScreenPolicy> makeMakeupPolicy();
// Level 5: taps each of the five dress-up tools once, trying again when a tap is not taken.
std::unique_ptr<petal::ScreenPolicy> makeDressUpPolicy();
// Level 6: uses each of the five card tools once, paging the panel to find them.
std::unique_ptr<petal::ScreenPolicy> makeCardPolicy();
// Level 7: taps continue under every line, orders two dishes from the menu card, sees the
// proposal through.
std::unique_ptr<petal::ScreenPolicy> makeRestaurantPolicy();

}  // namespace autoplay
