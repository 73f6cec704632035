// The girl rig: the layers each form starts with, the carried makeup, and where the figure hangs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/app/Globals.h"
#include "game/levels/character/GirlRig.h"
#include "game/levels/houseclimb/HouseClaim.h"
#include "tests/game/GameFixture.h"

using petal::Sprite;

namespace {

// Each value selects one builder call in build(): the two faces have a builder of their own, while
// the three figures share buildFullFigure and differ in the FigureStage they pass.
enum class Form { SpaFace, MakeupFace, DressUpFigure, HouseClimbFigure, RestaurantFigure };

// Labels the trace of the looping tests, so a failure tells which form was on stage. The empty
// string after the switch is reached just for a value outside the enum.
const char* formName(Form f) {
    switch (f) {
        case Form::SpaFace:
            return "SpaFace";
        case Form::MakeupFace:
            return "MakeupFace";
        case Form::DressUpFigure:
            return "DressUpFigure";
        case Form::HouseClimbFigure:
            return "HouseClimbFigure";
        case Form::RestaurantFigure:
            return "RestaurantFigure";
    }
    return "";
}

// A bare layer that shows the girl the way a level does.
struct GirlStage : petal::Layer, GirlRig {
    // Handed to buildMakeupFace together with lipColours, and read back by the makeup face test.
    // The other forms leave both as they were constructed.
    petal::Vec2 eyeBallHome;
    LipColours lipColours{};
};

// One textured node of the dump. The flag is the effective visibility: a sprite that is itself
// visible but sits under a hidden parent counts as hidden.
struct Shown {
    std::string texture;
    bool visible;
};

}  // namespace

class GirlRigTest : public GameFixture {
protected:
    // Puts a fresh GirlStage into a new scene, builds the form on it and then starts the scene as
    // a level. The stage is passed twice because it plays two parts: the rig whose pointers get
    // filled in, and the node the sprites hang from.
    GirlStage* build(Form form) {
        auto scene = petal::Scene::create();
        // The scene takes ownership through the unique_ptr, and stage_ keeps just a borrowed
        // pointer to the same object.
        stage_ = scene->addChild(std::make_unique<GirlStage>());
        switch (form) {
            case Form::SpaFace:
                spa_ = buildSpaFace(*stage_, stage_);
                break;
            case Form::MakeupFace:
                buildMakeupFace(*stage_, stage_, stage_->eyeBallHome, stage_->lipColours);
                break;
            case Form::DressUpFigure:
                buildFullFigure(*stage_, stage_, FigureStage::DressUp);
                break;
            case Form::HouseClimbFigure:
                buildFullFigure(*stage_, stage_, FigureStage::HouseClimb);
                break;
            case Form::RestaurantFigure:
                buildFullFigure(*stage_, stage_, FigureStage::Restaurant);
                break;
        }
        // Ownership of the scene moves on here, after the form is complete. The returned pointer
        // is good while that scene lives, so a test must fetch it again after another TearDown and
        // SetUp.
        startLevel(std::move(scene));
        return stage_;
    }

    // Every sprite of the girl in drawing order, with whether the player can see it.
    std::vector<Shown> shown() const {
        std::vector<Shown> out;
        // Nodes without a texture, such as the holders, are left out, so the lists compared in the
        // tests hold images alone.
        for (const petal::NodeInfo& n : dump())
            if (!n.texture.empty()) out.push_back({n.texture, n.visible && parentsVisible(n.node)});
        return out;
    }
    std::vector<std::string> visibleTextures() const {
        std::vector<std::string> out;
        for (const Shown& s : shown())
            if (s.visible) out.push_back(s.texture);
        return out;
    }
    // Starts at the node itself and climbs to the root, stopping at the first hidden one. A null
    // node counts as visible, which is what ends the climb.
    static bool parentsVisible(const petal::Node* n) {
        for (; n; n = n->parent())
            if (!n->isVisible()) return false;
        return true;
    }

    GirlStage* stage_ = nullptr;
    // Filled by the SpaFace build alone; after another form it still holds whatever was there
    // before.
    SpaFaceLayers spa_;
};

