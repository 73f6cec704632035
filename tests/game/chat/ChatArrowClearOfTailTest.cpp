// The next-message arrow stands clear of each bubble's tail, in portrait: the pictures' opaque
// pixels are laid where the dump puts their sprites (mirroring included) and compared on the canvas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "game/levels/chat/ChatView.h"
#include "tests/game/GameFixture.h"

namespace {

constexpr int kW = 768, kH = 1024;  // the portrait canvas

// Canvas cells covered by the opaque pixels of a picture drawn in box; rows from startRow down
// to the picture's foot only (startRow 0: all of it).
std::vector<bool> cover(const petal::Image& img, const petal::Rect& box, bool flipped, int startRow = 0) {
    std::vector<bool> cells(kW * kH, false);
    for (int py = startRow; py < img.height; ++py)
        for (int px = 0; px < img.width; ++px) {
            if (img.pixels[(static_cast<size_t>(py) * img.width + px) * 4 + 3] < 128) continue;
            const float u = (px + 0.5f) / img.width, v = (py + 0.5f) / img.height;
            const int x = static_cast<int>(box.minX() + (flipped ? 1 - u : u) * box.size.width);
            const int y = static_cast<int>(box.maxY() - v * box.size.height);
            if (x >= 0 && x < kW && y >= 0 && y < kH) cells[static_cast<size_t>(y) * kW + x] = true;
        }
    return cells;
}

// The first row below the bubble's body: its middle column's last opaque pixel ends the body, and
// what lies lower in the picture is the tail.
int tailRow(const petal::Image& img) {
    const int mid = img.width / 2;
    int last = 0;
    for (int py = 0; py < img.height; ++py)
        if (img.pixels[(static_cast<size_t>(py) * img.width + mid) * 4 + 3] >= 128) last = py;
    return last + 1;
}

class ChatArrowClearOfTailTest : public GameFixture {};

TEST_F(ChatArrowClearOfTailTest, TheArrowLiesOffBothBubblesTails) {
    startLevel(ChatView::createScene());
    wait(3.0);  // the bubbles are in and the first message's arrow has grown
    auto* chat = layer<ChatView>();
    ASSERT_NE(chat, nullptr);
    const petal::Image bubble = petal::decodePng(ROSELUNE_TEST_ASSET_DIR "/CV_popup.png");
    const petal::Image arrow = petal::decodePng(ROSELUNE_TEST_ASSET_DIR "/PanelNext.png");
    ASSERT_FALSE(bubble.empty() || arrow.empty());
    const int tail = tailRow(bubble);
    ASSERT_LT(tail, bubble.height) << "the bubble has no tail below its body";

    // The arrow stands at the boy's bubble while he types, at the girl's while she does: both
    // places are checked against both bubbles.
    std::vector<petal::Rect> arrowBoxes;
    const std::vector<petal::NodeInfo> nodes = dump();
    for (const petal::NodeInfo& n : nodes)
        if (n.node == chat->chatArrow) arrowBoxes.push_back(n.box);
    ASSERT_EQ(arrowBoxes.size(), 1u);
    const float w = arrowBoxes[0].size.width, h = arrowBoxes[0].size.height;
    arrowBoxes.push_back(
        {{662 - w / 2, 512 + (638 - 512) * 0.8f - h / 2}, {w, h}});  // the girl's arrow place

    for (petal::Sprite* side : {chat->boyBubble, chat->girlBubble}) {
        for (const petal::NodeInfo& n : nodes) {
            if (n.node != side) continue;
            const std::vector<bool> tailCells = cover(bubble, n.box, side->isFlippedX(), tail);
            for (const petal::Rect& at : arrowBoxes) {
                const std::vector<bool> arrowCells = cover(arrow, at, false);
                int shared = 0;
                for (size_t i = 0; i < tailCells.size(); ++i) shared += tailCells[i] && arrowCells[i];
                EXPECT_EQ(shared, 0) << (side == chat->boyBubble ? "boy's" : "girl's")
                                     << " tail under the arrow at (" << at.midX() << ", " << at.midY() << ")";
            }
        }
    }
}

}  // namespace
