#pragma once
// The story's chain of levels, so that levels never include each other:
// 1 HouseClaim, 2 ChatView, 3 SpaView, 4 MakeupView, 5 DressUp, 6 cardView, 7 RestorentView,
// and after the last one (8) the level select.
#include <memory>

#include "engine/scene/Node.h"

// The scene of level 1..7; 8 gives the level select; any other number gives null.
std::unique_ptr<petal::Scene> createLevelScene(int level);
std::unique_ptr<petal::Scene> createLevelSelectScene();