// Listed back to front, and compared in that order: one shoe image is drawn behind the body and
// the other in front of it. Unlike the makeup face, the figure shows the lips and items 2, 3, 5, 7
// and 9 even when nothing has been chosen.
const std::vector<std::string> kFigureDefault = {
    "DV_Shoes_2_1.png", "DV_body.png", "DV_Shoes_1_1.png", "DV_Dress_1_1.png", "DV_hand.png",
    "DV_nackles_1_1.png",
    // the head, in its holder above the body
    "Girl_WhitePart.png", "Girl_EyeBall.png", "Girl_Face.png", "MV_UseItem_6_0.png", "Girl_EyeBlink_04.png",
    "MV_UseItem_5_1.png", "MV_UseItem_7_1.png", "Girl_Lips.png", "MV_UseItem_9_1.png", "MV_UseItem_1_0.png",
    "MV_UseItem_2_4.png", "MV_UseItem_3_5.png"};

TEST_F(GirlRigTest, FreshProcessShowsTheDefaultLookInEachForm) {
    struct Case {
        Form form;
        std::vector<std::string> visible;
    };
    // The makeup face builds more sprites than are listed here. The lips and items 2, 3, 5, 7 and
    // 9 exist but start hidden, so visibleTextures() drops them.
    const std::vector<Case> cases = {
        {Form::SpaFace,
         {"Girl_Body.png", "Girl_WhitePart.png", "Girl_EyeBall.png", "Girl_Face.png", "Girl_EyeLash.png",
          "Girl_EyeBlink_03.png", "Girl_Hair_Towel.png"}},
        {Form::MakeupFace,
         {"Girl_Body.png", "Girl_WhitePart.png", "Girl_EyeBall.png", "Girl_Face.png", "MV_UseItem_6_0.png",
          "Girl_EyeBlink_04.png", "MV_UseItem_1_0.png"}},
        {Form::DressUpFigure, kFigureDefault},
        {Form::HouseClimbFigure, kFigureDefault},
        {Form::RestaurantFigure, kFigureDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(formName(c.form));
        // Closes the fixture the framework opened and opens another, so each form starts from a
        // fresh state. The calls must stay in this order and in pairs, because the framework runs
        // its own TearDown after the last round.
        TearDown();
        SetUp();
        GirlStage* girl = build(c.form);
        EXPECT_EQ(visibleTextures(), c.visible);
        EXPECT_EQ(girl->girlEyeBlink->tag(), 1);
        if (c.form == Form::SpaFace) {
            // The spa does not read the carried makeup and has no item layers.
            EXPECT_EQ(girl->itemLayer1, nullptr);
            EXPECT_EQ(spa_.hairTowel->zOrder(), 9);
            EXPECT_EQ(girl->girlEyeBlink->zOrder(), 7);
            // Skips the tag loop below, which would dereference item layers the spa leaves null.
            continue;
        }
        // Tag 0 means nothing was carried, whatever number the picture has: item 2 shows
        // MV_UseItem_2_4.png by default and still has tag 0.
        for (Sprite* item :
             {girl->itemLayer1, girl->itemLayer2, girl->itemLayer3, girl->itemLayer5, girl->itemLayer6,
              girl->itemLayer7, girl->itemLayer9, girl->girlEyeBall, girl->girlLips})
            EXPECT_EQ(item->tag(), 0) << item->textureFile();
    }
}

TEST_F(GirlRigTest, MakeupFaceDrawsEveryLayerInItsOrderAndKeepsTheEyeHomeAndLipColours) {
    GirlStage* girl = build(Form::MakeupFace);
    std::vector<std::string> all;
    for (const Shown& s : shown()) all.push_back(s.texture);
    // Hidden sprites are included here, so this pins the whole stack of thirteen images. Item 7
    // lies directly above the face and under item 6, whereas in the full figure it comes after
    // item 5.
    EXPECT_EQ(all, (std::vector<std::string>{"Girl_Body.png", "Girl_WhitePart.png", "Girl_EyeBall.png",
                                             "Girl_Face.png", "MV_UseItem_7_1.png", "MV_UseItem_6_0.png",
                                             "Girl_EyeBlink_04.png", "MV_UseItem_5_1.png", "Girl_Lips.png",
                                             "MV_UseItem_9_1.png", "MV_UseItem_1_0.png", "MV_UseItem_2_4.png",
                                             "MV_UseItem_3_5.png"}));
    EXPECT_EQ(girl->eyeBallHome, (petal::Vec2{388, 578}));
    EXPECT_EQ(girl->lipColours[1], (petal::Color3B{242, 0, 75}));
    EXPECT_EQ(girl->lipColours[10], (petal::Color3B{99, 0, 60}));
    // The colours for variants 1 to 10 sit at the index of the same number; the entry after them
    // stays black.
    EXPECT_EQ(girl->lipColours[11], petal::Color3B::black());
}

TEST_F(GirlRigTest, CarriedSlotsRestoreAsTheSlotTableSays) {
    struct Case {
        int slot, value;
        // A pointer to member lets a row name its layer before any rig exists. It is applied to
        // the newly built girl further down.
        Sprite* GirlRig::*layer;
        std::string texture;  // what the layer shows afterwards
        int tag;
    };
    // A slot holds the variant of the item numbered one higher, so slot 2 with value 10 gives
    // MV_UseItem_3_10.png. Slots 3 and 7 have no item layer of their own: they change the eyeball
    // and the lips. An eye value of 0 keeps the plain Girl_EyeBall.png.
    const std::vector<Case> cases = {
        {0, 5, &GirlRig::itemLayer1, "MV_UseItem_1_5.png", 5},
        {1, 3, &GirlRig::itemLayer2, "MV_UseItem_2_3.png", 3},
        {2, 10, &GirlRig::itemLayer3, "MV_UseItem_3_10.png", 10},
        {3, 0, &GirlRig::girlEyeBall, "Girl_EyeBall.png", 0},
        {3, 7, &GirlRig::girlEyeBall, "MV_UseItem_4_7.png", 7},
        {4, 2, &GirlRig::itemLayer5, "MV_UseItem_5_2.png", 2},
        {5, 4, &GirlRig::itemLayer6, "MV_UseItem_6_4.png", 4},
        {6, 9, &GirlRig::itemLayer7, "MV_UseItem_7_9.png", 9},
        {7, 4, &GirlRig::girlLips, "MV_UseItem_8_4.png", 4},
        {8, 1, &GirlRig::itemLayer9, "MV_UseItem_9_1.png", 1},
    };
    // The face and the full figure have separate builders, so the ten rows run against both,
    // twenty rounds in total.
    for (Form form : {Form::MakeupFace, Form::HouseClimbFigure}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(formName(form)) + " slot " + std::to_string(c.slot) + " = " +
                         std::to_string(c.value));
            TearDown();
            SetUp();
            // Must come after SetUp and before build, since the slots are read while the rig is
            // being built.
            makeupMaintain[c.slot] = c.value;
            GirlStage* girl = build(form);
            Sprite* layer = girl->*c.layer;
            EXPECT_EQ(layer->textureFile(), c.texture);
            EXPECT_EQ(layer->tag(), c.tag);
            EXPECT_TRUE(layer->isVisible());  // a chosen item always shows; the eyes always do
            EXPECT_EQ(layer->color(), petal::Color3B::white());  // carried lips come untinted
            // The chosen image is what the player sees, sized as that image.
            if (c.value != 0) {
                EXPECT_GT(layer->contentSize().width, 0.f) << "missing asset " << c.texture;
            }
        }
    }
}

