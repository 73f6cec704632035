// The restaurant's stage on the virtual clock: what is built and slides in, the carried makeup,
// the food menu and its pick rules, the continue tap, and the ways out.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "game/app/Globals.h"
#include "tests/game/restaurant/RestaurantFixture.h"

namespace {

using petal::Node;
using petal::Vec2;

class RestorentViewTest : public RestaurantFixture {};

TEST_F(RestorentViewTest, BuildsTheDinnerInDrawingOrderAndSlidesEveryoneIn) {
    // No frame has been asked for after the start, so everything up to the slides below is the
    // stage as it was built.
    startRestaurant();
    const std::vector<Node*> order = {rv->background, rv->chair,      rv->figureHolder, rv->boyAtTable,
                                      rv->nightLight, rv->table,      rv->rightPlate,   rv->leftPlate,
                                      rv->talkBubble, rv->menuButton, rv->nextButton,   rv->continueButton,
                                      rv->foodPopup};
    // The comparison is exact, so a node added, dropped or reordered in the view must be matched
    // in the list above.
    EXPECT_EQ(rv->children(), order) << "the menu card alone is at z 1";
    EXPECT_EQ(rv->background->position(), (Vec2{384, 512}));
    EXPECT_EQ(rv->rightPlate->textureFile(), "RV_food_1.png");
    EXPECT_EQ(rv->leftPlate->textureFile(), "RV_food_2.png");
    EXPECT_EQ(rv->nightLight->textureFile(), "RV_nightlight1.png");
    for (const Node* hidden :
         {(Node*)rv->foodPopup, (Node*)rv->rightPlate, (Node*)rv->leftPlate, (Node*)rv->talkBubble})
        EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(rv->continueButton->scale(), 0.f);
    EXPECT_EQ(rv->nextButton->scale(), 0.f);
    // Dishes are numbered from 1, in step with their image names, so index 0 of both arrays is
    // left alone.
    for (int i = 1; i <= RestorentView::kDishCount; ++i) {
        EXPECT_EQ(rv->foodChoices[i]->parent(), rv->foodPopup);
        EXPECT_EQ(rv->foodChoices[i]->textureFile(), "RV_food_" + std::to_string(i) + ".png");
        EXPECT_EQ(rv->foodChoices[i]->position(), rv->foodSlotPositions[i]);
    }
    EXPECT_EQ(rv->foodSlotPositions[5], (Vec2{136.5f, 168}));
    EXPECT_EQ(rv->confirmButton->parent(), rv->foodPopup);
    EXPECT_EQ(rv->confirmButton->position(), (Vec2{667.5f, 456}));
    EXPECT_EQ(rv->figureHolder->scale(), 0.7f);

    struct Slide {
        const Node* node;
        Vec2 from, to;
        // Seconds on the level's clock. It only labels failures; the waits below carry the actual
        // times.
        double starts;
    };
    const Slide slides[] = {
        {rv->chair, {-296, 248}, {404, 248}, 0.6},
        {rv->table, {1090, 69}, {390, 69}, 0.6},
        {rv->boyAtTable, {1326, 266}, {526, 266}, 0.9},
        {rv->figureHolder, {-850, -225}, {-85, -225}, 0.9},
    };
    // At exactly 0.6 s nothing has moved yet, not even the chair and the table, whose slides begin
    // here.
    waitUntil(0.6);
    for (const Slide& s : slides) EXPECT_EQ(s.node->position(), s.from) << s.starts;
    // Each slide takes 0.3 s, so the chair arrives at 0.6 + 0.3 = 0.9 s, just as the boy and the
    // girl set off, and those two arrive at 1.2 s.
    waitUntil(0.9 - kFrame);
    EXPECT_EQ(rv->boyAtTable->position(), (Vec2{1326, 266}));
    waitUntil(0.9);
    EXPECT_EQ(rv->chair->position(), (Vec2{404, 248}));
    waitUntil(1.2);
    for (const Slide& s : slides) EXPECT_EQ(s.node->position(), s.to) << s.starts;
    EXPECT_FALSE(rv->talkBubble->isVisible()) << "the bubble waits for the first line";
}

TEST_F(RestorentViewTest, TheGirlWearsTheCarriedMakeupAndTheFirstDress) {
    // The index is one less than the item number in the image name: entry 3 holding 7 gives item
    // 4, variant 7. The entries have to be set before the level starts, as the images are checked
    // straight after it is built.
    makeupMaintain[0] = 3;  // item 1 variant 3
    makeupMaintain[3] = 7;  // eyeballs
    makeupMaintain[7] = 4;  // lips
    startRestaurant();
    EXPECT_EQ(rv->itemLayer1->textureFile(), "MV_UseItem_1_3.png");
    EXPECT_EQ(rv->girlEyeBall->textureFile(), "MV_UseItem_4_7.png");
    EXPECT_EQ(rv->girlLips->textureFile(), "MV_UseItem_8_4.png");
    EXPECT_TRUE(rv->girlLips->isVisible());
    // Entry 1 was not set, so item 2 shows variant 4, the image it has without a choice.
    EXPECT_EQ(rv->itemLayer2->textureFile(), "MV_UseItem_2_4.png") << "an unchosen item keeps its default";
    EXPECT_EQ(rv->figureDress->textureFile(), "DV_Dress_1_1.png");
    EXPECT_EQ(rv->figureNecklace->textureFile(), "DV_nackles_1_1.png");
    EXPECT_EQ(rv->figureShoe1->textureFile(), "DV_Shoes_1_1.png");
    EXPECT_EQ(rv->figureShoe2->textureFile(), "DV_Shoes_2_1.png");
    EXPECT_EQ(rv->headHolder->parent(), rv->figureHolder);
    EXPECT_EQ(rv->figureDress->parent(), rv->figureHolder);
}

TEST_F(RestorentViewTest, AContinueTapPlaysOneSoundHoldsTouchesASecondAndStartsTheNextLineHalfASecondLater) {
    startRestaurant();
    // Ten seconds is only a limit against a button that never appears; the first line's button
    // starts to grow at about 5.56 s.
    for (int f = 0; f < 10 * 60 && rv->continueButton->scale() < 1.f; ++f) frames(1);
    clearRecords();
    tapOn(rv->continueButton);
    // The tap has already run past its press by the time it returns, and the level's delays count
    // from the press.
    const double tapAt = now() - kFrame;  // the press frame
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"TapButton.mp3"}));
    EXPECT_EQ(rv->dialogueIndex, 1);

    // A second tap on the shrinking button and a menu tap, both inside the hold, do nothing.
    tapOn(rv->continueButton);
    tapOn(rv->menuButton);
    EXPECT_EQ(effectCount("TapButton.mp3"), 1u);
    // The tap itself leaves the index alone; step 1 is called by the delay, so the index must
    // still be 1 one frame before it ends.
    waitUntil(tapAt + 0.5 - kFrame);
    EXPECT_EQ(rv->dialogueIndex, 1);
    frames(1);
    EXPECT_EQ(rv->dialogueIndex, 2) << "step 1 starts 0.5 s after the tap";
    EXPECT_EQ(effectCount("You call and I do not come.mp3"), 1u);
    EXPECT_EQ(rv->continueButton->scale(), 0.f);

    // One frame past the hold. The count then reaches 2 from the first continue tap and this one,
    // as the two taps made during the hold left no sound.
    waitUntil(tapAt + 1.0 + kFrame);
    tapOn(rv->menuButton);
    EXPECT_EQ(effectCount("TapButton.mp3"), 2u) << "touches are back 1.0 s after the tap";
    wait(0.55 + 1.1);
    EXPECT_EQ(screenName(), "LevelScreen");
}

