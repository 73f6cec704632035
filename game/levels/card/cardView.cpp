#include "game/levels/card/cardView.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/app/Helpers.h"
#include "game/app/Layout.h"

namespace {

constexpr uint8_t kUsable = 255;
constexpr uint8_t kDimmed = 150;
constexpr int kVariantCount = 4;

bool landscape() { return designWidth() == 1024.f; }
float byOrientation(float landscapeValue, float portraitValue) {
    return landscape() ? landscapeValue : portraitValue;
}

struct ToolSpec {
    const char* image;
    float x;
    int page;
};
constexpr std::array<ToolSpec, cardView::kToolCount> kTools{{
    {"VC_tool_1.png", 235.f, 1},
    {"VC_tool_2.png", 502.f, 1},
    {"VC_tool_3.png", 235.f, 2},
    {"VC_tool_4.png", 502.f, 2},
    {"VC_tool_5.png", 368.f, 3},
}};

// The card on each canvas: its middle and scale. Its layers keep their places on it. On the
// tall canvas it stands over the panel at full size; the wide canvas leaves 468 points above
// the panel, so there it is smaller and higher, its text clear of the panel.
struct CardPlace {
    petal::Vec2 middle;
    float scale;
};
constexpr CardPlace kWideCard{{512.f, 532.f}, 0.65f};
constexpr CardPlace kTallCard{{380.f, 512.f}, 1.f};
// Each layer's place on the card, from its middle.
constexpr petal::Vec2 kRoseOnCard{256.f, -197.f};
constexpr petal::Vec2 kStickerOnCard{22.f, 184.f};
constexpr petal::Vec2 kTextOnCard{28.f, -169.f};

// The card picture each tool draws, and its file name pattern.
const char* const kToolFormats[cardView::kToolCount] = {
    "VC_card_%d.png", "VC_fram_%d.png", "VC_stiker_%d.png", "VC_rose_%d.png", "VC_text_%d.png",
};

// setParticle, with the burst taken away once it has emitted everything and its last particle
// has faded: a spent burst draws nothing, but a player tapping on after completion would
// otherwise leave two of them behind per tap, each visited and updated every frame.
void burst(petal::Node* parent, petal::Vec2 position, bool fullScreen) {
    setParticle(parent, position, fullScreen)->setAutoRemoveOnFinish(true);
}

}  // namespace

std::unique_ptr<petal::Scene> cardView::createScene() { return makeLevelScene<cardView>(); }

void cardView::buildLevel() {
    CreatePlayArea();
    background =
        createSprite(this, "VC_bg.png", {byOrientation(512.f, 384.f), byOrientation(384.f, 512.f)}, 0);
    const CardPlace& card = byCanvas(kWideCard, kTallCard);
    auto onCard = [&](const char* image, petal::Vec2 offset) {
        return createSprite(this, image, card.middle + offset * card.scale, 0, card.scale, card.scale);
    };
    cardLayer = onCard("VC_card_1.png", {});
    frameLayer = onCard("VC_fram_3.png", {});
    roseLayer = onCard("VC_rose_1.png", kRoseOnCard);
    stickerLayer = onCard("VC_stiker_3.png", kStickerOnCard);
    textLayer = onCard("VC_text_1.png", kTextOnCard);
    // Only the card base shows at first; the others appear with their tool's first use.
    for (petal::Sprite* layer : {frameLayer, roseLayer, stickerLayer, textLayer}) layer->setVisible(false);

    const float panelY = -edgeOffset(tallOffset);
    bottomPanel = createSprite(this, "BottomPanel.png", {byOrientation(512.f, 384.f), panelY}, 0);
    bottomPanel->setAnchorPoint({0.5f, 0.f});
    for (int k = 0; k < kToolCount; ++k)
        cardTools[k] = createSprite(this, kTools[k].image, {kTools[k].x, 135.f + panelY}, 0);

    panelPrevArrow = createSprite(this, "PanelNext.png", {50.f, panelY + 140.f}, 0);
    panelPrevArrow->setFlippedX(true);
    panelPrevArrow->setOpacity(kDimmed);
    panelNextArrow = createSprite(this, "PanelNext.png", {byOrientation(974.f, 718.f), panelY + 140.f}, 0);

    createFrameButtons();
    panelPage = 1;
    nextprev();
    cardVariant = 1;
}

