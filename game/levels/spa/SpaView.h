#pragma once
// Level 3: the spa. The girl's face fills the screen, covered in dust, dots, dark circles,
// stray eyebrow hairs and pimples; a six-page panel below offers 17 tools that the player drags
// onto the face. Masks and the glow are rubbed on and washed off through a paint surface that
// lies over the face; the drops at 23 fixed checkpoints tell how far each tool has got. With
// every tool used the level bursts and the next button leads on to the makeup level.
//
// The class is spread over files by job:
//   SpaView.cpp     construction, the face layers, the touch handlers
//   SpaPanel.cpp    the panel, its pages, arrows, holder hints and the lock timer
//   SpaTools.cpp    pick-up, drag and release of a tool, the cursor's return
//   SpaFinish.cpp   each tool's finish, the placed pads and slices, the level's completion
//   SpaPaint.cpp    the paint surface: snapshot, brush strokes, water splashes
//   SpaEyes.cpp     the eyelids' blink, close and open
//   SpaSpray.cpp    the shower's spray of drops, every frame while it is in hand
//   SprayDropFlight one drop's whole flight, fall to removal, as one action
//   DripLoop        a checkpoint drop's endless drip, as one action
//   SpaTables.h     the fixed face points and the panel's tables
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/base/Geometry.h"
#include "game/levels/character/GirlRig.h"
#include "game/screens/LevelFrame.h"

namespace petal {
class ParticleSystem;
class RenderTexture;
class Sprite;
class SpriteBatchNode;
}  // namespace petal

class SpaView : public LevelFrame, public GirlRig {
public:
    SpaView();
    ~SpaView() override;
    static std::unique_ptr<petal::Scene> createScene();

    static constexpr int kCheckpoints = 23;
    static constexpr int kTools = 17;
    static constexpr int kHolders = 6;
    static constexpr int kHairs = 20;
    static constexpr int kPimples = 7;
    static constexpr int kNozzles = 17;
    // Checkpoint states.
    static constexpr int kClear = 1, kCovered = 2, kWet = 3;

    // ---- construction and panel ----------------------------------------------------------
    void createCharacter();
    void createPanel();
    // Resets what belongs to a page (masks, glow, pads and slices on the face, checkpoints,
    // drops, the paint surface) and reveals the tools of panelPage.
    void setPanel();
    void reSetWhichTool() { whichTool = -1; }

    // ---- paint surface ---------------------------------------------------------------------
    // The surface becomes a snapshot of the face as it is now (drawn at once).
    void reSetDraw();
    // Erases a stroke from the touch's previous to its current point, one brush stamp a point.
    void drawTexture(const petal::Touch& touch, petal::Vec2 offset, petal::Vec2 brushScale);
    // Erases one splash at the layer point and counts it on the drops within reach.
    void WaterDraw(petal::Vec2 point);

    // ---- eyes ------------------------------------------------------------------------------
    void startEyeBlink();
    void stopEyeBlink(bool close);
    void startEyeBlinkFromStop();

    // ---- spray and completion ----------------------------------------------------------------
    // The shower's spray while it is in hand.
    void update(float dt) override;
    void checkViewDone();

    // ---- scene -------------------------------------------------------------------------------
    petal::Sprite* background = nullptr;  // its running actions are the panel's lock timer
    petal::Sprite* girlEyeLash = nullptr;
    petal::Sprite* hairTowel = nullptr;
    bool eyeBlinkStopped = false;
    petal::Sprite* dustLayer = nullptr;
    petal::Sprite* dotLayer = nullptr;
    std::array<petal::Sprite*, 2> eyeDarkParts{};
    std::array<petal::Sprite*, kHairs> eyebrowHairs{};
    std::array<petal::Sprite*, kPimples> pimples{};
    petal::Sprite* charcoalMask = nullptr;
    petal::Sprite* pinkFaceMask = nullptr;
    petal::Sprite* facewashMask = nullptr;
    std::array<petal::Sprite*, 2> facePads{};
    petal::Sprite* faceGlow = nullptr;
    std::array<petal::Sprite*, 2> faceCucumbers{};
    std::array<int, kCheckpoints> checkpointState{};
    std::array<petal::Sprite*, kCheckpoints> waterDrops{};  // tag: shower splashes received
    petal::SpriteBatchNode* dropBatch = nullptr;
    std::array<petal::Vec2, kNozzles> nozzlePoints{};
    petal::RenderTexture* paintSurface = nullptr;
    int panelPage = 0;
    petal::Sprite* bottomPanel = nullptr;
    petal::Sprite* panelPrevArrow = nullptr;
    petal::Sprite* panelNextArrow = nullptr;
    std::array<petal::Sprite*, kTools> panelTools{};
    std::array<petal::Sprite*, kHolders> toolHolders{};  // tag: the tool each one hints
    petal::Sprite* toolCursor = nullptr;
    petal::ParticleSystem* steamParticle = nullptr;
    int whichTool = -1;
    std::array<bool, 20> toolDone{};  // tools 0..16; slot 19: the celebration has started

protected:
    FrameStyle frameStyle() const override { return FrameStyle::Spa; }
    // The face over the panel is taller than the wide canvas.
    WideZoom wideZoom() const override { return {0.8f}; }
    void buildLevel() override;
    void levelTouchBegan(bool frameButtonHit) override;
    void levelTouchMoved(const petal::Touch& touch) override;
    void levelTouchEnded(const petal::Touch& touch) override;

private:
    // Panel (SpaPanel.cpp).
    bool panelLocked() const;
    void startLock(float seconds);
    void revealPage();
    void turnPage(int delta);
    void pressArrow(petal::Sprite* arrow);
    void hintTool(int tool);
    void touchPanel();

    // Tools (SpaTools.cpp).
    void pickUp(int tool);
    void dragTool(const petal::Touch& touch);
    void releaseTool();
    void returnCursor(std::function<void()> onPanel);
    void rubCheckpoints(float radius, const char* sound, float cooldown, int state);
    void dryCheckpoints(int tool);
    void removeNearTip(int tool);
    void placeOnEye(int tool);
    bool sliceOnEye() const;
    petal::Sprite* maskOfPage(int tool) const;
    petal::Vec2 cursorPoint(petal::Vec2 local) const;
    bool allCheckpoints(int state) const;
    void stopCurrentEffect();

    // Finishes (SpaFinish.cpp).
    void finishTool(int tool);
    void finishHand(int tool);
    void finishShower(int tool);
    void finishTowel(int tool);
    void finishPimples();
    void finishPlucker();
    void finishSteamer();
    void finishGlow();
    void padsPlaced(int tool);
    void smallBurst();
    void celebrate();

    // Spray (SpaSpray.cpp).
    void startSpray();
    void stopSpray();
    // One drop from a random hole of the shower, given where the shower and the layer stand.
    void sprayDrop(const petal::AffineTransform& showerToWorld, const petal::AffineTransform& worldToLayer);

    // Paint (SpaPaint.cpp).
    void clearSurface();
    // The erasing brush, placed anew for each stamp of a stroke or a splash.
    petal::Sprite& brushAt(petal::Vec2 position, petal::Vec2 scale, float rotation, uint8_t opacity);

    // Eyes (SpaEyes.cpp).
    void blinkTick();
    void applyPhase(int phase);
    void runBlink(std::function<void()> tick);

    float sprayClock_ = 0.f;  // game time since the last spray round
    // Drawn into the paint surface only, never part of the screen; made at the first stamp.
    std::unique_ptr<petal::Sprite> brush_;
};
