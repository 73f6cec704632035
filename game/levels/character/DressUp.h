#pragma once
#include <memory>

#include "game/screens/LevelFrame.h"

// Level 5: the dress-up level. For now the level frame alone: menu button, hidden next button, back key.
class DressUp : public LevelFrame {
public:
    static std::unique_ptr<petal::Scene> createScene();

protected:
    int levelNumber() const override { return 5; }
};
