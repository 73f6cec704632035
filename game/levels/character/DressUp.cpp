#include "game/levels/character/DressUp.h"

std::unique_ptr<petal::Scene> DressUp::createScene() { return makeLevelScene<DressUp>(); }
