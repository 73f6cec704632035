#pragma once
// The design canvas and the tall-screen layout rule every screen follows.
namespace petal {
class Node;
}

// Fixes the design canvas from the window's shape (1024 x 768 when it is wider than tall, else
// 768 x 1024), shown whole and centred in the window, stretched back along the long axis by as
// much as the tall layout squeezes it (3:5, or 5:3 when wide); a wide canvas also takes its own
// pictures (kWideArt) in place of the tall ones wherever the pack has them.
void fixDesignCanvas();

// 1024 when the canvas fixed at launch is wide (its window was wider than tall), else 768.
// The canvas stays when the window later goes full screen or is resized.
float designWidth();
// 768 when the canvas fixed at launch is wide, else 1024.
float designHeight();

// The tall-screen offset added to the y of the buttons along the top edge.
inline constexpr float kTallOffset = 130.f;
// The squeeze along the long axis of the canvas on tall screens.
inline constexpr float kTallSqueeze = 0.8f;

// The tall canvas as it is shown: 768 x 1024 stretched back by the squeeze, 3:5 (the window's
// default shape; turned for the wide canvas).
inline constexpr float kTallShownWidth = 768.f, kTallShownHeight = 1024.f / kTallSqueeze;

// The asset folder with the pictures drawn for the wide canvas and its squeeze (backgrounds
// 1280 x 768, panels as wide as the canvas, round shapes that stay round when squeezed in x),
// under the same file names as the tall ones.
inline constexpr const char* kWideArt = "wide";

// How far the buttons along the top edge move up, and the bottom panels down, for the tall
// layout: `tallOffset` on a tall canvas, where it counters the layer's squeeze in y; 0 on a wide
// one, squeezed in x only, where the shift would push them off the canvas.
float edgeOffset(float tallOffset);

// Squeezes the layer by 0.8 along the canvas' long axis when isIphone5 is set; returns the
// tallOffset the layer then uses (130, or 0 when the flag is off and nothing changes).
float applyTallLayoutScale(petal::Node* layer);

// Called first thing in every screen's construction. Sets the layer's `tallOffset` member, if
// it has one (the splash has none and only takes the squeeze).
template <class L>
void applyTallLayout(L* layer) {
    float offset = applyTallLayoutScale(layer);
    if constexpr (requires { layer->tallOffset = offset; }) layer->tallOffset = offset;
}
