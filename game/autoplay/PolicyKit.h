#pragma once
// What the story's screen policies share: the frame buttons every level shows, the way a
// player taps a button that pulses forever (whose pulse cannot tell whether the tap was taken),
// the button that grows in under each line of a conversation, a panel's paging arrows, and the
// small bookkeeping a policy keeps from one glance to the next without building anything.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/autoplay/Autoplay.h"

namespace autoplay {

using petal::Hands;
using petal::SeenNode;
using petal::Sight;

// The frame's buttons (every level shows both).
inline constexpr const char* kNextButton = "setting_next.png";
inline constexpr const char* kMenuButton = "setting_Menu.png";
// The paging arrows of a panel, and the arrow under a line of a conversation.
inline constexpr const char* kArrow = "PanelNext.png";

// A node shown, with an area, and its middle on the canvas (not moved out of play).
bool inPlay(const SeenNode* node, const Sight& sight);
// Shown, in play, and nothing runs on it: a tap now would be taken as a press of it.
bool ready(const SeenNode* node, const Sight& sight);

// What a policy waits for: fixed words, or words around a number, written out only when asked
// (a screen that takes too long), so that looking costs no text.
class Waiting {
public:
    Waiting(const char* words = "") : before_(words) {}
    Waiting(const char* before, int number, const char* after)
        : before_(before), after_(after), number_(number), numbered_(true) {}
    Waiting(const char* before, const char* after) : before_(before), after_(after) {}
    std::string text() const;

private:
    const char* before_;
    const char* after_ = "";
    int number_ = 0;
    bool numbered_ = false;
};

// The frame's next button once the level has brought it out (it has an area), or null. It may
// still lie off the canvas, out of a finger's reach (a portrait layout on a landscape canvas).
const SeenNode* shownNextButton(const Sight& sight);
inline constexpr const char* kNextOutOfReach =
    "the next button to come into reach (it is shown off the screen)";

// Taps something whose own animation says nothing about the tap (the pulsing next button):
// the player taps, watches for the screen to change and, when it does not within a moment of
// looking, taps again.
class PatientTap {
public:
    // Taps when due; true if it tapped.
    bool tap(const SeenNode& node, const Sight& sight, Hands& hands);
    int taps() const { return taps_; }

private:
    static constexpr double kPatience = 1.5;  // seconds of looking before trying again
    int taps_ = 0;
    double lastTap_ = 0;
};

// The frame's next button, once the level has brought it out: tapped as soon as it is in reach
// (the first tap keeps the screen's picture), and again after a moment if the screen stays.
class NextButtonTap {
public:
    // `where`: the screen the button leads to, for what the player waits for.
    explicit NextButtonTap(const char* where) : where_(where) {}
    // Whether the level shows its next button; while it does, the player does nothing else there.
    bool look(const Sight& sight, Hands& hands);
    bool tapped() const { return tap_.taps() > 0; }
    // What the player waits for while the button shows: to be led on, or the button to come
    // into reach.
    Waiting waitingFor() const;

private:
    PatientTap tap_;
    const char* where_;
    bool outOfReach_ = false;
};

// The button that grows in under each line of a conversation (the chat's arrow, the dinner's
// continue button) and shrinks when it takes a tap: tapped once grown, a line counted when it
// shrinks.
class LineButton {
public:
    explicit LineButton(const char* texture) : texture_(texture) {}
    // Taps the button if it has grown in and stands still; true if it tapped.
    bool look(const Sight& sight, Hands& hands);
    int lines() const { return lines_; }  // taps taken

private:
    const char* texture_;
    int lines_ = 0;
    bool tapped_ = false;
};

// A panel's paging arrows: the last one shown on each half of the canvas, and whether any
// arrow shown still moves.
struct PanelArrows {
    const SeenNode* forth = nullptr;  // on the right: to the next page
    const SeenNode* back = nullptr;
    bool moving = false;
};
PanelArrows panelArrows(const Sight& sight);

// Nodes a policy remembers from glance to glance (the tools it has used, the drops it has
// passed), each with a number (where it stands in a list), found in a step or two: an open
// table on the nodes' addresses, for the many drops a policy checks at every look. Only
// compared with nodes seen at a glance, never followed: a node that has gone since is simply
// never seen again.
class NodeIndex {
public:
    // The node's number, or -1 when it is not held.
    int find(const petal::Node* n) const {
        if (count_ == 0) return -1;
        const size_t mask = slots_.size() - 1;
        for (size_t i = home(n);; i = (i + 1) & mask) {
            if (slots_[i].node == n) return slots_[i].number;
            if (!slots_[i].node) return -1;
        }
    }
    // Adds a node not held yet.
    void add(const petal::Node* n, int number);
    void clear();
    int size() const { return count_; }

private:
    struct Slot {
        const petal::Node* node = nullptr;
        int number = -1;
    };
    size_t home(const petal::Node* n) const {
        // Fibonacci hashing: the top bits of the address times the golden ratio.
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(n) * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    void grow();

    std::vector<Slot> slots_;  // a power of two long, at most half full
    int shift_ = 64;           // 64 less the slots' bits
    int count_ = 0;
};

class NodeSet {
public:
    bool contains(const petal::Node* n) const { return index_.find(n) >= 0; }
    void insert(const petal::Node* n) {
        if (!contains(n)) index_.add(n, index_.size());
    }
    void clear() { index_.clear(); }
    bool empty() const { return index_.size() == 0; }
    int size() const { return index_.size(); }

private:
    NodeIndex index_;
};

// The square of the distance between two canvas points (for comparing distances).
inline float distanceSquared(petal::Vec2 a, petal::Vec2 b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// "N thing" or "N things".
std::string counted(int n, const std::string& thing);

}  // namespace autoplay
