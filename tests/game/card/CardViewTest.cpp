// The card maker on the virtual clock: construction, the paged tools, the shared variant
// counter, the touch locks, the completion and the way on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/levels/card/cardView.h"
#include "tests/game/GameFixture.h"
#include "tests/game/NextButtonPulse.h"

namespace {

using petal::Vec2;

// Drives the card maker by touch, turning places on its layer into screen taps and letting the
// virtual clock run past each animation. The helpers build on one another: a tap at a point, a
// tool used and waited out, the page turned first, then all five tools in a row. Tests that tap
// call startListening() first and read the level's own nodes and counters afterwards. Bursts are
// read from the layer's children, so a test must look before they are spent.
class CardViewTest : public GameFixture {
protected:
    // Looked up on each call rather than stored, because several tests start a second scene and a
    // pointer kept from the first would no longer be the running level.
    cardView* card() const { return layer<cardView>(); }

    void startCard() {
        // Read before startLevel(), which may itself set a scene running; afterwards the two cases
        // could no longer be told apart.
        const bool first = runningScene() == nullptr;
        startLevel(cardView::createScene());
        // A scene already running gives way at the next frame, and the new one's clock starts then.
        if (!first) frames(1);
        ASSERT_NE(card(), nullptr);
    }
    // A fresh card scene, listening.
    void startListening() {
        startCard();
        wait(2.0);
    }
    void tapLayer(Vec2 p) {
        // Nodes are placed in the layer's space, which is squeezed to 0.8. The menu button, for
        // instance, sits at y 1094 there, above a 1024-high canvas, so a tap at the raw position
        // would miss it.
        const Vec2 world = card()->convertToWorldSpace(p);
        tap(world.x, world.y);
    }
    // Tools are numbered from 1, as in their image names, while the array starts at 0.
    void tapTool(int k) { tapLayer(card()->cardTools[k - 1]->position()); }
    void tapNextArrow() { tapLayer(card()->panelNextArrow->position()); }
    void tapPrevArrow() { tapLayer(card()->panelPrevArrow->position()); }
    // Tool tap, then past the 0.5 s hold and the tool's own 0.6 s pulse.
    void useTool(int k) {
        tapTool(k);
        wait(0.6);
    }
    // Arrow tap, then past its 0.5 s pulse.
    void turnTo(int page) {
        // Each pass moves one page towards the target, and with three pages two taps are the most
        // needed: 1 to 2 to 3. On the right page already, the loop taps nothing and no time
        // passes.
        for (int tries = 0; tries < 3 && card()->panelPage != page; ++tries) {
            card()->panelPage < page ? tapNextArrow() : tapPrevArrow();
            wait(0.5);
        }
        ASSERT_EQ(card()->panelPage, page);
    }
    void useToolOnItsPage(int k) {
        turnTo(k <= 2 ? 1 : k <= 4 ? 2 : 3);
        useTool(k);
    }
    void completeLevel() {
        // Expects page 1 and a fresh counter. The five taps show variants 1, 2, 3, 4 and 1 again,
        // and leave page 3 open with the counter at 2, which later tests build on.
        for (int k = 1; k <= 5; ++k) useToolOnItsPage(k);
    }
    std::vector<petal::ParticleSystem*> bursts() const {
        std::vector<petal::ParticleSystem*> found;
        // Child order is kept, so tests read the newest burst with back().
        for (petal::Node* n : card()->children())
            if (auto* p = dynamic_cast<petal::ParticleSystem*>(n)) found.push_back(p);
        return found;
    }
    size_t fullScreenBursts() const {
        size_t n = 0;
        // The exact place tells the completion's burst from a tool's: the card and frame bursts
        // sit at x 380, just four points from the centre's 384.
        for (petal::ParticleSystem* p : bursts()) n += p->position() == Vec2{384, 512};
        return n;
    }
    petal::Sprite* pictureOf(int tool) const {
        cardView* c = card();
        // Tool order, not drawing order: the rose is drawn before the sticker, yet the sticker
        // belongs to tool 3 and the rose to tool 4.
        petal::Sprite* layers[] = {c->cardLayer, c->frameLayer, c->stickerLayer, c->roseLayer, c->textLayer};
        return layers[tool - 1];
    }
};

TEST_F(CardViewTest, BuildsTheCardAndThePanelInOrder) {
    startCard();
    cardView* c = card();
    struct Expected {
        petal::Sprite* node;
        const char* texture;
        Vec2 position;
        bool visible;
    };
    // The rows stand in drawing order, so moving a row changes what is tested. The 130 is the tall
    // canvas's offset: it lifts the top buttons from 964 and lowers the panel from 0 to -130.
    const Expected expected[] = {
        {c->background, "VC_bg.png", {384, 512}, true},
        {c->cardLayer, "VC_card_1.png", {380, 512}, true},
        {c->frameLayer, "VC_fram_3.png", {380, 512}, false},
        {c->roseLayer, "VC_rose_1.png", {636, 315}, false},
        {c->stickerLayer, "VC_stiker_3.png", {402, 696}, false},
        {c->textLayer, "VC_text_1.png", {408, 343}, false},
        {c->bottomPanel, "BottomPanel.png", {384, -130}, true},
        {c->cardTools[0], "VC_tool_1.png", {235, 5}, true},
        {c->cardTools[1], "VC_tool_2.png", {502, 5}, true},
        {c->cardTools[2], "VC_tool_3.png", {235, 5}, true},
        {c->cardTools[3], "VC_tool_4.png", {502, 5}, true},
        {c->cardTools[4], "VC_tool_5.png", {368, 5}, true},
        {c->panelPrevArrow, "PanelNext.png", {50, 10}, true},
        {c->panelNextArrow, "PanelNext.png", {718, 10}, true},
        {c->menuButton, "setting_Menu.png", {60, 964 + 130}, true},
        {c->nextButton, "setting_next.png", {708, 964 + 130}, true},
    };
    const std::vector<petal::Node*>& kids = c->children();
    // More children may follow the listed ones, but fewer would make the indexing below run past
    // the end, hence the fatal check.
    ASSERT_GE(kids.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].texture);
        EXPECT_EQ(kids[i], expected[i].node) << "drawing order " << i;
        EXPECT_EQ(expected[i].node->textureFile(), expected[i].texture);
        EXPECT_EQ(expected[i].node->position(), expected[i].position);
        EXPECT_EQ(expected[i].node->isVisible(), expected[i].visible);
        EXPECT_EQ(expected[i].node->zOrder(), 0);
    }
    EXPECT_EQ(c->bottomPanel->anchorPoint(), (Vec2{0.5f, 0.f}));
    EXPECT_TRUE(c->panelPrevArrow->isFlippedX());
    EXPECT_FALSE(c->panelNextArrow->isFlippedX());
    EXPECT_EQ(c->panelPrevArrow->opacity(), 150);
    EXPECT_EQ(c->panelNextArrow->opacity(), 255);
    // The button is hidden by its zero scale, not by its visibility, which the table above expects
    // to be true.
    EXPECT_EQ(c->nextButton->scale(), 0.f);
    EXPECT_EQ(c->panelPage, 1);
    EXPECT_EQ(c->cardVariant, 1);
    EXPECT_EQ(c->scaleY(), 0.8f);

    // Tools 1 and 2 spin in from half a turn over 0.15 s; the others stay hidden.
    for (petal::Sprite* tool : c->cardTools) {
        EXPECT_EQ(tool->scale(), 0.f);
        EXPECT_EQ(tool->rotation(), 180.f);
    }
    wait(0.15);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(c->cardTools[k]->scale(), k < 2 ? 1.f : 0.f);
        EXPECT_EQ(c->cardTools[k]->rotation(), k < 2 ? 0.f : 180.f);
    }
}

