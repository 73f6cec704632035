// The girl's look travels: makeup chosen in the makeup level and hair and headpiece stepped in the
// dress-up level show in the later levels (the house climb, the dinner) exactly as last seen, the
// outfit does not, and long stretches of tool taps leave no bursts behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/scene/Sprite.h"
#include "game/app/Globals.h"
#include "game/levels/character/DressUp.h"
#include "game/levels/character/GirlRig.h"
#include "game/levels/character/MakeupView.h"
#include "game/levels/houseclimb/HouseClaim.h"
#include "game/levels/restaurant/RestorentView.h"
#include "tests/game/character/CharacterLevelFixture.h"

namespace {

using petal::Sprite;

struct Look {
    std::string hair, headpiece, eyes, lips;
    int hairTag, headpieceTag;
};

Look lookOf(const GirlRig& g) {
    return {g.itemLayer1->textureFile(), g.itemLayer2->textureFile(), g.girlEyeBall->textureFile(),
            g.girlLips->textureFile(),   g.itemLayer1->tag(),         g.itemLayer2->tag()};
}

// The look the dress-up level left, with the makeup level's eyes and lips: hair 4, headpiece 2,
// eye colour 1, lip colour 2.
void expectLook(const Look& later, const Look& dressUp) {
    EXPECT_EQ(later.hair, dressUp.hair);
    EXPECT_EQ(later.headpiece, dressUp.headpiece);
    EXPECT_EQ(later.hairTag, 4);
    EXPECT_EQ(later.headpieceTag, 2);
    EXPECT_EQ(later.eyes, "MV_UseItem_4_1.png");
    EXPECT_EQ(later.lips, "MV_UseItem_8_2.png");
}

void expectOutfitOne(const GirlRig& g) {
    EXPECT_EQ(g.figureDress->textureFile(), "DV_Dress_1_1.png");
    EXPECT_EQ(g.figureNecklace->textureFile(), "DV_nackles_1_1.png");
    EXPECT_EQ(g.figureShoe1->textureFile(), "DV_Shoes_1_1.png");
    EXPECT_EQ(g.figureShoe2->textureFile(), "DV_Shoes_2_1.png");
}

class CarriedLookTest : public CharacterLevelFixture {
protected:
    void tapTool(Sprite* tool, double settle) {
        tapOn(tool);
        wait(settle);
    }
};

TEST_F(CarriedLookTest, LaterLevelsShowTheVariantsLastOnScreenAndTheFirstOutfit) {
    MakeupView* mv = startListening<MakeupView>();
    // Page 1: hair 3 and headpiece 2; page 2: eye colour 1; page 4: lip colour 2.
    for (int i = 0; i < 3; ++i) tapTool(mv->panelTools[0], 0.4);
    for (int i = 0; i < 2; ++i) tapTool(mv->panelTools[1], 0.4);
    tapTool(mv->panelNextArrow, 1.0);
    tapTool(mv->panelTools[3], 0.4);
    tapTool(mv->panelNextArrow, 1.0);
    tapTool(mv->panelNextArrow, 1.0);
    for (int i = 0; i < 2; ++i) tapTool(mv->panelTools[7], 0.4);
    ASSERT_EQ(makeupMaintain[0], 3);
    ASSERT_EQ(makeupMaintain[1], 2);

    DressUp* dv = startListening<DressUp>();
    EXPECT_EQ(lookOf(*dv).hair, "MV_UseItem_1_3.png");
    // Hair: shows 3, then 4 (the slot runs one ahead); headpiece: shows 2. The outfit changes too.
    for (int k : {1, 1, 2, 3, 4, 5, 3}) tapTool(dv->dressTools[k - 1], 0.6);
    const Look onScreen = lookOf(*dv);
    EXPECT_EQ(onScreen.hair, "MV_UseItem_1_4.png");
    EXPECT_EQ(onScreen.headpiece, "MV_UseItem_2_2.png");
    EXPECT_EQ(makeupMaintain[0], 5);
    EXPECT_EQ(makeupMaintain[1], 3);

    // Back to the level select and on to a replayed house climb.
    tapOn(dv->menuButton);
    wait(0.6 + 1.0 + 0.2);
    ASSERT_EQ(screenName(), "LevelScreen");
    EXPECT_EQ(makeupMaintain[0], 4) << "the level leaves the hair on screen";
    EXPECT_EQ(makeupMaintain[1], 2);
    tap(384, 512);
    wait(0.6);
    ASSERT_EQ(screenName(), "HouseClaim");
    const HouseClaim* hc = layer<HouseClaim>();
    expectLook(lookOf(*hc), onScreen);
    expectOutfitOne(*hc);

    // The dinner date shows the same girl.
    const RestorentView* date = startListening<RestorentView>();
    expectLook(lookOf(*date), onScreen);
    expectOutfitOne(*date);

    // Dressing up again starts from the look left, so the first tap shows it once more.
    dv = startListening<DressUp>();
    tapTool(dv->dressTools[0], 0.6);
    EXPECT_EQ(dv->itemLayer1->textureFile(), "MV_UseItem_1_4.png");
}

TEST_F(CarriedLookTest, AHundredToolTapsLeaveTheSceneNoBiggerInEitherLevel) {
    // Bursts live a second or two, so a few are about while the player taps on; once they are
    // spent the level is its built size again.
    auto tapOnAndOn = [this](petal::Node* level, auto toolOf, double gap) {
        const size_t built = level->children().size();
        size_t most = built;
        for (int tap = 1; tap <= 100; ++tap) {
            tapTool(toolOf(tap), gap);
            most = std::max(most, level->children().size());
        }
        EXPECT_LE(most, built + 8);
        wait(5.0);
        EXPECT_EQ(level->children().size(), built);
    };
    MakeupView* mv = startListening<MakeupView>();
    tapOnAndOn(
        mv, [mv](int tap) { return mv->panelTools[tap % 2]; }, 0.45);

    DressUp* dv = startListening<DressUp>();
    for (int k = 1; k <= 5; ++k) tapTool(dv->dressTools[k - 1], 0.65);  // complete: each tap bursts twice
    wait(5.0);
    tapOnAndOn(
        dv, [dv](int tap) { return dv->dressTools[tap % 5]; }, 0.65);
}

}  // namespace
