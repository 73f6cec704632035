/*
 * Builds the girl's sprite stacks for the levels that show her. Constant tables pair an image and
 * a position with the GirlRig member that receives the sprite, and one loop turns a table into
 * sprites under a given parent. The makeup and full-figure builders create their layers first,
 * then tag them, and apply the carried makeup last, because the later steps work on sprites that
 * must already exist. The spa builder creates its smaller set directly and skips tags and makeup.
 */
#include "game/levels/character/GirlRig.h"

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/app/Helpers.h"
#include "game/levels/character/CarriedMakeup.h"

using petal::Sprite;
using petal::Vec2;

namespace {

// The pointer to member lets one table fill whichever rig is passed in. The rows leave z out and
// get 0, so row order decides which layer covers which.
struct LayerSpec {
    Sprite* GirlRig::*member;
    const char* file;
    Vec2 position;
    int z = 0;
};

// Close-up of the makeup level, in drawing order.
constexpr LayerSpec kMakeupFace[] = {
    {&GirlRig::girlBody, "Girl_Body.png", {390, 248}},
    {&GirlRig::girlWhitePart, "Girl_WhitePart.png", {389, 578}},
    {&GirlRig::girlEyeBall, "Girl_EyeBall.png", {388, 578}},
    {&GirlRig::girlFace, "Girl_Face.png", {388, 601}},
    {&GirlRig::itemLayer7, "MV_UseItem_7_1.png", {388, 602}},
    {&GirlRig::itemLayer6, "MV_UseItem_6_0.png", {389, 595}},
    {&GirlRig::girlEyeBlink, "Girl_EyeBlink_04.png", {389, 592}},
    {&GirlRig::itemLayer5, "MV_UseItem_5_1.png", {396, 452}},
    {&GirlRig::girlLips, "Girl_Lips.png", {389, 401}},
    {&GirlRig::itemLayer9, "MV_UseItem_9_1.png", {393, 463}},
    {&GirlRig::itemLayer1, "MV_UseItem_1_0.png", {357, 473}},
    {&GirlRig::itemLayer2, "MV_UseItem_2_4.png", {383, 827}},
    {&GirlRig::itemLayer3, "MV_UseItem_3_5.png", {388, 476}},
};

// The head of the full figure, in headHolder's own coordinates. The eyeshadow layer draws
// above the eyelids here, unlike the close-up.
constexpr LayerSpec kFigureHead[] = {
    {&GirlRig::girlWhitePart, "Girl_WhitePart.png", {389, 578}},
    {&GirlRig::girlEyeBall, "Girl_EyeBall.png", {388, 578}},
    {&GirlRig::girlFace, "Girl_Face.png", {388, 601}},
    {&GirlRig::itemLayer6, "MV_UseItem_6_0.png", {389, 595}},
    {&GirlRig::girlEyeBlink, "Girl_EyeBlink_04.png", {389, 592}},
    {&GirlRig::itemLayer5, "MV_UseItem_5_1.png", {396, 452}},
    {&GirlRig::itemLayer7, "MV_UseItem_7_1.png", {388, 602}},
    {&GirlRig::girlLips, "Girl_Lips.png", {389, 401}},
    {&GirlRig::itemLayer9, "MV_UseItem_9_1.png", {393, 463}},
    {&GirlRig::itemLayer1, "MV_UseItem_1_0.png", {357, 473}},
    {&GirlRig::itemLayer2, "MV_UseItem_2_4.png", {383, 827}},
    {&GirlRig::itemLayer3, "MV_UseItem_3_5.png", {388, 476}},
};

// Body of the full figure; dress, necklace and shoes always start at variant 1.
constexpr LayerSpec kFigureBody[] = {
    {&GirlRig::figureShoe2, "DV_Shoes_2_1.png", {374, 102}},
    {&GirlRig::figureBody, "DV_body.png", {354, 427}},
    {&GirlRig::figureShoe1, "DV_Shoes_1_1.png", {373, 84}},
    {&GirlRig::figureDress, "DV_Dress_1_1.png", {341, 398}},
    {&GirlRig::figureHand, "DV_hand.png", {353, 427}},
    {&GirlRig::figureNecklace, "DV_nackles_1_1.png", {371, 686}},
};

// Layers whose tag carries the shown makeup variant.
constexpr Sprite* GirlRig::*kTaggedItems[] = {
    &GirlRig::itemLayer6, &GirlRig::itemLayer5, &GirlRig::itemLayer7,
    &GirlRig::girlLips,   &GirlRig::itemLayer9, &GirlRig::girlEyeBall,
    &GirlRig::itemLayer1, &GirlRig::itemLayer2, &GirlRig::itemLayer3,
};

// Items the makeup level starts without.
constexpr Sprite* GirlRig::*kHiddenInMakeup[] = {
    &GirlRig::itemLayer2, &GirlRig::itemLayer3, &GirlRig::itemLayer5,
    &GirlRig::itemLayer7, &GirlRig::girlLips,   &GirlRig::itemLayer9,
};

// Replaces whatever pointer the rig member held before. N is deduced from the table, so a new row
// needs no count changed.
template <size_t N>
void createLayers(GirlRig& rig, petal::Node* parent, const LayerSpec (&specs)[N]) {
    for (const LayerSpec& s : specs)
        rig.*s.member = createSprite(parent, s.file, s.position, static_cast<unsigned>(s.z), 1.f, 1.f);
}

// Dereferences every listed layer, so it must follow a table that creates them all, as kMakeupFace
// and kFigureHead do. The tag is the step counter and not the number in the table's file name: a
// tap in the makeup level moves a layer at tag 0 to variant 1.
void tagItemsWithVariantZero(GirlRig& rig) {
    for (auto member : kTaggedItems) (rig.*member)->setTag(0);
}

// The scale and position count only when ownHolder is true.
struct Stage {
    bool ownHolder;
    float scale;
    Vec2 position;
};

// The holders scale and turn about their centre, so they keep the size of the portrait canvas the
// figure is drawn on whatever the window's shape: with the landscape canvas' size the head would sit
// 99 points right of and below the neck.
constexpr petal::Size kFigureCanvas{768, 1024};

petal::Node* addHolder(petal::Node* parent, int z) {
    petal::Node* holder = parent->addChild(std::make_unique<petal::Layer>(), z);
    holder->setContentSize(kFigureCanvas);
    return holder;
}

Stage stageOf(FigureStage stage) {
    switch (stage) {
        case FigureStage::HouseClimb:
            return {true, 0.355f, {-27, 278}};
        case FigureStage::Restaurant:
            // The canvas centre lands at x = -850 + 384 = -466 with a half width of 0.7 * 384 =
            // 268.8, so its right edge is at -197.2.
            return {true, 0.7f, {-850, -225}};
        case FigureStage::DressUp:
            break;
    }
    return {false, 1.f, {0, 0}};
}

}  // namespace