TEST_F(RestorentViewTest, StepSixDimsTheSceneAtOnceAndShowsTheMenuCardTwoSecondsLater) {
    startRestaurant();
    playToStep(5);
    // While the card is hidden a dish tap does nothing and plays nothing.
    waitUntil(now() + 1.0);
    clearRecords();
    tapDish(3);
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_EQ(rv->leftPlate->textureFile(), "RV_food_2.png");

    const double step6 = playToStep(6);
    // The continue tap that led here made its own sound, which would spoil the empty-list check
    // after the dish tap.
    clearRecords();
    EXPECT_EQ(rv->talkBubble->scale(), 0.f);
    EXPECT_EQ(rv->continueButton->scale(), 0.f);
    ASSERT_NE(rv->dimVeil, nullptr);
    EXPECT_EQ(rv->dimVeil->opacity(), 150);
    EXPECT_EQ(rv->dimVeil->scale(), 5.0f);
    EXPECT_EQ(rv->dimVeil->color(), (petal::Color3B{0, 0, 0}));
    const std::vector<Node*>& kids = rv->children();
    ASSERT_GE(kids.size(), 3u);
    // Children are kept in drawing order, so the last two places show that the veil covers
    // everything except the card.
    EXPECT_EQ(kids[kids.size() - 2], rv->dimVeil) << "over the scene and the label, under the card";
    EXPECT_EQ(kids.back(), rv->foodPopup);
    EXPECT_EQ(rv->dialogueLabel->string(), "");

    tapDish(3);
    EXPECT_TRUE(effectsPlayed().empty()) << "the card is not up yet";
    // The target is absolute, so the frames used by the dish tap do not shift it.
    waitUntil(step6 + 2.0 - kFrame);
    EXPECT_FALSE(rv->foodPopup->isVisible());
    frames(1);
    EXPECT_TRUE(rv->foodPopup->isVisible());
    // Nothing leads on from here but the confirm button.
    wait(10.0);
    // The index already points past step 6, so 7 means that step 7 has not been called.
    EXPECT_EQ(rv->dialogueIndex, 7);
    EXPECT_EQ(rv->continueButton->scale(), 0.f);
}

