#pragma once
// The design canvas and the tall-screen layout rule every screen follows.
#include "engine/base/Geometry.h"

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

// True when the canvas fixed at launch is the wide one (1024 x 768).
bool canvasIsWide();

// The one value of a pair written for the two canvases, the wide one first, as the screens
// state their compositions: `byCanvas(wide, tall)`. Each screen keeps its pairs together at
// the top of its file, so both compositions are read in one place.
template <class T>
const T& byCanvas(const T& wide, const T& tall) {
    return canvasIsWide() ? wide : tall;
}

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

// How a screen's layer is zoomed out on the wide canvas, after its squeeze, so that a
// composition drawn for the tall canvas (a face over the panel, a whole figure) fits its
// height: by `scale` (1: not at all), with the layer's line y = `foot` on the canvas' bottom
// edge and its line x = `middle` down the canvas' middle. The layer then shows 768 / scale
// points of height from its foot up.
struct WideZoom {
    float scale = 1.f;
    float foot = 0.f;
    float middle = 512.f;
};
// Nothing changes on the tall canvas or at scale 1.
void applyWideZoom(petal::Node* layer, WideZoom zoom);
// The point of a zoomed layer that shows where `p` shows on a layer not zoomed: for the pieces
// that keep their place on the screen, the buttons in the corners.
petal::Vec2 unzoomed(petal::Vec2 p, WideZoom zoom);

// The part of the layer's space that shows on the canvas, once the layer is squeezed and zoomed.
petal::Rect shownArea(const petal::Node* layer);
// Places a background in the middle of what the layer shows, or at `about` when given (a room
// drawn about its own middle), and scales it up (never down) until it covers all of it; on a
// canvas the picture was drawn for, it stays where it was drawn for at scale 1.
void coverShownArea(petal::Node* background, const petal::Node* layer);
void coverShownArea(petal::Node* background, const petal::Node* layer, petal::Vec2 about);

// Called first thing in every screen's construction. Sets the layer's `tallOffset` member, if
// it has one (the splash has none and only takes the squeeze).
template <class L>
void applyTallLayout(L* layer) {
    float offset = applyTallLayoutScale(layer);
    if constexpr (requires { layer->tallOffset = offset; }) layer->tallOffset = offset;
}
