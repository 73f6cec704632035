#include "game/levels/spa/SpaView.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/app/Helpers.h"
#include "game/app/Layout.h"
#include "game/levels/spa/DripLoop.h"
#include "game/levels/spa/SpaTables.h"

using namespace petal;
using namespace spa;

namespace {

constexpr Vec2 kDustAt = kMaskCentre;
// The sixth step completes a full circle, so hair 6 lies at the same angle as hair 0.
constexpr float kHairTurn = 60.f;  // degrees between one stray hair and the next
constexpr int kSliceZ = 8;         // just above the eyelids (z 7)
constexpr int kDropZ = 6;          // just above the paint surface (z 5)
constexpr int kSurfaceZ = 5;

// A drop waits, swells and drips down its checkpoint for ever; the values are drawn once.
ActionPtr dripLoop(Vec2 at) {
    DripPath path;
    path.at = at;
    path.wait = 1.f + uniformRandom();
    path.swellTo = 0.3f + 0.2f * uniformRandom();
    path.swell = 0.5f + 0.5f * uniformRandom();
    path.slide = 0.5f + 0.5f * uniformRandom();
    path.fadeOut = 0.5f + 0.5f * uniformRandom();
    path.fall = 10.f + 20.f * uniformRandom();
    return std::make_unique<DripLoop>(path);
}

}  // namespace

// The divisor is 2^32 - 1, so a 32-bit draw maps to 0 through 1 with both ends included.
float spa::uniformRandom() { return static_cast<float>(engine().random().next() / 4294967295.0); }

SpaView::SpaView() = default;
SpaView::~SpaView() = default;

std::unique_ptr<Scene> SpaView::createScene() { return makeLevelScene<SpaView>(); }

// ---- construction -----------------------------------------------------------------------------

void SpaView::buildLevel() {
    background = createSprite(this, "Spa_Bg.png", {designWidth() / 2, designHeight() / 2}, 0);
    coverShownArea(background, this);
    createCharacter();

    // The surface's lower-left corner is the layer's, so it draws in layer points; it reaches
    // over the face on either canvas.
    const Size surface = byCanvas(Size{1024, 1024}, Size{768, 1024});
    paintSurface = addChild(
        RenderTexture::create(static_cast<int>(surface.width), static_cast<int>(surface.height)), kSurfaceZ);
    paintSurface->setPosition(surface.width / 2, surface.height / 2);
    nozzlePoints = kNozzleAt;

    for (int i = 0; i < kCheckpoints; ++i) {
        checkpointState[i] = kClear;
        Sprite* drop = createSprite(this, "waterDrop.png", kCheckpointAt[i], kDropZ, 0.f, 0.f);
        drop->setAnchorPoint({0.5f, 1.f});
        drop->setVisible(false);
        drop->setOpacity(0);
        drop->runAction(dripLoop(kCheckpointAt[i]));
        waterDrops[i] = drop;
    }
    dropBatch = addChild(SpriteBatchNode::create("waterDrop.png"));

    createPanel();
    createFrameButtons();
    reSetWhichTool();
    panelPage = 1;
    setPanel();
}

void SpaView::createCharacter() {
    const SpaFaceLayers spaLayers = buildSpaFace(*this, this);
    girlEyeLash = spaLayers.girlEyeLash;
    hairTowel = spaLayers.hairTowel;
    startEyeBlink();

    dustLayer = createSprite(this, "Girl_Dust.png", kDustAt, 0);
    dotLayer = createSprite(this, "Girl_Dot_Face.png", kDustAt, 0);
    eyeDarkParts[0] = createSprite(this, "Girl_Eye_Dark_Part.png", {286, 553}, 0);
    eyeDarkParts[0]->setFlippedX(true);
    eyeDarkParts[1] = createSprite(this, "Girl_Eye_Dark_Part.png", {493, 553}, 0);
    for (int i = 0; i < kHairs; ++i) {
        eyebrowHairs[i] = createSprite(this, "Girl_EyeBrow_Hair.png", kHairAt[i], 0);
        eyebrowHairs[i]->setRotation(kHairTurn * static_cast<float>(i));
    }
    for (int i = 0; i < kPimples; ++i) pimples[i] = createSprite(this, "Spa_Pimple.png", kPimpleAt[i], 0);

    charcoalMask = createSprite(this, "Girl_Charcoal_Mask.png", kDustAt, 0);
    pinkFaceMask = createSprite(this, "Girl_PinkFaceMask.png", kDustAt, 0);
    facePads[0] = createSprite(this, "Girl_Eye_Dark_Part_Remover.png", {287, 540}, 0);
    facePads[0]->setFlippedX(true);
    facePads[1] = createSprite(this, "Girl_Eye_Dark_Part_Remover.png", {487, 540}, 0);
    facewashMask = createSprite(this, "Girl_Facewash_Mask.png", kDustAt, 0);
    faceGlow = createSprite(this, "Girl_Face_Glow.png", {386, 437}, 0);
    // Opacity 0 is what pickUp takes as a mask or glow not yet applied, and what placeOnEye takes
    // as a free eye.
    for (Sprite* s : {charcoalMask, pinkFaceMask, facePads[0], facePads[1], facewashMask, faceGlow})
        s->setOpacity(0);
    faceCucumbers[0] = createSprite(this, "Spa_Vegetable_1.png", {295, 579}, kSliceZ);
    faceCucumbers[1] = createSprite(this, "Spa_Vegetable_1.png", {487, 579}, kSliceZ);
}

// ---- touches ------------------------------------------------------------------------------------

// The frame has tried its buttons; the panel is tried whatever they did.
void SpaView::levelTouchBegan(bool) { touchPanel(); }

void SpaView::levelTouchMoved(const Touch& touch) {
    if (menuButton->opacity() != 255 || whichTool == -1) return;
    dragTool(touch);
}

// A release with nothing in hand may come through here; releaseTool checks for that itself.
void SpaView::levelTouchEnded(const Touch&) {
    if (menuButton->opacity() != 255) return;
    releaseTool();
}
