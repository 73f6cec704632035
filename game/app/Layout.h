#pragma once
// The design canvas and the tall-screen layout rule every screen follows.
namespace petal {
class Node;
}

// 1024 when the window is wider than tall, else 768 (compares the window size on every call).
float designWidth();
// 768 when the window is wider than tall, else 1024.
float designHeight();

// The tall-screen offset added to the y of the buttons along the top edge.
inline constexpr float kTallOffset = 130.f;
// The squeeze along the long axis of the canvas on tall screens.
inline constexpr float kTallSqueeze = 0.8f;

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
