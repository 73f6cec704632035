#pragma once
// The player of the whole story: the main menu's play button, the level select, levels 1 to 7
// through their next buttons, and the level select again after the dinner, which ends it.
#include <memory>

#include "engine/autoplay/Autoplay.h"

std::unique_ptr<petal::Autoplayer> makeStoryPlayer();