class LandscapeCardViewTest : public CardViewTest {
protected:
    // Set in the constructor because the test framework runs it before SetUp(), so the wide window
    // is known before any scene is started.
    LandscapeCardViewTest() { window_ = {1024, 768}; }
};

// The wide layer is squeezed in x only, so tallOffset, which counters the tall layer's squeeze
// in y, would push the panel, its tools and arrows below the canvas and the top buttons above
// it: on the wide canvas they keep their places without it.
TEST_F(LandscapeCardViewTest, UsesTheLandscapePlacesOnTheCanvas) {
    startCard();
    cardView* c = card();
    EXPECT_EQ(c->background->position(), (Vec2{512, 384}));
    EXPECT_EQ(c->bottomPanel->position(), (Vec2{512, 0}));
    // The tall canvas has this tool at y 5, which is 135 less the offset of 130; the arrows' 140
    // and 10 differ in the same way.
    EXPECT_EQ(c->cardTools[0]->position(), (Vec2{235, 135}));
    EXPECT_EQ(c->panelPrevArrow->position(), (Vec2{50, 140}));
    EXPECT_EQ(c->panelNextArrow->position(), (Vec2{974, 140}));
    EXPECT_EQ(c->menuButton->position(), (Vec2{60, 708}));
    EXPECT_EQ(c->nextButton->position(), (Vec2{964, 708}));
    EXPECT_EQ(c->scaleX(), 0.8f);
}

