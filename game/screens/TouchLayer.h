#pragma once
// What the menu, the level select and the level frame do alike with a touch: keep where it is
// in the layer's own space, tell which sprite it is on, and write the position line when it ends
// or is cancelled. A screen with more to do on a move or an end hides these with its own.
#include "engine/base/Geometry.h"
#include "engine/core/Events.h"
#include "engine/scene/Layer.h"

class TouchLayer : public petal::Layer {
public:
    void onTouchMoved(const petal::Touch& touch) { keepTouchPoint(touch); }
    void onTouchEnded(const petal::Touch& touch);
    void onTouchCancelled(const petal::Touch& touch) { onTouchEnded(touch); }

    petal::Vec2 touchPoint;
    int logCount = 0;

protected:
    void keepTouchPoint(const petal::Touch& touch) { touchPoint = convertToNodeSpace(touch.location); }
    // Whether the touch is inside the node's box (the node a child of this layer).
    bool touchIsOn(const petal::Node* node) const { return node->boundingBox().containsPoint(touchPoint); }
};
