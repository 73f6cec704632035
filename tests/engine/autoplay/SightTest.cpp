// What the autoplayer sees at a glance: boxes in canvas points through every parent's placing,
// visibility taken from the parents, actions running on a node, and a new glance at a changed
// screen that shows the screen as it is now (nothing of a node that has gone).
#include <gtest/gtest.h>

#include <memory>

#include "engine/actions/Actions.h"
#include "engine/autoplay/Autoplay.h"
#include "engine/platform/HeadlessSession.h"
#include "engine/scene/Node.h"

namespace petal {
namespace {

struct Room {
    HeadlessSession session;
    Scene* scene = nullptr;
    Node* shelf = nullptr;  // scaled twice, moved to (100, 50)
    Node* box = nullptr;    // 10 by 20 at (5, 5) on the shelf
};

void build(Room& room) {
    auto scene = std::make_unique<Scene>();
    room.scene = scene.get();
    auto shelf = std::make_unique<Node>();
    shelf->setPosition({100, 50});
    shelf->setScale(2.f);
    room.shelf = room.scene->addChild(std::move(shelf), 0);
    auto box = std::make_unique<Node>();
    box->setContentSize({10, 20});
    box->setPosition({5, 5});
    room.box = room.shelf->addChild(std::move(box), 0);
    room.session.startScene(std::move(scene));
    room.session.frames(1);
}

const SeenNode* seen(const Sight& sight, const Node* node) {
    for (const SeenNode& n : sight.nodes())
        if (n.node() == node) return &n;
    return nullptr;
}

TEST(SightTest, BoxesLieInCanvasPointsThroughEveryParentAndHiddenParentsHideTheirChildren) {
    Room room;
    build(room);
    Sight sight;
    sight.glance(room.scene, "Room", 0.0, false, {768, 1024});
    ASSERT_EQ(sight.nodes().size(), 3u);  // the scene, the shelf, the box
    const SeenNode* box = seen(sight, room.box);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->depth(), 2);
    EXPECT_FLOAT_EQ(box->box().minX(), 110.f);
    EXPECT_FLOAT_EQ(box->box().minY(), 60.f);
    EXPECT_FLOAT_EQ(box->box().size.width, 20.f);
    EXPECT_FLOAT_EQ(box->box().size.height, 40.f);
    EXPECT_TRUE(box->visible());
    EXPECT_FALSE(box->busy());

    room.shelf->setVisible(false);
    room.box->runAction(rotateBy(1.f, 90.f));
    sight.glance(room.scene, "Room", 0.1, false, {768, 1024});
    box = seen(sight, room.box);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->visible());
    EXPECT_TRUE(box->busy());
}

TEST(SightTest, ANewGlanceShowsTheScreenAsItIsNowAndNothingOfANodeThatHasGone) {
    Room room;
    build(room);
    Sight sight;
    sight.glance(room.scene, "Room", 0.0, false, {768, 1024});
    ASSERT_NE(seen(sight, room.box), nullptr);

    room.box->removeFromParent();
    auto lid = std::make_unique<Node>();
    lid->setContentSize({4, 4});
    Node* lidNode = room.scene->addChild(std::move(lid), 0);
    room.session.frames(1);  // the box is destroyed at the end of the frame
    sight.glance(room.scene, "Room", 0.1, false, {768, 1024});
    ASSERT_EQ(sight.nodes().size(), 3u);  // the scene, the shelf, the lid
    const SeenNode* lidSeen = seen(sight, lidNode);
    ASSERT_NE(lidSeen, nullptr);
    EXPECT_EQ(lidSeen->depth(), 1);
    EXPECT_FLOAT_EQ(lidSeen->box().size.width, 4.f);
    EXPECT_EQ(sight.find("anything"), nullptr);
}

}  // namespace
}  // namespace petal