// Pick sequences against what the player sees on the card and, once confirmed, on the table.
struct PickCase {
    const char* name;
    // Dish numbers from 1, in the order tapped. Odd picks fill the left plate and even picks the
    // right one.
    std::vector<int> picks;
    const char* left;
    const char* right;
    // The dishes of the current pair only; a third pick starts a new pair and clears the first
    // two.
    std::set<int> greyed;
    // Counts within the current pair, so it goes 1, 2, 1, 2 and does not reach 3.
    int pickCount;
    // Still is full size with no action running, Beckoning is one running action that pulses
    // between 0.9 and 1.0, and Hidden is scale 0 with no action.
    enum Confirm { Still, Beckoning, Hidden } confirm;
};

// gtest finds this by argument type and prints the case's name in failures in place of its raw
// bytes.
void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class FoodPickTest : public RestaurantFixture, public ::testing::WithParamInterface<PickCase> {};

// In "Three", dish 7 replaces 3 on the left while 5 stays on the right plate, yet only 7 is grey
// and the count is back to 1. In "Four", dish 2 then takes the right plate. "SameDishTwice" shows
// that a repeated dish counts as a full pair. "None" keeps the images the plates were built with.
INSTANTIATE_TEST_SUITE_P(
    Picks, FoodPickTest,
    ::testing::Values(
        PickCase{"None", {}, "RV_food_2.png", "RV_food_1.png", {}, 0, PickCase::Still},
        PickCase{"One", {3}, "RV_food_3.png", "RV_food_1.png", {3}, 1, PickCase::Still},
        PickCase{"Two", {3, 5}, "RV_food_3.png", "RV_food_5.png", {3, 5}, 2, PickCase::Beckoning},
        PickCase{"Three", {3, 5, 7}, "RV_food_7.png", "RV_food_5.png", {7}, 1, PickCase::Hidden},
        PickCase{"Four", {3, 5, 7, 2}, "RV_food_7.png", "RV_food_2.png", {7, 2}, 2, PickCase::Beckoning},
        PickCase{"SameDishTwice", {4, 4}, "RV_food_4.png", "RV_food_4.png", {4}, 2, PickCase::Beckoning}),
    [](const ::testing::TestParamInfo<PickCase>& c) { return std::string(c.param.name); });

TEST_P(FoodPickTest, PicksFillThePlatesInPairsAndTheConfirmButtonFollows) {
    const PickCase& c = GetParam();
    startRestaurant();
    openMenu();
    clearRecords();
    for (int dish : c.picks) {
        tapDish(dish);
        frames(2);
    }
    EXPECT_EQ(effectCount("TapItem.mp3"), c.picks.size());
    EXPECT_EQ(rv->pickCount, c.pickCount);
    EXPECT_EQ(rv->leftPlate->textureFile(), c.left);
    EXPECT_EQ(rv->rightPlate->textureFile(), c.right);
    EXPECT_FALSE(rv->leftPlate->isVisible()) << "the plates fill while still hidden";
    for (int i = 1; i <= RestorentView::kDishCount; ++i) {
        const petal::Color3B want =
            c.greyed.count(i) ? petal::Color3B{150, 150, 150} : petal::Color3B{255, 255, 255};
        EXPECT_EQ(rv->foodChoices[i]->color(), want) << "dish " << i;
    }
    // Read before the waits in the cases below, so it tells what the picks alone have started.
    const size_t actions = rv->confirmButton->numberOfRunningActions();
    switch (c.confirm) {
        case PickCase::Still:
            EXPECT_EQ(rv->confirmButton->scale(), 1.f);
            EXPECT_EQ(actions, 0u);
            break;
        case PickCase::Beckoning: {
            EXPECT_EQ(actions, 1u);
            wait(0.3);  // past a first growth from scale 0
            float low = 2, high = 0;
            // Twenty frames are a third of a second, enough to meet both ends of the pulse.
            for (int f = 0; f < 20; ++f) {
                frames(1);
                low = std::min(low, rv->confirmButton->scale());
                high = std::max(high, rv->confirmButton->scale());
            }
            EXPECT_NEAR(low, 0.9f, 0.02f);
            EXPECT_NEAR(high, 1.0f, 0.02f);
            break;
        }
        case PickCase::Hidden:
            EXPECT_EQ(rv->confirmButton->scale(), 0.f);
            EXPECT_EQ(actions, 0u);
            // This is the button's own position on the card. A tap there would close the card and
            // start step 7 if scale 0 did not keep the button from being hit.
            tapAt(rv->foodPopup, {667.5f, 456});
            frames(2);
            EXPECT_TRUE(rv->foodPopup->isVisible()) << "a hidden confirm button cannot be hit";
            // This pick goes to the right plate, so c.left still holds after the switch but
            // c.right no longer does; that is why only the left image is compared again at the
            // end.
            tapDish(1);  // the fourth pick brings it back
            EXPECT_EQ(rv->rightPlate->textureFile(), "RV_food_1.png");
            EXPECT_EQ(rv->confirmButton->numberOfRunningActions(), 1u);
            wait(0.2);
            EXPECT_GT(rv->confirmButton->scale(), 0.8f);
            break;
    }

    clearRecords();
    // Confirming works in every case, even with no dish or one dish picked; the hidden button was
    // brought back above.
    tapOn(rv->confirmButton);
    EXPECT_FALSE(rv->foodPopup->isVisible());
    EXPECT_EQ(rv->dimVeil, nullptr);
    EXPECT_TRUE(rv->leftPlate->isVisible());
    EXPECT_TRUE(rv->rightPlate->isVisible());
    EXPECT_EQ(rv->leftPlate->textureFile(), c.left);
    // Confirm calls step 7 at once, without the half second that follows a continue tap, which is
    // why its voice is already the second sound in the list.
    EXPECT_EQ(rv->dialogueIndex, 8);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"TapButton.mp3", "Ok now tell me.mp3"}));
    // The cleared pointer alone would not show that the veil has left the scene, so the children
    // are searched for a colour layer as well.
    for (const Node* n : rv->children()) EXPECT_EQ(dynamic_cast<const petal::LayerColor*>(n), nullptr);
}