TEST_F(CardViewTest, ToolsOneToFiveOnceEachComposeTheCardAndCompleteTheLevel) {
    startListening();
    const char* const shows[] = {"VC_card_1.png", "VC_fram_2.png", "VC_stiker_3.png", "VC_rose_4.png",
                                 "VC_text_1.png"};
    // Each tool's small burst sits on its picture; the completion's at the canvas centre.
    const Vec2 burstAt[] = {{380, 512}, {380, 512}, {402, 696}, {636, 315}, {408, 343}};
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        // Checked at the top of each round, so the last look comes after four tools and just
        // before the fifth completes the card.
        EXPECT_EQ(effectCount("Sparkle1.mp3"), 0u) << "not complete yet";
        turnTo(k <= 2 ? 1 : k <= 4 ? 2 : 3);
        // A bare tap instead of useTool(), since the burst has to be examined before the clock
        // moves on.
        tapTool(k);
        ASSERT_FALSE(bursts().empty());
        // Tool 5 adds two bursts in one tap, its own and then the completion's, so the newest one
        // is at the centre in that round.
        EXPECT_EQ(bursts().back()->position(), (k == 5 ? Vec2{384, 512} : burstAt[k - 1]));
        EXPECT_EQ(bursts().back()->zOrder(), 1000);
        wait(0.6);
        EXPECT_EQ(pictureOf(k)->textureFile(), shows[k - 1]);
        EXPECT_TRUE(pictureOf(k)->isVisible());
        // The records are not cleared between rounds, so the count grows with k: one tap sound and
        // one small sparkle for each tool so far.
        EXPECT_EQ(effectCount("TapItem.mp3"), size_t(k));
        EXPECT_EQ(effectCount("Sparkle2.mp3"), size_t(k));
    }
    const std::vector<petal::ParticleSystem*> last = bursts();
    ASSERT_GE(last.size(), 2u);
    EXPECT_EQ(last[last.size() - 2]->position(), burstAt[4]) << "tool 5's own burst, then the completion's";
    EXPECT_EQ(effectCount("Sparkle1.mp3"), 1u);
    EXPECT_EQ(fullScreenBursts(), 1u);
    // Five steps from 1 with a wrap after 4: 1, 2, 3, 4, 1, and 2 is next.
    EXPECT_EQ(card()->cardVariant, 2);

    // Both start outside the range of the pulse, so the first frame replaces them. The scale is
    // sampled frame by frame because the swell's two ends fall at different moments.
    float low = 2, high = 0;
    for (int f = 0; f < 30; ++f) {
        frames(1);
        low = std::min(low, card()->nextButton->scale());
        high = std::max(high, card()->nextButton->scale());
    }
    EXPECT_NEAR(high, 1.1f, 0.01f);
    EXPECT_NEAR(low, 1.0f, 0.01f);
}

TEST_F(CardViewTest, AllToolsDrawFromTheOneSharedCounter) {
    struct Tap {
        int tool;
        const char* shows;
    };
    // The frame was built with variant 3, but its first tap shows the counter's value.
    const Tap taps[] = {
        {2, "VC_fram_1.png"}, {1, "VC_card_2.png"}, {2, "VC_fram_3.png"},
        {2, "VC_fram_4.png"}, {2, "VC_fram_1.png"}, {1, "VC_card_2.png"},
    };
    startListening();
    for (const Tap& t : taps) {
        SCOPED_TRACE(t.shows);
        // The table uses tools 1 and 2 alone. Both are on page 1, so no page turn is needed
        // between taps.
        useTool(t.tool);
        EXPECT_EQ(pictureOf(t.tool)->textureFile(), t.shows);
        // The counter is read after its step: the tap that shows variant 4 must leave it at 1, not
        // 5.
        EXPECT_GE(card()->cardVariant, 1);
        EXPECT_LE(card()->cardVariant, 4);
    }
}

