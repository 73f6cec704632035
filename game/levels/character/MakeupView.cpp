#include "game/levels/character/MakeupView.h"

std::unique_ptr<petal::Scene> MakeupView::createScene() { return makeLevelScene<MakeupView>(); }
