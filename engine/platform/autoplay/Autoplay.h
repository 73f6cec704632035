#pragma once
// A player for a game, built on what the player sees and does: it looks at the running screen
// (where each image is, which image it shows, its opacity, scale and whether something runs on
// it) and acts only through touches at canvas points and the back key. The game supplies an
// Autoplayer (which screen policy plays which screen, and when its story is over); the
// AutoplayDriver runs it, headless or in the window.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"

namespace petal {

class Node;
class Scene;

// One node as the player sees it after the last frame.
struct SeenNode {
    std::string_view texture;  // image file name, empty when none (valid during one look)
    Vec2 position;             // in its parent's space
    float scaleX = 1, scaleY = 1, rotation = 0;
    int opacity = 255;
    bool visible = true;  // the node and all its parents are visible
    size_t actions = 0;   // actions running on it
    Rect box;             // bounding box in canvas points
    int depth = 0;
    const Node* node = nullptr;

    Vec2 centre() const { return {box.midX(), box.midY()}; }
    bool hasArea() const { return box.size.width > 0 && box.size.height > 0; }
    bool busy() const { return actions > 0; }
};

// What the player sees of the running screen at one glance.
class Sight {
public:
    Sight(const Scene* scene, std::string screen, double clock, bool fading, Size canvas);

    const std::string& screen() const { return screen_; }
    double clock() const { return clock_; }
    // A fade between screens runs: nothing can be touched.
    bool fading() const { return fading_; }
    Size canvas() const { return canvas_; }
    const std::vector<SeenNode>& nodes() const { return nodes_; }

    // The first node showing the image, or null; `shown` also asks that it be visible.
    const SeenNode* find(std::string_view texture, bool shown = true) const;
    // Every node whose image name starts with the prefix, in drawing order.
    std::vector<const SeenNode*> findPrefix(std::string_view prefix, bool shown = true) const;
    // The first visible node whose image name starts with the prefix.
    const SeenNode* firstPrefix(std::string_view prefix) const;

private:
    std::string screen_;
    double clock_;
    bool fading_;
    Size canvas_;
    std::vector<SeenNode> nodes_;
};

// The player's hands. One finger; what they do is queued for the next frame.
class Hands {
public:
    virtual ~Hands() = default;
    virtual void press(Vec2 p) = 0;
    virtual void move(Vec2 p) = 0;
    virtual void release() = 0;
    virtual void back() = 0;
    // Press now; the finger comes up at the next glance.
    virtual void tap(Vec2 p) = 0;
    virtual bool touching() const = 0;
    // The screen looks as it should be remembered: keep the next frame as its picture.
    virtual void keepPicture() = 0;
    // A point inside the middle of a node's box, different from tap to tap, as a finger lands.
    virtual Vec2 aim(const SeenNode& node) = 0;
};

// Plays one screen. Made when the screen starts; look() runs at every glance until the screen
// is left.
class ScreenPolicy {
public:
    virtual ~ScreenPolicy() = default;
    virtual void look(const Sight& sight, Hands& hands) = 0;
    // What it waits to see now, for the message when a screen takes too long.
    virtual std::string waitingFor() const = 0;
    // What it has done on this screen, for its line.
    virtual std::string didWhat() const = 0;
};

// Plays a whole story: one policy per screen, and the rule for its end.
class Autoplayer {
public:
    virtual ~Autoplayer() = default;
    // A new screen has started; its policy (null: nothing to do there but wait).
    virtual std::unique_ptr<ScreenPolicy> screenStarted(const std::string& screen) = 0;
    // The story has been played to its end (checked at every glance).
    virtual bool storyDone() const = 0;
    // One line about the whole run, printed at its end.
    virtual std::string summary() const { return {}; }
    // The font (an asset file) for the captions of the contact sheet; empty: no captions.
    virtual std::string captionFont() const { return {}; }
};

using AutoplayerFactory = std::function<std::unique_ptr<Autoplayer>()>;

}  // namespace petal
