// Where the restaurant's lines are read, in portrait: the line wraps across most of the bubble,
// inside its rim and clear of the continue button, and at the proposal no bubble lies over the
// girl's face or hair. Read from the dump (boxes in canvas points).
#include <gtest/gtest.h>

#include "game/levels/restaurant/RestorentView.h"
#include "tests/game/restaurant/RestaurantFixture.h"

namespace {

class RestorentBubbleRoomTest : public RestaurantFixture {
protected:
    petal::Rect boxOf(const petal::Node* node) {
        for (const petal::NodeInfo& n : dump())
            if (n.node == node) return n.box;
        ADD_FAILURE() << "not in the scene";
        return {};
    }
};

TEST_F(RestorentBubbleRoomTest, EveryLineWrapsInsideItsBubbleClearOfTheContinueButton) {
    startRestaurant();
    for (int step : {0, 3, 9, 10, 12}) {  // at the table, then the boy's and the girl's at the proposal
        SCOPED_TRACE(step);
        const double t0 = playToStep(step);
        waitUntil(t0 + (step == 9 ? 7.6 : 0.6));
        const petal::Rect bubble = boxOf(rv->talkBubble), line = boxOf(rv->dialogueLabel);
        const petal::Rect button = boxOf(rv->continueButton);
        // The bubble's body is its picture less the tail's 40 points at the foot (32 on the canvas).
        const float bodyBottom = bubble.minY() + 32.f;
        EXPECT_GE(line.size.width, 0.65f * bubble.size.width) << "wraps at a narrow strip of the bubble";
        EXPECT_GE(line.minX(), bubble.minX() + 20.f);
        EXPECT_LE(line.maxX(), bubble.maxX() - 20.f);
        EXPECT_LE(line.maxY(), bubble.maxY() - 20.f) << "its first line touches the bubble's top rim";
        EXPECT_GE(line.minY(), bodyBottom);
        EXPECT_FALSE(line.intersects(button)) << "the text runs under the continue button";
    }
}

TEST_F(RestorentBubbleRoomTest, TheProposalsBubblesStayOffTheGirlsFaceAndHair) {
    startRestaurant();
    for (int step : {9, 10, 12, 13}) {
        SCOPED_TRACE(step);
        const double t0 = playToStep(step);
        waitUntil(t0 + (step == 9 ? 7.6 : 0.6));
        const petal::Rect bubble = boxOf(rv->talkBubble);
        const auto face = findTexture("Girl_Face.png");
        ASSERT_TRUE(face);
        EXPECT_FALSE(bubble.intersects(face->box)) << "over her face";
        // Her hair (the first makeup item) crowns the head: the bubble stays above it.
        const auto hair = findTexture("MV_UseItem_1_0.png");
        ASSERT_TRUE(hair);
        EXPECT_GT(bubble.minY(), hair->box.maxY()) << "over her hair";
    }
}

}  // namespace