TEST_F(GirlRigTest, SlotsBeyondEightAreNeverRead) {
    // Slots 0 to 8 stay untouched, so a read past them would show up as a difference from the
    // default look.
    for (int s = 9; s < 20; ++s) makeupMaintain[s] = 3;
    build(Form::HouseClimbFigure);
    EXPECT_EQ(visibleTextures(), kFigureDefault);
}

TEST_F(GirlRigTest, HeadSitsInItsHolderAtTwentyThreePercentAndSwaysOnAnEightSecondCycle) {
    GirlStage* girl = build(Form::HouseClimbFigure);
    petal::Node* head = girl->headHolder;
    EXPECT_EQ(head->parent(), girl->figureHolder);
    EXPECT_FLOAT_EQ(head->scaleX(), 0.23f);
    EXPECT_FLOAT_EQ(head->scaleY(), 0.23f);
    EXPECT_EQ(head->position(), (petal::Vec2{-13, 281}));
    EXPECT_EQ(head->zOrder(), 2);
    // Sharing one parent is what makes the face, the eyes and the makeup turn together when the
    // holder rotates. The body hangs beside the head in the figure holder and so does not sway
    // with it.
    for (Sprite* s : {girl->girlWhitePart, girl->girlEyeBall, girl->girlFace, girl->itemLayer6,
                      girl->girlEyeBlink, girl->itemLayer5, girl->itemLayer7, girl->girlLips,
                      girl->itemLayer9, girl->itemLayer1, girl->itemLayer2, girl->itemLayer3})
        EXPECT_EQ(s->parent(), head) << s->textureFile();
    EXPECT_EQ(girl->figureBody->parent(), girl->figureHolder);

    // (time, rotation): left 2 s, back 1 s, rest 1 s, right 2 s, back 1 s, rest 1 s, again.
    const std::vector<std::pair<double, float>> sway = {{1.0, -1.f},  {2.0, -2.f}, {3.0, 0.f}, {4.0, 0.f},
                                                        {5.0, 1.f},   {6.0, 2.f},  {7.0, 0.f}, {8.0, 0.f},
                                                        {10.0, -2.f}, {14.0, 2.f}};
    double now = 0;
    for (auto [t, degrees] : sway) {
        // The table holds absolute times but wait() advances by a span, so the time already spent
        // is subtracted: from 8 to 10 it waits 2 s.
        wait(t - now);
        now = t;
        EXPECT_NEAR(head->rotation(), degrees, 0.05f) << "at " << t << " s";
    }
}