void cardView::nextprev() {
    using namespace petal;
    for (Sprite* tool : cardTools) {
        // A tool still finishing its tap or spin would otherwise grow back on a page it is
        // not part of.
        tool->stopAllActions();
        tool->setScale(0.f);
        tool->setRotation(180.f);
    }
    for (int k = 0; k < kToolCount; ++k) {
        if (kTools[k].page != panelPage) continue;
        cardTools[k]->runAction(spawn(rotateTo(0.15f, 0.f), scaleTo(0.15f, 1.f)));
    }
    panelPrevArrow->setOpacity(panelPage == 1 ? kDimmed : kUsable);
    panelNextArrow->setOpacity(panelPage == kPageCount ? kDimmed : kUsable);
}

void cardView::levelTouchBegan(bool frameButtonHit) {
    auto usable = [this](petal::Sprite* arrow) {
        return arrow->boundingBox().containsPoint(touchPoint) && arrow->numberOfRunningActions() == 0 &&
               arrow->opacity() == kUsable;
    };
    if (!frameButtonHit) {
        if (usable(panelNextArrow)) {
            turnPage(panelNextArrow, +1, 0.2f);
        } else if (usable(panelPrevArrow)) {
            turnPage(panelPrevArrow, -1, 0.15f);
        }
    }
    // The tools are tested whatever the buttons did; an arrow that just started its pulse
    // blocks them.
    for (int k = 0; k < kToolCount; ++k) {
        petal::Sprite* tool = cardTools[k];
        if (!tool->boundingBox().containsPoint(touchPoint)) continue;
        if (tool->numberOfRunningActions() != 0) continue;
        if (panelPrevArrow->numberOfRunningActions() != 0 || panelNextArrow->numberOfRunningActions() != 0)
            continue;
        TapItem();
        tool->runAction(petal::sequence(petal::scaleTo(0.2f, 1.1f), petal::scaleTo(0.2f, 0.9f),
                                        petal::scaleTo(0.2f, 1.0f)));
        HoldTouchOFF(0.5f);
        useTool(k + 1);
    }
}

void cardView::turnPage(petal::Sprite* arrow, int delta, float swell) {
    using namespace petal;
    TapButton();
    arrow->runAction(sequence(scaleTo(swell, 1.1f), scaleTo(swell, 0.9f), scaleTo(0.1f, 1.0f)));
    panelPage += delta;
    nextprev();
}

void cardView::useTool(int k) {
    petal::Sprite* const layers[kToolCount] = {cardLayer, frameLayer, stickerLayer, roseLayer, textLayer};
    petal::Sprite* layer = layers[k - 1];
    if (k != 1) layer->setVisible(true);
    const int v = cardVariant;
    cardVariant = v + 1;
    layer->setTexture(numbered(kToolFormats[k - 1], v));
    burst(this, layer->position(), false);
    toolDone[k - 1] = true;
    DoneLevel();
    if (cardVariant == kVariantCount + 1) cardVariant = 1;
}

void cardView::DoneLevel() {
    using namespace petal;
    if (!std::all_of(toolDone.begin(), toolDone.end(), [](bool done) { return done; })) return;
    burst(this, {designWidth() / 2, designHeight() / 2}, true);
    // Every completed tap starts a fresh endless pulse. Pulses started earlier would keep
    // running underneath it, but the newest one sets the scale last in every frame, so they
    // never show; stopping the old one keeps the button exactly as the player sees it while
    // its work per frame stays constant however long the player taps.
    nextButton->stopActionByTag(kNextPulseTag);
    Action* pulse = nextButton->runAction(repeatForever(sequence(scaleTo(0.2f, 1.1f), scaleTo(0.2f, 1.0f))));
    pulse->setTag(kNextPulseTag);
}
