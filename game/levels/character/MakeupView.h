#pragma once
#include <memory>

#include "game/screens/LevelFrame.h"

// Level 4: the makeup level. For now the level frame alone: menu button, hidden next button, back key.
class MakeupView : public LevelFrame {
public:
    static std::unique_ptr<petal::Scene> createScene();

protected:
    int levelNumber() const override { return 4; }
    FrameStyle frameStyle() const override { return FrameStyle::Spa; }
};
