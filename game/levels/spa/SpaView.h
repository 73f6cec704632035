#pragma once
#include <memory>

#include "game/screens/LevelFrame.h"

// Level 3: the spa. For now the level frame alone: menu button, hidden next button, back key.
class SpaView : public LevelFrame {
public:
    static std::unique_ptr<petal::Scene> createScene();

protected:
    int levelNumber() const override { return 3; }
    FrameStyle frameStyle() const override { return FrameStyle::Spa; }
};
