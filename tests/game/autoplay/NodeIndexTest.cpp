// The table a policy keeps its nodes in from glance to glance: every node added is found with
// its number through the table's growth, a node never added is not, and a cleared table holds
// nothing and takes nodes again; a set counts a node added twice once.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/Node.h"
#include "game/autoplay/PolicyKit.h"

namespace {

class NodeIndexTest : public ::testing::TestWithParam<int> {};

TEST_P(NodeIndexTest, FindsEveryNodeAddedWithItsNumberAndNoOther) {
    const int count = GetParam();
    std::vector<std::unique_ptr<petal::Node>> nodes;
    for (int i = 0; i <= count; ++i) nodes.push_back(std::make_unique<petal::Node>());
    const petal::Node* stranger = nodes.back().get();

    autoplay::NodeIndex index;
    for (int round = 0; round < 2; ++round) {  // once fresh, once after clear()
        for (int i = 0; i < count; ++i) index.add(nodes[i].get(), 10 * i);
        EXPECT_EQ(index.size(), count);
        for (int i = 0; i < count; ++i) EXPECT_EQ(index.find(nodes[i].get()), 10 * i) << i;
        EXPECT_EQ(index.find(stranger), -1);
        index.clear();
        EXPECT_EQ(index.size(), 0);
        for (int i = 0; i < count; ++i) EXPECT_EQ(index.find(nodes[i].get()), -1) << i;
    }
}

// Empty, within the first table, just past its half, and many times grown.
INSTANTIATE_TEST_SUITE_P(Counts, NodeIndexTest, ::testing::Values(0, 1, 8, 9, 300));

TEST(NodeSetTest, ANodeAddedTwiceCountsOnce) {
    petal::Node a, b;
    autoplay::NodeSet set;
    EXPECT_TRUE(set.empty());
    set.insert(&a);
    set.insert(&a);
    set.insert(&b);
    EXPECT_EQ(set.size(), 2);
    EXPECT_TRUE(set.contains(&a));
    set.clear();
    EXPECT_FALSE(set.contains(&b));
}

}  // namespace
