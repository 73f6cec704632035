#pragma once
#include <memory>

#include "game/screens/LevelFrame.h"

// Level 1: the house climb. For now the level frame alone: menu button, hidden next button, back key.
class HouseClaim : public LevelFrame {
public:
    static std::unique_ptr<petal::Scene> createScene();

protected:
    int levelNumber() const override { return 1; }
    // Its adverts come with the replay of its game-over popup, not with the next button.
    bool nextCallsAdverts() const override { return false; }
};