std::string makeupItemFile(int item, int variant) { return numbered("MV_UseItem_%d_%d.png", item, variant); }

LipColours makeupLipColours() {
    LipColours c{};
    for (auto& e : c) e = petal::Color3B::black();
    const petal::Color3B used[] = {
        {255, 255, 255}, {242, 0, 75},  {235, 0, 14}, {237, 0, 124}, {255, 84, 20}, {249, 225, 29},
        {18, 237, 20},   {0, 135, 232}, {0, 0, 228},  {168, 0, 239}, {99, 0, 60},
    };
    // Fills entries 0 to 10, matching the lip tool's steps 0 to 10. The list must not outgrow the
    // array's 20 entries, or this loop would write past its end.
    for (size_t i = 0; i < std::size(used); ++i) c[i] = used[i];
    return c;
}

petal::ActionPtr headSway() {
    using namespace petal;
    // The turns are to absolute angles and the last one ends at 0, so each round starts where the
    // previous one stopped, without a jump or drift.
    return repeatForever(sequence(rotateTo(2.f, -2.f), rotateTo(1.f, 0.f), delayTime(1.f), rotateTo(2.f, 2.f),
                                  rotateTo(1.f, 0.f), delayTime(1.f)));
}

void buildMakeupFace(GirlRig& rig, petal::Node* level, Vec2& eyeBallHome, LipColours& lipColours) {
    createLayers(rig, level, kMakeupFace);
    rig.girlEyeBlink->setTag(1);
    tagItemsWithVariantZero(rig);
    for (auto member : kHiddenInMakeup) (rig.*member)->setVisible(false);
    // Read once the eyeball is placed, at (388, 578). The makeup level leans it from here by a
    // hundredth of the finger's distance, so 100 points away moves it 1 point.
    eyeBallHome = rig.girlEyeBall->position();
    lipColours = makeupLipColours();
    applyCarriedMakeup(rig);
}

SpaFaceLayers buildSpaFace(GirlRig& rig, petal::Node* level) {
    rig.girlBody = createSprite(level, "Girl_Body.png", {384, 243}, 0, 1.f, 1.f);
    rig.girlWhitePart = createSprite(level, "Girl_WhitePart.png", {390, 579}, 0, 1.f, 1.f);
    rig.girlEyeBall = createSprite(level, "Girl_EyeBall.png", {391, 579}, 0, 1.f, 1.f);
    rig.girlFace = createSprite(level, "Girl_Face.png", {387, 602}, 0, 1.f, 1.f);
    SpaFaceLayers spa;
    spa.girlEyeLash = createSprite(level, "Girl_EyeLash.png", {389, 586}, 0, 1.f, 1.f);
    rig.girlEyeBlink = createSprite(level, "Girl_EyeBlink_03.png", {389, 592}, 7, 1.f, 1.f);
    rig.girlEyeBlink->setTag(1);
    spa.hairTowel = createSprite(level, "Girl_Hair_Towel.png", {397, 767}, 9, 1.f, 1.f);
    return spa;
}

void buildFullFigure(GirlRig& rig, petal::Node* level, FigureStage stage) {
    const Stage where = stageOf(stage);
    petal::Node* parent = level;
    if (where.ownHolder) {
        rig.figureHolder = addHolder(level, 0);
        rig.figureHolder->setPosition(where.position);
        rig.figureHolder->setScale(where.scale);
        parent = rig.figureHolder;
    }
    // The body layers have z 0, so z 2 keeps the head above them although its holder is added
    // first.
    rig.headHolder = addHolder(parent, 2);
    rig.headHolder->setScale(0.23f);
    rig.headHolder->setPosition(-13, 281);
    rig.headHolder->runAction(headSway());

    createLayers(rig, parent, kFigureBody);
    createLayers(rig, rig.headHolder, kFigureHead);
    rig.girlEyeBlink->setTag(1);
    tagItemsWithVariantZero(rig);
    applyCarriedMakeup(rig);
}
