#include "game/screens/LevelChain.h"

#include "game/levels/card/cardView.h"
#include "game/levels/character/DressUp.h"
#include "game/levels/character/MakeupView.h"
#include "game/levels/chat/ChatView.h"
#include "game/levels/houseclimb/HouseClaim.h"
#include "game/levels/restaurant/RestorentView.h"
#include "game/levels/spa/SpaView.h"
#include "game/screens/LevelScreen.h"

const std::array<LevelEntry, kLevelCount>& levelTable() {
    static const std::array<LevelEntry, kLevelCount> table = {{
        {1, "HouseClaim", &HouseClaim::createScene},
        {2, "ChatView", &ChatView::createScene},
        {3, "SpaView", &SpaView::createScene},
        {4, "MakeupView", &MakeupView::createScene},
        {5, "DressUp", &DressUp::createScene},
        {6, "cardView", &cardView::createScene},
        {7, "RestorentView", &RestorentView::createScene},
    }};
    return table;
}

int levelNumberOf(std::string_view screen) {
    for (const LevelEntry& level : levelTable())
        if (screen == level.screen) return level.number;
    return 0;
}

std::unique_ptr<petal::Scene> createLevelScene(int level) {
    if (level == kLevelCount + 1) return createLevelSelectScene();
    if (level < 1 || level > kLevelCount) return nullptr;
    return levelTable()[level - 1].createScene();
}

std::unique_ptr<petal::Scene> createLevelSelectScene() { return LevelScreen::createScene(); }
