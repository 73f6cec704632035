#include "game/levels/restaurant/RestorentView.h"

std::unique_ptr<petal::Scene> RestorentView::createScene() { return makeLevelScene<RestorentView>(); }