TEST_F(GirlRigTest, FiguresHangInTheirHolderAtTheirScaleAndPlace) {
    struct Case {
        Form form;
        float scale;
        petal::Vec2 position;
    };
    for (const Case& c : {Case{Form::HouseClimbFigure, 0.355f, {-27, 278}},
                          Case{Form::RestaurantFigure, 0.7f, {-850, -225}}}) {
        SCOPED_TRACE(formName(c.form));
        TearDown();
        SetUp();
        GirlStage* girl = build(c.form);
        petal::Node* holder = girl->figureHolder;
        // Ends the test here on a null holder, since the lines below dereference it.
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->parent(), girl);
        EXPECT_EQ(holder->zOrder(), 0);
        EXPECT_FLOAT_EQ(holder->scaleX(), c.scale);
        EXPECT_FLOAT_EQ(holder->scaleY(), c.scale);
        EXPECT_EQ(holder->position(), c.position);
        EXPECT_EQ(girl->headHolder->parent(), holder);
    }
    // Without a holder the dress-up figure stands on the level layer itself.
    TearDown();
    SetUp();
    GirlStage* girl = build(Form::DressUpFigure);
    // The null pointer is how a caller can tell that this figure has no holder; the head and the
    // dress then have the layer itself as parent.
    EXPECT_EQ(girl->figureHolder, nullptr);
    EXPECT_EQ(girl->headHolder->parent(), girl);
    EXPECT_EQ(girl->figureDress->parent(), girl);
}

TEST_F(GirlRigTest, RestaurantFigureWaitsOffScreenAndHouseClimbGirlStandsAtTheWindow) {
    build(Form::RestaurantFigure);
    // Hidden sprites are checked as well. A right edge below 0 puts the whole image to the left of
    // the screen, not just its centre.
    for (const petal::NodeInfo& n : dump()) {
        if (!n.texture.empty()) {
            EXPECT_LT(n.box.maxX(), 0.f) << n.texture << " is on screen";
        }
    }

    TearDown();
    SetUp();
    // Starts the real level instead of the bare stage, because the grille belongs to the level and
    // not to the rig.
    startLevel(HouseClaim::createScene());
    HouseClaim* level = layer<HouseClaim>();
    ASSERT_NE(level, nullptr);
    const auto girl = findTexture("DV_body.png");
    const auto grille = findTexture("HC_griled.png");
    // Both lookups may come back empty, and they are dereferenced next.
    ASSERT_TRUE(girl && grille);
    // Her body shows through the window the grille covers.
    EXPECT_TRUE(girl->box.intersects(grille->box));
    EXPECT_EQ(level->figureHolder->parent(), level);
}
