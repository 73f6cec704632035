// The shower's spray: while the shower is in hand, drops leave its holes, arc down to the left
// and splash on the face.
#include <algorithm>
#include <optional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/scene/Sprite.h"
#include "game/levels/spa/SpaTables.h"
#include "game/levels/spa/SprayDropFlight.h"

using namespace petal;
using namespace spa;

namespace {

// One round of drops is emitted per 1/60 s of game time: every frame at the game's 60 Hz, and
// no thicker spray on a display that runs frames faster. A slow frame still emits one round.
constexpr float kRound = 1.f / 60.f;
constexpr float kRoundSlack = 1e-4f;
constexpr int kDropChoices = 18;  // a round emits 0 to 17 drops

}  // namespace

void SpaView::startSpray() {
    sprayClock_ = 0.f;
    scheduleUpdate();
}

void SpaView::stopSpray() { unscheduleUpdate(); }

void SpaView::update(float dt) {
    sprayClock_ += dt;
    if (sprayClock_ < kRound - kRoundSlack) return;
    // What is left over counts towards the next round, so frames a little faster than 60 Hz
    // still make 60 rounds a second; a slow frame makes one round, as the game's own frame does.
    sprayClock_ = std::min(sprayClock_ - kRound, kRound - kRoundSlack);
    // Draw again while the count is below a fresh random value of 0..17. The shower and the
    // layer stand still during a round: their transforms are worked out once, at its first drop.
    std::optional<std::pair<AffineTransform, AffineTransform>> showerToLayer;
    for (int n = 0; n < static_cast<int>(engine().random().next() % kDropChoices); ++n) {
        if (!showerToLayer) showerToLayer.emplace(toolCursor->nodeToWorldTransform(), worldToNodeTransform());
        sprayDrop(showerToLayer->first, showerToLayer->second);
    }
}

void SpaView::sprayDrop(const AffineTransform& showerToWorld, const AffineTransform& worldToLayer) {
    const Vec2 hole = nozzlePoints[engine().random().next() % kNozzles];
    // As convertToNodeSpace(toolCursor->convertToWorldSpace(hole)) has it.
    const Vec2 from = worldToLayer.apply(showerToWorld.apply(hole));
    auto sprite = std::make_unique<Sprite>();
    sprite->setTexture(dropBatch->texture());
    Sprite* drop = addChild(std::move(sprite), toolCursor->zOrder() + 1);
    drop->setAnchorPoint({0.5f, 1.f});
    drop->setPosition(from);
    drop->setScale(0.1f);
    drop->setRotation(50.f);

    SprayDropPath path;
    path.fall = 0.3f + 0.3f * uniformRandom();
    const float across = 80.f + 70.f * uniformRandom(), down = 130.f + 70.f * uniformRandom();
    path.by = {-across, -down};
    path.arc = 10.f + 20.f * uniformRandom();
    path.grow = 0.5f + 0.25f * uniformRandom();
    path.burst = 1.5f + 0.5f * uniformRandom();
    drop->runAction(std::make_unique<SprayDropFlight>(path, [this](Vec2 at) { WaterDraw(at); }));
}
