#include "tests/game/layout/ScreenTour.h"

#include <algorithm>

#include "engine/scene/Sprite.h"
#include "game/app/Globals.h"
#include "game/levels/card/cardView.h"
#include "game/levels/character/DressUp.h"
#include "game/levels/character/MakeupView.h"
#include "game/levels/chat/ChatView.h"
#include "game/levels/houseclimb/HouseClaim.h"
#include "game/levels/restaurant/RestorentView.h"
#include "game/levels/spa/SpaView.h"
#include "game/screens/LevelChain.h"
#include "game/screens/MainScreen.h"
#include "game/screens/SplashScreen.h"

namespace tour {
namespace {

class Walk {
public:
    Walk(GameFixture& game, std::string screen, const std::function<void(const State&)>& visit)
        : game_(game), screen_(std::move(screen)), visit_(visit) {}

    void state(const std::string& name) { visit_({screen_, name, game_.dump()}); }

    // Where the node is on the canvas now, or an empty box when it is not drawn.
    petal::Rect boxOf(const petal::Node* node) const {
        for (const petal::NodeInfo& n : game_.dump())
            if (n.node == node) return n.box;
        return {};
    }
    bool shown(const petal::Node* node) const {
        const petal::Rect box = boxOf(node);
        for (const petal::Node* n = node; n; n = n->parent())
            if (!n->isVisible()) return false;
        return box.size.width > 0 && box.size.height > 0;
    }
    void tapOn(const petal::Node* node) {
        const petal::Rect box = boxOf(node);
        EXPECT_GT(box.size.width, 0.f) << screen_ << ": tapped a piece that is not shown";
        game_.tap(box.midX(), box.midY());
    }
    void pressOn(const petal::Node* node) {
        const petal::Rect box = boxOf(node);
        game_.press(box.midX(), box.midY());
    }
    // Steps a tenth of a second at a time until `ready` holds; false after `seconds`.
    bool waitUntil(const std::function<bool()>& ready, double seconds) {
        for (double t = 0; t < seconds; t += 0.1) {
            if (ready()) return true;
            game_.wait(0.1);
        }
        ADD_FAILURE() << screen_ << ": waited " << seconds << " s in vain";
        return false;
    }
    static bool still(const petal::Node* node) { return node->numberOfRunningActions() == 0; }

