#pragma once
// The girl, drawn as a stack of sprites: base face layers, one layer per makeup item and, in
// the full figure, the body layers with the head in a swaying holder. A level that shows her
// derives from GirlRig, so the layers are plain members of the level layer; the scene graph
// owns the sprites.
#include <array>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace petal {
class Node;
class Sprite;
}  // namespace petal

struct GirlRig {
    // Face (both forms).
    petal::Sprite* girlWhitePart = nullptr;
    petal::Sprite* girlEyeBall = nullptr;
    petal::Sprite* girlFace = nullptr;
    petal::Sprite* girlEyeBlink = nullptr;
    petal::Sprite* girlLips = nullptr;
    petal::Sprite* itemLayer1 = nullptr;
    petal::Sprite* itemLayer2 = nullptr;
    petal::Sprite* itemLayer3 = nullptr;
    petal::Sprite* itemLayer5 = nullptr;
    petal::Sprite* itemLayer6 = nullptr;
    petal::Sprite* itemLayer7 = nullptr;
    petal::Sprite* itemLayer9 = nullptr;
    // Close-up only.
    petal::Sprite* girlBody = nullptr;
    // Full figure only.
    petal::Sprite* figureBody = nullptr;
    petal::Sprite* figureHand = nullptr;
    petal::Sprite* figureDress = nullptr;
    petal::Sprite* figureNecklace = nullptr;
    petal::Sprite* figureShoe1 = nullptr;
    petal::Sprite* figureShoe2 = nullptr;
    petal::Node* headHolder = nullptr;
    petal::Node* figureHolder = nullptr;  // house climb and restaurant only
};

// The spa's own face layers beyond the shared ones.
struct SpaFaceLayers {
    petal::Sprite* girlEyeLash = nullptr;
    petal::Sprite* hairTowel = nullptr;
};

using LipColours = std::array<petal::Color3B, 20>;

// Where a full figure hangs.
enum class FigureStage {
    DressUp,     // body layers and head straight on the level layer
    HouseClimb,  // in figureHolder, scale 0.355 at (-27, 278)
    Restaurant,  // in figureHolder, scale 0.7 at (-850, -225), off screen until the date starts
};

// Makeup close-up: 13 layers, the optional items hidden, then the carried makeup applied.
void buildMakeupFace(GirlRig& rig, petal::Node* level, petal::Vec2& eyeBallHome, LipColours& lipColours);
// Spa close-up: the base set only; makeup is not carried into the spa.
SpaFaceLayers buildSpaFace(GirlRig& rig, petal::Node* level);
// Full figure: body layers, the head at 23 % in its swaying holder, the carried makeup applied.
void buildFullFigure(GirlRig& rig, petal::Node* level, FigureStage stage);

// The lip tints the makeup level cycles through (entries 11 to 19 stay black).
LipColours makeupLipColours();
// "MV_UseItem_<item>_<variant>.png".
std::string makeupItemFile(int item, int variant);
// The head's endless 8 s sway.
petal::ActionPtr headSway();
