#include "game/levels/houseclimb/HouseClaim.h"

std::unique_ptr<petal::Scene> HouseClaim::createScene() { return makeLevelScene<HouseClaim>(); }