    GameFixture& game_;
    std::string screen_;
    const std::function<void(const State&)>& visit_;
};

void walkMenu(Walk& w) {
    w.game_.startLevel(MainScreen::createScene());
    w.game_.wait(0.5);
    w.state("title dropping in");
    w.game_.wait(2.5);
    w.state("settled");
    w.game_.back();
    w.game_.wait(0.3);
    w.state("exit popup");
}

void walkLevelSelect(Walk& w) {
    for (int level = 1; level <= 7; ++level) {
        whichLevel = level;
        w.game_.startLevel(createLevelSelectScene());
        w.game_.wait(0.6);
        w.state("level " + std::to_string(level));
    }
    whichLevel = 1;
}

void walkHouseClimb(Walk& w) {
    w.game_.startLevel(createLevelScene(1));
    w.game_.wait(2.5);
    auto* climb = w.game_.layer<HouseClaim>();
    w.state("opening");
    w.pressOn(climb->jumpButton);
    w.game_.wait(3.5);
    w.state("at the window");
    w.game_.release();
    w.game_.wait(3.0);
    w.tapOn(climb->gogglesPanelButton);
    w.tapOn(climb->capPanelButton);
    w.game_.wait(1.0);
    w.state("goggles and cap");
    climb->FatherCome();
    w.game_.wait(1.0);
    w.state("father at the window");
    climb->gameOverPopup->setScale(1.f);  // as a catch shows it
    w.state("game over popup");
    climb->gameOverPopup->setScale(0.f);
    climb->nextButton->setScale(1.f);  // as the win shows it
    w.state("next shown");
}

void walkChat(Walk& w) {
    w.game_.startLevel(createLevelScene(2));
    auto* chat = w.game_.layer<ChatView>();
    for (int message = 0; message < 52; ++message) {
        if (!w.waitUntil([&] { return chat->chatArrow->scale() == 1.f && Walk::still(chat->chatArrow); }, 12))
            return;
        w.game_.wait(0.1);
        w.state("message " + std::to_string(message));
        w.tapOn(chat->chatArrow);
        w.game_.wait(1.0);
    }
    w.game_.wait(1.0);
    w.state("complete");
}

void walkSpa(Walk& w) {
    w.game_.startLevel(createLevelScene(3));
    auto* spa = w.game_.layer<SpaView>();
    w.game_.wait(2.5);
    w.state("page 1");
    // The first tool held over the middle of the face.
    const auto tool = std::find_if(spa->panelTools.begin(), spa->panelTools.end(),
                                   [&](petal::Sprite* t) { return w.shown(t); });
    if (tool != spa->panelTools.end()) {
        w.pressOn(*tool);
        w.game_.wait(0.2);
        const petal::Rect face = w.boxOf(spa->girlFace);
        w.game_.move(face.midX(), face.midY());
        w.game_.wait(0.2);
        w.state("tool on the face");
        w.game_.release();
        w.game_.wait(1.5);
    }
    for (int page = 2; page <= 6; ++page) {
        if (!w.waitUntil([&] { return spa->background->numberOfRunningActions() == 0; }, 5)) return;
        w.tapOn(spa->panelNextArrow);
        w.game_.wait(1.5);
        w.state("page " + std::to_string(page));
    }
    std::fill(spa->toolDone.begin(), spa->toolDone.begin() + SpaView::kTools, true);
    spa->checkViewDone();
    w.game_.wait(3.0);
    w.state("celebration");
}

void walkMakeup(Walk& w) {
    w.game_.startLevel(createLevelScene(4));
    auto* makeup = w.game_.layer<MakeupView>();
    w.game_.wait(2.5);
    for (int page = 1; page <= MakeupView::kPageCount; ++page) {
        for (petal::Sprite* tool : makeup->panelTools)
            if (w.shown(tool)) {
                w.waitUntil([&] { return Walk::still(tool) && Walk::still(makeup->background); }, 5);
                w.tapOn(tool);
                w.game_.wait(1.0);
            }
        w.state("page " + std::to_string(page));
        if (page < MakeupView::kPageCount) {
            w.waitUntil([&] { return Walk::still(makeup->background); }, 5);
            w.tapOn(makeup->panelNextArrow);
            w.game_.wait(1.5);
        }
    }
    w.game_.wait(4.0);
    w.state("celebration");
}

void walkDressUp(Walk& w) {
    w.game_.startLevel(createLevelScene(5));
    auto* dress = w.game_.layer<DressUp>();
    w.game_.wait(2.5);
    w.state("opening");
    for (int k = 1; k <= DressUp::kToolCount; ++k) {
        // The dress tool is stepped through every outfit, the others once.
        const int taps = k == 3 ? 9 : 1;
        for (int i = 0; i < taps; ++i) {
            w.waitUntil([&] { return Walk::still(dress->dressTools[k - 1]); }, 5);
            w.tapOn(dress->dressTools[k - 1]);
            w.game_.wait(0.6);
            w.state("tool " + std::to_string(k) + " outfit " + std::to_string(dress->outfitIndex));
        }
    }
    w.game_.wait(2.0);
    w.state("celebration");
}

void walkCard(Walk& w) {
    w.game_.startLevel(createLevelScene(6));
    auto* card = w.game_.layer<cardView>();
    w.game_.wait(2.5);
    for (int page = 1; page <= cardView::kPageCount; ++page) {
        for (petal::Sprite* tool : card->cardTools)
            if (w.shown(tool)) {
                w.waitUntil([&] { return Walk::still(tool); }, 5);
                w.tapOn(tool);
                w.game_.wait(1.0);
            }
        w.state("page " + std::to_string(page));
        if (page < cardView::kPageCount) {
            w.waitUntil([&] { return Walk::still(card->panelNextArrow); }, 5);
            w.tapOn(card->panelNextArrow);
            w.game_.wait(1.0);
        }
    }
    w.game_.wait(2.0);
    w.state("celebration");
}

void walkRestaurant(Walk& w) {
    w.game_.startLevel(createLevelScene(7));
    auto* dinner = w.game_.layer<RestorentView>();
    w.game_.wait(1.5);
    w.state("opening");
    while (dinner->dialogueIndex < 16) {
        if (dinner->foodPopup->isVisible()) {
            w.state("food menu");
            w.tapOn(dinner->foodChoices[3]);
            w.game_.wait(0.3);
            w.tapOn(dinner->foodChoices[6]);
            w.game_.wait(0.5);
            w.state("two dishes picked");
            w.tapOn(dinner->confirmButton);
            w.game_.wait(0.5);
            continue;
        }
        const bool ready = w.waitUntil(
            [&] {
                return dinner->foodPopup->isVisible() ||
                       (dinner->continueButton->scale() == 1.f && Walk::still(dinner->continueButton));
            },
            20);
        if (!ready) return;
        if (dinner->foodPopup->isVisible()) continue;
        w.state("step " + std::to_string(dinner->dialogueIndex - 1));
        w.tapOn(dinner->continueButton);
        w.game_.wait(1.0);
    }
    w.game_.wait(2.0);
    w.state("complete");
}

}  // namespace

const std::vector<std::string>& screens() {
    static const std::vector<std::string> all = {"SplashScreen", "MainScreen",   "LevelScreen", "HouseClaim",
                                                 "ChatView",     "SpaView",      "MakeupView",  "DressUp",
                                                 "cardView",     "RestorentView"};
    return all;
}

void walk(GameFixture& game, const std::string& screen, const std::function<void(const State&)>& visit) {
    Walk w(game, screen, visit);
    if (screen == "SplashScreen") {
        game.startLevel(SplashScreen::createScene());
        game.wait(0.5);
        w.state("opening");
    } else if (screen == "MainScreen") {
        walkMenu(w);
    } else if (screen == "LevelScreen") {
        walkLevelSelect(w);
    } else if (screen == "HouseClaim") {
        walkHouseClimb(w);
    } else if (screen == "ChatView") {
        walkChat(w);
    } else if (screen == "SpaView") {
        walkSpa(w);
    } else if (screen == "MakeupView") {
        walkMakeup(w);
    } else if (screen == "DressUp") {
        walkDressUp(w);
    } else if (screen == "cardView") {
        walkCard(w);
    } else if (screen == "RestorentView") {
        walkRestaurant(w);
    } else {
        ADD_FAILURE() << "no walk for " << screen;
    }
}

}  // namespace tour
