#include "game/levels/card/cardView.h"

std::unique_ptr<petal::Scene> cardView::createScene() { return makeLevelScene<cardView>(); }
