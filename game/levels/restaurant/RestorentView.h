#pragma once
#include <memory>

#include "game/screens/LevelFrame.h"

// Level 7: the restaurant date. For now the level frame alone: menu button, hidden next button, back key.
class RestorentView : public LevelFrame {
public:
    static std::unique_ptr<petal::Scene> createScene();

protected:
    int levelNumber() const override { return 7; }
};
