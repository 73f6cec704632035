/*
 * Turns a level number into a newly created scene, so that a level can start its successor without
 * including its header.
 */
#include "game/screens/LevelChain.h"

#include "game/levels/card/cardView.h"
#include "game/levels/character/DressUp.h"
#include "game/levels/character/MakeupView.h"
#include "game/levels/chat/ChatView.h"
#include "game/levels/houseclimb/HouseClaim.h"
#include "game/levels/restaurant/RestorentView.h"
#include "game/levels/spa/SpaView.h"
#include "game/screens/LevelScreen.h"

std::unique_ptr<petal::Scene> createLevelScene(int level) {
    switch (level) {
        case 1:
            return HouseClaim::createScene();
        case 2:
            return ChatView::createScene();
        case 3:
            return SpaView::createScene();
        case 4:
            return MakeupView::createScene();
        case 5:
            return DressUp::createScene();
        case 6:
            return cardView::createScene();
        case 7:
            return RestorentView::createScene();
        // Level 7 asks for its own number plus one like the others, so 8 closes the story with the
        // level select.
        case 8:
            return createLevelSelectScene();
        default:
            // Callers must test for null; LevelFrame::goToNextLevel then stays in the current
            // scene.
            return nullptr;
    }
}

std::unique_ptr<petal::Scene> createLevelSelectScene() { return LevelScreen::createScene(); }