// Menu button and back key lead to the level select in every phase of the evening.
enum class Phase { Talking, ChoosingFood, Proposal, Finished };
struct WayOut {
    Phase phase;
    bool backKey;
};

std::string wayOutName(const WayOut& w) {
    const char* phases[] = {"Talking", "ChoosingFood", "Proposal", "Finished"};
    // gtest accepts only letters, digits and underscores in these names, and they must differ;
    // phase and exit together give eight distinct ones, such as "TalkingBackKey".
    return std::string(phases[static_cast<int>(w.phase)]) + (w.backKey ? "BackKey" : "MenuButton");
}
void PrintTo(const WayOut& w, std::ostream* os) { *os << wayOutName(w); }

class RestaurantWayOutTest : public RestaurantFixture, public ::testing::WithParamInterface<WayOut> {};

INSTANTIATE_TEST_SUITE_P(EveryPhase, RestaurantWayOutTest,
                         ::testing::Values(WayOut{Phase::Talking, false}, WayOut{Phase::Talking, true},
                                           WayOut{Phase::ChoosingFood, false},
                                           WayOut{Phase::ChoosingFood, true}, WayOut{Phase::Proposal, false},
                                           WayOut{Phase::Proposal, true}, WayOut{Phase::Finished, false},
                                           WayOut{Phase::Finished, true}),
                         [](const ::testing::TestParamInfo<WayOut>& c) { return wayOutName(c.param); });

TEST_P(RestaurantWayOutTest, MenuAndBackKeyReturnToTheLevelSelect) {
    startRestaurant();
    switch (GetParam().phase) {
        case Phase::Talking:
            // Half a second into the first line, whose voice started at 2.0 s.
            waitUntil(2.5);
            break;
        case Phase::ChoosingFood:
            openMenu();
            break;
        case Phase::Proposal:
            // Between the clearing of the table at 3 s and the question at 7 s, with staging steps
            // still pending when the level is left.
            waitUntil(playToStep(9) + 4.0);
            break;
        case Phase::Finished:
            waitUntil(playToStep(15) + 1.1);
            break;
    }
    // Getting to the phase plays sounds and taps buttons; only what the exit itself causes may
    // count below.
    clearRecords();
    if (GetParam().backKey) {
        back();
        bool stoppedAll = false;
        // Other sound events may come along with the stop, so it is enough that one of them is
        // StopAll.
        for (const gametest::SoundEvent& e : soundEvents())
            stoppedAll |= e.kind == gametest::SoundEvent::StopAll;
        EXPECT_TRUE(stoppedAll);
        wait(1.1);
    } else {
        tapOn(rv->menuButton);
        EXPECT_EQ(effectCount("TapButton.mp3"), 1u);
        // The button's way out takes longer than the back key's, hence the extra 0.55 s compared
        // with the branch above.
        wait(0.55 + 1.1);
    }
    EXPECT_EQ(screenName(), "LevelScreen");
    // Leaving this way shows no full-screen advert in any phase, unlike the next button at the end
    // of the evening.
    EXPECT_EQ(hostCallCount("ShowFullScreenAd"), 0u);
}

}  // namespace
