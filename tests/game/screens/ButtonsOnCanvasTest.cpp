// Every button of every screen lies on the canvas, in both orientations: read from the scene
// dump (boxes in canvas points), with each level's hidden next button shown as on completion.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/scene/Sprite.h"
#include "game/levels/houseclimb/HouseClaim.h"
#include "game/screens/LevelChain.h"
#include "game/screens/LevelFrame.h"
#include "game/screens/MainScreen.h"
#include "tests/game/GameFixture.h"

namespace {

const std::set<std::string>& buttonImages() {
    static const std::set<std::string> images = {
        "setting_Menu.png",    "setting_next.png",  "setting_Home.png",  "setting_Replay.png",
        "setting_Right.png",   "PanelNext.png",     "MS_play.png",       "Setting_sound_1.png",
        "Setting_MoreApp.png", "Setting_share.png", "Exit_Popup_No.png", "Exit_Popup_Yes.png",
        "HC_jumpbtn_1.png",    "HC_jumpbtn_2.png",  "HC_gogals_0.png",   "HC_cap_0.png",
        "VC_tool_1.png",       "VC_tool_2.png",     "VC_tool_3.png",     "VC_tool_4.png",
        "VC_tool_5.png"};
    return images;
}

class ButtonsOnCanvasTest : public GameFixture, public ::testing::WithParamInterface<petal::Size> {
public:
    ButtonsOnCanvasTest() { window_ = GetParam(); }

protected:
    // Checks every shown button of the running screen; returns how many there were.
    int expectButtonsOnCanvas(const std::string& screen) {
        const petal::Size canvas = engine().director().designSize();
        int seen = 0;
        for (const petal::NodeInfo& n : dump()) {
            if (!buttonImages().count(n.texture) || n.box.size.width <= 0 || n.box.size.height <= 0) continue;
            ++seen;
            EXPECT_TRUE(n.box.minX() >= -0.5f && n.box.minY() >= -0.5f &&
                        n.box.maxX() <= canvas.width + 0.5f && n.box.maxY() <= canvas.height + 0.5f)
                << screen << ": " << n.texture << " at (" << n.box.minX() << ", " << n.box.minY() << ") to ("
                << n.box.maxX() << ", " << n.box.maxY() << ") on a " << canvas.width << "x" << canvas.height
                << " canvas";
        }
        return seen;
    }
};

TEST_P(ButtonsOnCanvasTest, EveryLevelsFrameButtonsAndItsOwnLieOnTheCanvas) {
    for (int level = 1; level <= kLevelCount; ++level) {
        SCOPED_TRACE(level);
        startLevel(createLevelScene(level));
        wait(3.0);  // the chat's arrow has grown by then
        auto* frame = layer<LevelFrame>();
        ASSERT_NE(frame, nullptr);
        frame->nextButton->setScale(1.f);  // as the completion shows it
        // The house climb's game-over popup, as a catch shows it, with its menu and replay buttons.
        if (auto* climb = dynamic_cast<HouseClaim*>(frame)) climb->gameOverPopup->setScale(1.f);
        EXPECT_GE(expectButtonsOnCanvas(screenName()), level == 1 ? 8 : 2);
    }
}

TEST_P(ButtonsOnCanvasTest, TheMenuItsPopupAndTheLevelSelectKeepTheirButtonsOnTheCanvas) {
    startLevel(MainScreen::createScene());
    wait(2.5);
    EXPECT_EQ(expectButtonsOnCanvas("MainScreen"), 4);
    back();
    wait(0.2);
    EXPECT_EQ(expectButtonsOnCanvas("ExitPopup"), 6);
    startLevel(createLevelSelectScene());
    wait(0.5);
    EXPECT_EQ(expectButtonsOnCanvas("LevelScreen"), 3);
}

INSTANTIATE_TEST_SUITE_P(Orientations, ButtonsOnCanvasTest,
                         ::testing::Values(petal::Size{768, 1024}, petal::Size{1024, 768}),
                         [](const auto& c) { return c.param.width > c.param.height ? "Wide" : "Tall"; });

}  // namespace
