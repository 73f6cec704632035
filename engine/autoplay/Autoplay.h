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
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"

namespace petal {

class Node;
class Scene;

// One node as the player sees it after the last frame. What it shows and whether it is visible
// are noted as the player's eye runs over the screen; the rest is read from the node when a
// policy asks, so a glance costs little beyond the few nodes a policy looks at closely. Valid
// during one look: the node it names is alive until the next frame.
class SeenNode {
public:
    std::string_view texture() const { return texture_; }  // image file name, empty when none
    bool visible() const { return visible_; }              // the node and all its parents are visible
    int depth() const { return depth_; }
    const Node* node() const { return node_; }

    // In its parent's space.
    Vec2 position() const;
    float scaleX() const;
    float scaleY() const;
    float rotation() const;
    int opacity() const;
    size_t actions() const;  // actions running on it
    // Bounding box in canvas points.
    const Rect& box() const;

    Vec2 centre() const { return {box().midX(), box().midY()}; }
    bool hasArea() const { return box().size.width > 0 && box().size.height > 0; }
    bool busy() const { return actions() > 0; }

    // Only a sight makes them, in place in its list.
    class Made {
        friend class Sight;
        Made() = default;
    };
    SeenNode(Made, const Node* node, std::string_view texture, int up, bool visible, int depth)
        : node_(node), texture_(texture), depth_(depth), up_(up), visible_(visible) {}

private:
    friend class Sight;
    const AffineTransform& world() const;

    const Node* node_ = nullptr;
    std::string_view texture_;
    int depth_ = 0;
    int up_ = 0;  // how far back in the sight's list its parent lies (0: it has none)
    bool visible_ = true;
    mutable bool placed_ = false, boxed_ = false;
    // Worked out at the first question (most nodes of a glance are never asked where they
    // are), so a node is noted without writing them: they are read only once placed_ or boxed_.
    template <class T>
    union Later {
        Later() {}
        T value;
    };
    mutable Later<AffineTransform> world_;
    mutable Later<Rect> box_;
};

// What the player sees of the running screen at one glance. The screen is looked over at the
// first question about it, and a new glance reuses the last one's room.
class Sight {
public:
    Sight() = default;
    Sight(const Sight&) = delete;
    Sight& operator=(const Sight&) = delete;
    // A glance at the screen as the last frame left it; nothing is read from it yet.
    void glance(const Scene* scene, const std::string& screen, double clock, bool fading, Size canvas);

    const std::string& screen() const { return screen_; }
    double clock() const { return clock_; }
    // A fade between screens runs: nothing can be touched.
    bool fading() const { return fading_; }
    Size canvas() const { return canvas_; }
    // Every node, in drawing order.
    const std::vector<SeenNode>& nodes() const;

    // The first node showing the image, or null; `shown` also asks that it be visible.
    const SeenNode* find(std::string_view texture, bool shown = true) const;
    // The first and the last visible node whose image name starts with the prefix.
    const SeenNode* firstPrefix(std::string_view prefix) const;
    const SeenNode* lastPrefix(std::string_view prefix) const;
    // Calls visit(const SeenNode&) for every node whose image name starts with the prefix, in
    // drawing order.
    template <class Visit>
    void eachPrefix(std::string_view prefix, bool shown, Visit&& visit) const {
        for (const SeenNode& n : nodes())
            if (n.texture_.substr(0, prefix.size()) == prefix && (!shown || n.visible_)) visit(n);
    }

private:
    void lookOver() const;
    void lookAt(const Node* n, int parent, bool parentVisible, int depth) const;
    std::string_view textureOf(const Node* n) const;
    std::string_view textureOfKind(const Node* n) const;

    const Scene* scene_ = nullptr;
    std::string screen_;
    double clock_ = 0;
    bool fading_ = false;
    Size canvas_;
    mutable bool looked_ = false;
    mutable std::vector<SeenNode> nodes_;
    // Whether each kind of node met so far draws an image file (a question of its type alone).
    mutable std::vector<std::pair<const std::type_info*, bool>> imageTypes_;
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
