#pragma once
#include <memory>

#include "game/screens/LevelFrame.h"

// Level 6: the card maker. For now the level frame alone: menu button, hidden next button, back key.
class cardView : public LevelFrame {
public:
    static std::unique_ptr<petal::Scene> createScene();

protected:
    int levelNumber() const override { return 6; }
};
