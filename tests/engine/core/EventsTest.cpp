// Touch and key dispatch: one touch at a time, topmost listener first, claims, and which
// listeners may act.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/platform/HeadlessSession.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"

namespace petal {
namespace {

// The listeners of a test append to one log, so the order across listeners shows, not just the
// order within each. joined() puts a single space between entries and gives "" for an empty log,
// which is how the tests check that nobody was called.
struct Recorder {
    std::vector<std::string> calls;
    std::string joined() const {
        std::string s;
        for (const auto& c : calls) s += (s.empty() ? "" : " ") + c;
        return s;
    }
};

// The callbacks copy name but hold rec by reference, so rec has to outlive any dispatch to this
// listener. claim is what onBegan returns: with false, moved and ended stay silent afterwards.
// Ownership goes to the dispatcher; the returned pointer is only borrowed.
TouchListener* listen(Node* node, const std::string& name, Recorder& rec, bool claim = true) {
    auto l = std::make_unique<TouchListener>();
    l->onBegan = [&rec, name, claim](const Touch&) {
        rec.calls.push_back("began:" + name);
        return claim;
    };
    l->onMoved = [&rec, name](const Touch&) { rec.calls.push_back("moved:" + name); };
    l->onEnded = [&rec, name](const Touch&) { rec.calls.push_back("ended:" + name); };
    l->onCancelled = [&rec, name](const Touch&) { rec.calls.push_back("cancelled:" + name); };
    return engine().events().addTouchListener(std::move(l), node);
}

// The key's number goes into the entry, so the back key heard on "front" reads "key6:front". The
// callback returns nothing, so a key has no claim to make.
KeyListener* listenKeys(Node* node, const std::string& name, Recorder& rec) {
    auto l = std::make_unique<KeyListener>();
    l->onKeyReleased = [&rec, name](KeyCode k) {
        rec.calls.push_back("key" + std::to_string(int(k)) + ":" + name);
    };
    return engine().events().addKeyListener(std::move(l), node);
}

class EventsTest : public ::testing::Test {
protected:
    EventsTest() {
        auto scene = Scene::create();
        // Taken before the move below hands the scene over; root stays a borrowed pointer.
        root = scene.get();
        session.startScene(std::move(scene));
    }
    HeadlessSession session;
    Scene* root = nullptr;
    Recorder rec;
};

TEST_F(EventsTest, TopmostFirstAndOnlyClaimantsHearTheRest) {
    // Drawing order: under (z -1 under back, so behind it), back, back.child (z 2), front (z 1
    // under the scene, drawn after back's subtree), hidden (invisible, still counted).
    Node* back = root->addChild(std::make_unique<Layer>(), 0);
    Node* backChild = back->addChild(std::make_unique<Node>(), 2);
    Node* under = back->addChild(std::make_unique<Node>(), -1);
    Node* front = root->addChild(std::make_unique<Layer>(), 1);
    Node* hidden = root->addChild(std::make_unique<Node>(), 5);
    hidden->setVisible(false);
    listen(back, "back", rec);
    // Neither a claim nor a refusal stops began from going further down: hidden claims, front
    // refuses, and child, back and under still hear it.
    listen(front, "front", rec, /*claim=*/false);
    listen(backChild, "child", rec);
    listen(hidden, "hidden", rec);
    listen(under, "under", rec, /*claim=*/false);
    listenKeys(back, "back", rec);
    listenKeys(front, "front", rec);

    session.press(10, 10);
    session.move(20, 20);
    session.release();
    session.back();
    EXPECT_EQ(rec.joined(),
              "began:hidden began:front began:child began:back began:under "
              "moved:hidden moved:child moved:back ended:hidden ended:child ended:back "
              "key6:front key6:back");
}

TEST_F(EventsTest, ASecondTouchWhileOneIsHeldIsIgnored) {
    Node* n = root->addChild(std::make_unique<Node>());
    listen(n, "n", rec);
    EventDispatcher& ev = session.engine().events();
    // The touches go straight to the dispatcher, so a second one can begin before the first has
    // ended. The touch at (2, 2) leaves no entry, and the one at (3, 3) is heard because the first
    // was ended by then.
    ev.touchBegan({1, 1});
    ev.touchBegan({2, 2});
    EXPECT_TRUE(ev.touchActive());
    ev.touchEnded({1, 1});
    ev.touchBegan({3, 3});
    EXPECT_EQ(rec.joined(), "began:n ended:n began:n");
}

TEST_F(EventsTest, OnlyListenersOfRunningUnpausedNodesThatAreEnabledAct) {
    struct Case {
        const char* what;
        void (*spoil)(Node* node, TouchListener* l);
        // True when spoil takes the holder itself out of the scene. The holder may be destroyed by
        // the time the tap has played its frames, so the cleanup must not touch it again.
        bool removesHolder;
    };
    const Case cases[] = {
        {"acting", [](Node*, TouchListener*) {}, false},
        {"disabled", [](Node*, TouchListener* l) { l->setEnabled(false); }, false},
        {"node paused", [](Node* n, TouchListener*) { n->pause(); }, false},
        {"node removed", [](Node* n, TouchListener*) { n->removeFromParent(); }, false},
        {"parent removed", [](Node* n, TouchListener*) { n->parent()->removeFromParent(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rec.calls.clear();
        Node* holder = root->addChild(std::make_unique<Node>());
        Node* n = holder->addChild(std::make_unique<Node>());
        TouchListener* l = listen(n, "n", rec);
        c.spoil(n, l);
        session.tap(5, 5);
        // what is a plain char pointer; wrapping it in a string compares the text, not the
        // addresses.
        EXPECT_EQ(rec.joined(), std::string(c.what) == "acting" ? "began:n ended:n" : "");
        if (!c.removesHolder) holder->removeFromParent();
        // Removed nodes are destroyed at the end of a frame, so this one clears the case away
        // before the next adds its own nodes.
        session.frames(1);
    }
    // A node that never joined the running scene: its listener never acts.
    auto outside = std::make_unique<Node>();
    rec.calls.clear();
    // Adding the listener works without a running scene; it is the dispatch that passes it over.
    listen(outside.get(), "outside", rec);
    session.tap(5, 5);
    EXPECT_EQ(rec.joined(), "");
}

TEST_F(EventsTest, ListenersMayRemoveThemselvesAndOthersMidDispatch) {
    Node* a = root->addChild(std::make_unique<Node>(), 2);
    Node* b = root->addChild(std::make_unique<Node>(), 1);
    auto l = std::make_unique<TouchListener>();
    // a has the higher z, so this callback runs before b's listener gets its turn. It claims the
    // touch, but with its node removed no "ended:a" follows.
    l->onBegan = [&](const Touch&) {
        rec.calls.push_back("began:a");
        b->removeFromParent();  // b's listener is next in line
        a->removeFromParent();  // and a's own, while it runs
        return true;
    };
    engine().events().addTouchListener(std::move(l), a);
    listen(b, "b", rec);
    session.tap(5, 5);
    EXPECT_EQ(rec.joined(), "began:a");
    // Both listeners went with their nodes, without any explicit call to remove them.
    EXPECT_EQ(engine().events().listenerCount(), 0u);
    EXPECT_FALSE(engine().events().touchActive());
}

// Listeners go with their node whether it ran actions or not, and one given to a node after
// its removal goes when the node is destroyed.
TEST_F(EventsTest, ListenersLeaveWithTheirNodeHoweverItGoes) {
    Node* busy = root->addChild(std::make_unique<Node>());
    busy->runAction(delayTime(10.f));
    listen(busy, "busy", rec);
    listenKeys(busy, "busy", rec);
    Node* idle = root->addChild(std::make_unique<Node>());
    listen(idle, "idle", rec);
    busy->removeFromParent();
    idle->removeFromParent();
    EXPECT_EQ(engine().events().listenerCount(), 0u);

    auto loose = std::make_unique<Node>();
    listen(loose.get(), "loose", rec);
    loose->cleanup();
    listen(loose.get(), "late", rec);  // after its work was dropped
    loose.reset();
    EXPECT_EQ(engine().events().listenerCount(), 0u);
}

TEST_F(EventsTest, SwitchingInputOffCancelsTheHeldTouch) {
    Node* n = root->addChild(std::make_unique<Node>());
    listen(n, "n", rec);
    session.press(5, 5);
    // The held touch ends here with a cancel, so the move and release below add no entry. The tap
    // after switching back on starts afresh with its own began.
    engine().events().setInputEnabled(false);
    session.move(6, 6);
    session.release();
    engine().events().setInputEnabled(true);
    session.tap(7, 7);
    EXPECT_EQ(rec.joined(), "began:n cancelled:n began:n ended:n");
}

}  // namespace
}  // namespace petal