TEST_F(CardViewTest, DimmedArrowsIgnoreTaps) {
    struct Case {
        int page;
        bool next;  // which arrow is tapped
        int pageAfter;
    };
    const Case cases[] = {
        {1, false, 1}, {1, true, 2}, {2, true, 3}, {3, true, 3}, {3, false, 2}, {2, false, 1},
    };
    startListening();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + (c.next ? " next" : " prev"));
        // Each row starts on the page where the row before ended, so this normally taps nothing;
        // it keeps a row valid if the table is reordered.
        turnTo(c.page);
        ASSERT_EQ(card()->panelPage, c.page);
        clearRecords();
        c.next ? tapNextArrow() : tapPrevArrow();
        const bool works = c.pageAfter != c.page;
        // Sound, pulse and page number are checked before any wait, as they change with the tap
        // itself. The opacities and the tools' scales are read after the pulse has run out.
        EXPECT_EQ(effectCount("TapButton.mp3"), works ? 1u : 0u);
        petal::Sprite* arrow = c.next ? card()->panelNextArrow : card()->panelPrevArrow;
        EXPECT_EQ(arrow->numberOfRunningActions(), works ? 1u : 0u);
        EXPECT_EQ(card()->panelPage, c.pageAfter);
        wait(0.5);
        EXPECT_EQ(card()->panelPrevArrow->opacity(), c.pageAfter == 1 ? 150 : 255);
        EXPECT_EQ(card()->panelNextArrow->opacity(), c.pageAfter == 3 ? 150 : 255);
        // Only the page's tools show.
        for (int k = 1; k <= 5; ++k) {
            const int page = k <= 2 ? 1 : k <= 4 ? 2 : 3;
            EXPECT_EQ(card()->cardTools[k - 1]->scale(), page == c.pageAfter ? 1.f : 0.f) << "tool " << k;
        }
    }
}

TEST_F(CardViewTest, ToolTapsWaitForTheArrowsAndEveryTouchWaitsForTheToolHold) {
    startListening();
    tapNextArrow();
    wait(0.2);  // page 2's tools are in, but the arrow still pulses
    clearRecords();
    tapTool(3);
    EXPECT_EQ(effectCount("TapItem.mp3"), 0u);
    EXPECT_FALSE(card()->stickerLayer->isVisible());
    // Brings the arrow to the end of its 0.5 s pulse. The same tap as before now has to work,
    // which shows that the arrow was what held it back.
    wait(0.3);
    tapTool(3);
    EXPECT_EQ(effectCount("TapItem.mp3"), 1u);
    EXPECT_TRUE(card()->stickerLayer->isVisible());

    // For 0.5 s after a tool tap nothing answers: another tool, an arrow, the menu button.
    clearRecords();
    wait(0.2);
    tapTool(4);
    tapPrevArrow();
    tapLayer(card()->menuButton->position());
    wait(0.1);
    // Two of the three taps would have sounded had they been taken. The page and the rose are
    // checked as well, so a silent effect would show too.
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_EQ(card()->panelPage, 2);
    EXPECT_FALSE(card()->roseLayer->isVisible());
    wait(0.2);  // 0.6 s after the tap
    tapTool(4);
    EXPECT_EQ(effectCount("TapItem.mp3"), 1u);
    EXPECT_TRUE(card()->roseLayer->isVisible());
}

TEST_F(CardViewTest, AToolStillPulsingWhenThePageTurnsStaysOffThePage) {
    startListening();
    tapTool(1);
    // Must fall between the 0.5 s touch hold and the 0.6 s pulse. A shorter wait leaves the arrow
    // deaf, a longer one leaves no pulse to carry over the page turn.
    wait(0.52);  // touch is back, tool 1 still has 0.1 s of its pulse to run
    ASSERT_GT(card()->cardTools[0]->numberOfRunningActions(), 0u);
    tapNextArrow();
    ASSERT_EQ(card()->panelPage, 2);
    wait(0.5);
    // A pulse left running would end by bringing the tool back to full size on a page where it
    // does not belong.
    EXPECT_EQ(card()->cardTools[0]->scale(), 0.f);
    EXPECT_EQ(card()->cardTools[2]->scale(), 1.f);
    // Where tool 1 sat only tool 3 answers now.
    clearRecords();
    tapTool(3);
    EXPECT_EQ(effectCount("TapItem.mp3"), 1u);
    EXPECT_TRUE(card()->stickerLayer->isVisible());
    // Tools 1 and 3 share the point (235, 5). Had tool 1 taken the tap, the card would have gone
    // on to variant 2.
    EXPECT_EQ(card()->cardLayer->textureFile(), "VC_card_1.png");
}

