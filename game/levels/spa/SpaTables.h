#pragma once
// The spa's fixed points and panel tables, in design points (layer coordinates).
#include <array>

#include "engine/base/Geometry.h"
#include "game/levels/spa/SpaView.h"

namespace spa {

using petal::Vec2;

// Face points on which every tool's progress is measured; drop i hangs at checkpoint i.
constexpr std::array<Vec2, SpaView::kCheckpoints> kCheckpointAt{{
    {312, 692}, {378, 733}, {372, 681}, {448, 684}, {412, 721}, {401, 583}, {370, 531}, {373, 493},
    {422, 486}, {489, 493}, {551, 505}, {527, 459}, {498, 366}, {390, 353}, {310, 380}, {327, 455},
    {311, 509}, {262, 511}, {222, 541}, {233, 477}, {288, 492}, {239, 488}, {485, 468},
}};

constexpr std::array<Vec2, SpaView::kHairs> kHairAt{{
    {249, 658}, {256, 660}, {271, 660}, {283, 656}, {294, 656}, {303, 654}, {314, 652},
    {320, 651}, {324, 650}, {335, 648}, {434, 649}, {449, 651}, {464, 651}, {476, 655},
    {491, 659}, {507, 659}, {519, 659}, {525, 657}, {529, 654}, {535, 652},
}};

constexpr std::array<Vec2, SpaView::kPimples> kPimpleAt{{
    {349, 717},
    {444, 682},
    {247, 520},
    {289, 475},
    {459, 501},
    {519, 419},
    {320, 352},
}};

// Holes of the shower head, in the cursor image's own coordinates ("Spa_Shower_Use.png").
constexpr std::array<Vec2, SpaView::kNozzles> kNozzleAt{{
    {9, 94},
    {8, 100},
    {13, 102},
    {20, 101},
    {27, 98},
    {34, 93},
    {40, 86},
    {41, 80},
    {37, 77},
    {28, 76},
    {21, 80},
    {18, 84},
    {11, 90},
    {16, 92},
    {25, 88},
    {28, 83},
    {20, 86},
}};

struct PanelItem {
    const char* image;
    Vec2 offset;  // above the bottom panel's foot
    int page;
};

constexpr std::array<PanelItem, SpaView::kTools> kToolSpec{{
    {"Spa_Charcoal_PanelTool.png", {192, 182}, 1},
    {"Spa_Shower_PanelTool.png", {366, 147}, 1},
    {"Spa_Towel_PanelTool.png", {574, 139}, 1},
    {"Spa_Pink_Face_Mask_PanelTool.png", {182, 150}, 2},
    {"Spa_Shower_PanelTool.png", {366, 147}, 2},
    {"Spa_Towel_PanelTool.png", {574, 139}, 2},
    {"Spa_PimpleRemover_PanelTool.png", {205, 149}, 3},
    {"Spa_Pluker_PanelTool.png", {355, 102}, 3},
    {"Girl_Eye_Dark_Part_Remover.png", {554, 240}, 3},
    {"Girl_Eye_Dark_Part_Remover.png", {574, 235}, 3},
    {"Spa_Vegetable_1.png", {220, 168}, 4},
    {"Spa_Vegetable_1.png", {290, 168}, 4},
    {"Spa_Steamer_PanelTool.png", {496, 170}, 4},
    {"Spa_Facewash_PanelTool.png", {183, 165}, 5},
    {"Spa_Shower_PanelTool.png", {366, 147}, 5},
    {"Spa_Towel_PanelTool.png", {574, 139}, 5},
    {"Spa_FaceGlow_Use.png", {384, 193}, 6},
}};

struct HolderSpec {
    const char* image;
    Vec2 offset;
    int tool;  // the tool it hints (its tag)
};

constexpr std::array<HolderSpec, SpaView::kHolders> kHolderSpec{{
    {"Spa_Charcoal_PanelTool.png", {192, 182}, 0},
    {"Spa_Pink_Face_Mask_PanelTool.png", {182, 150}, 3},
    {"Spa_Eye_Dark_Part_Remover_PanelTool.png", {558, 138}, 8},
    {"Spa_VegetablePlate.png", {261, 131}, 10},
    {"Spa_Facewash_PanelTool.png", {183, 165}, 13},
    {"Spa_Eye_Dark_Part_Remover_PanelTool.png", {384, 90}, 16},
}};

// Tool groups by role.
enum class Role { Hand, Shower, Towel, PimpleRemover, Plucker, EyePad, Slice, Steamer, Glow };

constexpr Role roleOf(int tool) {
    switch (tool) {
        case 0:
        case 3:
        case 13:
            return Role::Hand;
        case 1:
        case 4:
        case 14:
            return Role::Shower;
        case 2:
        case 5:
        case 15:
            return Role::Towel;
        case 6:
            return Role::PimpleRemover;
        case 7:
            return Role::Plucker;
        case 8:
        case 9:
            return Role::EyePad;
        case 10:
        case 11:
            return Role::Slice;
        case 12:
            return Role::Steamer;
        default:
            return Role::Glow;
    }
}

// Tool tips in the cursor image's own coordinates: where our drawings have their tips.
constexpr Vec2 kPimpleTip{175, 94};
constexpr Vec2 kPluckerTip{25, 120};

// Where the small tool burst goes: the masks' centre.
constexpr Vec2 kMaskCentre{387.5f, 530.5f};
constexpr Vec2 kOutOfPlay{100000, 100000};
constexpr Vec2 kCursorLift{0, 80};  // the tool floats this far above the finger
constexpr float kRubRadius = 50.f;

// A uniform value in [0, 1]: a 32-bit value of the engine's random source over 4294967295.
float uniformRandom();

}  // namespace spa
