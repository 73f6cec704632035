#pragma once
// Plays the house climb on the virtual clock: the level starts at clock 0 with a known seed,
// so the father's delays can be foreseen from a copy of the engine's random source.
#include <vector>

#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"

#include "engine/base/Random.h"
#include "engine/scene/Node.h"
#include "game/levels/houseclimb/HouseClaim.h"
#include "tests/game/GameFixture.h"

class HouseClimbFixture : public GameFixture {
protected:
    void startHouseClimb(uint64_t seed = 7) {
        engine().random().seed(seed);
        foreseen_ = engine().random();
        startLevel(HouseClaim::createScene());
        hc = layer<HouseClaim>();
        ASSERT_NE(hc, nullptr);
    }

    // The father's delay after each call (10 s, 20 s, ...), as long as nothing else draws.
    std::vector<int> fatherDelays(int calls) const {
        petal::Random r = foreseen_;
        std::vector<int> out;
        for (int i = 0; i < calls; ++i) out.push_back(static_cast<int>(r.next() % 5u) + 5);
        return out;
    }
    // When the father starts to look out after call k (1-based).
    double fatherEmerges(int k) const { return 10.0 * k + fatherDelays(k).back(); }

    // Centre of the node on the canvas, wherever it sits in the tree.
    static petal::Vec2 onScreen(const petal::Node* n) {
        const petal::Rect box = n->parent()->nodeToWorldTransform().applyToRect(n->boundingBox());
        return {box.midX(), box.midY()};
    }
    void tapOn(const petal::Node* n) {
        const petal::Vec2 p = onScreen(n);
        tap(p.x, p.y);
    }
    void pressOn(const petal::Node* n) {
        const petal::Vec2 p = onScreen(n);
        press(p.x, p.y);
    }
    void pressJump() { pressOn(hc->jumpButton); }
    // Runs frames until the clock reaches t (never backwards).
    void waitUntil(double t) {
        const double left = t - session().clock();
        if (left > 1e-9) wait(left);
    }
    double now() const { return const_cast<HouseClimbFixture*>(this)->session().clock(); }

    struct SafePlay {
        double wonAt = -1;  // clock at the win, -1 if never won
        double atTop = 0;   // seconds spent at the top, as the player counts them
        int holds = 0;      // holds released before the win
        std::vector<float> progressAfterHold;
        std::vector<double> atTopAfterHold;
    };
    // Holds the jump button only between the father's appearances (released 0.3 s before he
    // comes, pressed again 2.6 s after), until the level is won or `calls` appearances passed.
    SafePlay playSafelyToTheWin(int calls = 12) {
        SafePlay play;
        double safeFrom = 2.1;
        for (int k = 1; k <= calls; ++k) {
            const double releaseAt = fatherEmerges(k) - 0.3;
            if (releaseAt - safeFrom > 3.2) {
                waitUntil(safeFrom);
                pressJump();
                const double top = now() + 3.0;  // he shows at the top 3 s after the press frame
                while (now() < releaseAt - 1e-9 && !won()) frames(1);
                if (won()) {
                    play.wonAt = now();
                    play.atTop += play.wonAt - top;
                    return play;
                }
                release();
                play.atTop += now() - 1.0 / 60 - top;
                ++play.holds;
                play.progressAfterHold.push_back(progress());
                play.atTopAfterHold.push_back(play.atTop);
            }
            safeFrom = fatherEmerges(k) + 2.6;
        }
        return play;
    }
    bool won() const { return hc->jumpButton->opacity() == 253; }

    bool gameOverShown() const { return hc->gameOverPopup->scaleX() == 1.f; }
    float progress() const { return hc->climbProgress->percentage(); }
    // The bar's clock may carry rounding crumbs of its first second; nothing the player sees.
    bool barUntouched() const { return progress() < 1e-4f; }

    HouseClaim* hc = nullptr;

private:
    petal::Random foreseen_;
};
