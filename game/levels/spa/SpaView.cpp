#include "game/levels/spa/SpaView.h"

std::unique_ptr<petal::Scene> SpaView::createScene() { return makeLevelScene<SpaView>(); }
