#pragma once
// Plays the restaurant on the virtual clock: the level starts at clock 0; taps go to where a
// node shows on the canvas, and the dialogue can be run on to a given step the way a player
// would, tapping each continue button once it has grown and confirming the menu card.
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/levels/restaurant/RestorentView.h"
#include "tests/game/GameFixture.h"

class RestaurantFixture : public GameFixture {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void startRestaurant() {
        startLevel(RestorentView::createScene());
        rv = layer<RestorentView>();
        ASSERT_NE(rv, nullptr);
    }
    double now() { return session().clock(); }
    void waitUntil(double t) {
        const double left = t - now();
        if (left > 1e-9) wait(left);
    }

    // Taps the canvas point where a point of the node's parent shows.
    void tapAt(const petal::Node* parent, petal::Vec2 p) {
        const petal::Vec2 world = parent->convertToWorldSpace(p);
        tap(world.x, world.y);
    }
    void tapOn(const petal::Node* n) { tapAt(n->parent(), n->position()); }
    void tapDish(int i) { tapOn(rv->foodChoices[static_cast<size_t>(i)]); }

    // Runs until step `step` has just been called (dialogueIndex is then step + 1), tapping on
    // through the lines before it; returns the clock of that call.
    double playToStep(int step) {
        for (int f = 0; f < 300 * 60 && rv->dialogueIndex <= step; ++f) {
            if (rv->foodPopup->isVisible())
                tapOn(rv->confirmButton);
            else if (rv->continueButton->scale() == 1.f)
                tapOn(rv->continueButton);
            else
                frames(1);
        }
        EXPECT_EQ(rv->dialogueIndex, step + 1);
        return now();
    }
    // Runs until the menu card shows (step 6 and 2 s).
    void openMenu() {
        playToStep(6);
        for (int f = 0; f < 3 * 60 && !rv->foodPopup->isVisible(); ++f) frames(1);
        ASSERT_TRUE(rv->foodPopup->isVisible());
    }

    RestorentView* rv = nullptr;
};