TEST_F(CardViewTest, AfterCompletionEveryToolTapReplaysTheFullScreenBurst) {
    startListening();
    completeLevel();
    const int taps[] = {5, 5, 5};
    size_t expected = 1;
    for (int k : taps) {
        // No page turn is needed: completing the level leaves page 3 open, and tool 5 is there.
        useTool(k);
        ++expected;
        EXPECT_EQ(effectCount("Sparkle1.mp3"), expected);
        // Counts bursts still on the layer, so the first must outlast the three taps: it is about
        // 2.4 s old when the fourth is counted.
        EXPECT_EQ(fullScreenBursts(), expected);
    }
    EXPECT_EQ(card()->textLayer->textureFile(), "VC_text_4.png");  // variants 2, 3, 4 after 1
}

TEST_F(CardViewTest, SpentBurstsLeaveTheLayer) {
    startListening();
    tapTool(1);
    ASSERT_EQ(bursts().size(), 1u);
    const size_t live = bursts().front()->particleCount();
    wait(0.2);
    // Guards the last check: without it, a burst that showed no particles at all would pass as
    // spent.
    EXPECT_GT(bursts().front()->particleCount(), 0u) << "still sparkling (" << live << " at the tap)";
    wait(3.0);  // emits for 0.3 s, each particle lives about 0.7 s
    EXPECT_TRUE(bursts().empty());
}

TEST_F(CardViewTest, OnlyTheNewestPulseShowsSoTheOlderOnesAreDropped) {
    expectOnlyTheNewestPulseRuns(
        *this,
        [this] {
            startListening();
            completeLevel();
            return PulseSubject{card(), card()->nextButton, card()->cardTools[4]};
        },
        cardView::kNextPulseTag);
}

TEST_F(CardViewTest, TheNextButtonLeadsToTheRestaurantWithTheAdverts) {
    startListening();
    clearRecords();
    // At scale 0 the button gives a tap nothing to hit. The full second that follows is longer
    // than the way on takes once the button works.
    tapLayer(card()->nextButton->position());
    wait(1.0);
    EXPECT_EQ(effectCount("TapButton.mp3"), 0u) << "hidden until the card is done";
    EXPECT_EQ(screenName(), "cardView");

    completeLevel();
    clearRecords();
    tapLayer(card()->nextButton->position());
    EXPECT_EQ(effectCount("TapButton.mp3"), 1u);
    // The list is compared whole, so the order counts: the advert is shown before the next one is
    // requested. Clearing the records first keeps earlier host calls out.
    EXPECT_EQ(hostMethods(), (std::vector<std::string>{"ShowFullScreenAd", "requestNewInterstitial"}));
    wait(0.5);
    EXPECT_EQ(screenName(), "cardView");
    wait(0.2);
    EXPECT_EQ(screenName(), "RestorentView");
}

TEST_F(CardViewTest, LeavingDiscardsTheCard) {
    startListening();
    useTool(1);
    useTool(2);
    useTool(1);
    // The counter is shared, so the taps show card 1, frame 2 and card 3. This makes sure that
    // there is a changed card to discard.
    ASSERT_EQ(card()->cardLayer->textureFile(), "VC_card_3.png");
    tapLayer(card()->menuButton->position());
    wait(0.6);
    EXPECT_EQ(screenName(), "LevelScreen");
    EXPECT_TRUE(journalEvents("store").empty()) << "nothing of the card is kept";

    startListening();
    EXPECT_EQ(card()->cardLayer->textureFile(), "VC_card_1.png");
    EXPECT_FALSE(card()->frameLayer->isVisible());
    EXPECT_EQ(card()->cardVariant, 1);
    useTool(2);
    // A counter carried over from the first visit would have stood at 4 and shown that frame
    // instead.
    EXPECT_EQ(card()->frameLayer->textureFile(), "VC_fram_1.png");
}

}  // namespace
