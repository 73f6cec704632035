#pragma once
// The story's levels, in the one table that the level chain, the level select and the story's
// player read, so that levels never include each other and the count is written once.
#include <array>
#include <memory>
#include <string_view>

#include "engine/scene/Node.h"

struct LevelEntry {
    int number;          // 1..kLevelCount, its place in the chain
    const char* screen;  // the screen's class name, as the journal and the story's player see it
    std::unique_ptr<petal::Scene> (*createScene)();
};

inline constexpr int kLevelCount = 7;

// 1 HouseClaim, 2 ChatView, 3 SpaView, 4 MakeupView, 5 DressUp, 6 cardView, 7 RestorentView.
const std::array<LevelEntry, kLevelCount>& levelTable();

// The number of the level whose screen this is; 0 for a screen that is not a level.
int levelNumberOf(std::string_view screen);

// The scene of level 1..kLevelCount; the one after the last gives the level select; any other
// number gives null.
std::unique_ptr<petal::Scene> createLevelScene(int level);
std::unique_ptr<petal::Scene> createLevelSelectScene();
