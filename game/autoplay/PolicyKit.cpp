/*
 * Helpers the screen policies share at each look: they test whether a node can be tapped, pace
 * repeated taps, sort a panel's arrows and remember nodes by address. NextButtonTap finds its
 * button through shownNextButton and leaves the pacing to PatientTap, while LineButton reads the
 * button's own motion instead. The tap helpers keep state between looks, so each policy holds its
 * own.
 */
#include "game/autoplay/PolicyKit.h"

#include <algorithm>
#include <bit>

namespace autoplay {

bool inPlay(const SeenNode* node, const Sight& sight) {
    if (!node || !node->visible() || !node->hasArea()) return false;
    const petal::Vec2 c = node->centre();
    return c.x >= 0 && c.y >= 0 && c.x <= sight.canvas().width && c.y <= sight.canvas().height;
}

bool ready(const SeenNode* node, const Sight& sight) { return inPlay(node, sight) && !node->busy(); }

std::string Waiting::text() const {
    return std::string(before_) + (numbered_ ? std::to_string(number_) : std::string()) + after_;
}

const SeenNode* shownNextButton(const Sight& sight) {
    const SeenNode* next = sight.find(kNextButton);
    return next && next->hasArea() ? next : nullptr;
}

bool PatientTap::tap(const SeenNode& node, const Sight& sight, Hands& hands) {
    if (sight.fading()) return false;
    // The first tap goes at once; after a tap at clock 10, the next waits until 11.5.
    if (taps_ > 0 && sight.clock() - lastTap_ < kPatience) return false;
    hands.tap(hands.aim(node));
    ++taps_;
    lastTap_ = sight.clock();
    return true;
}

bool NextButtonTap::look(const Sight& sight, Hands& hands) {
    const SeenNode* next = shownNextButton(sight);
    if (!next) return false;
    outOfReach_ = !inPlay(next, sight);
    if (outOfReach_) return true;
    if (!tapped()) hands.keepPicture();
    tap_.tap(*next, sight, hands);
    return true;
}

Waiting NextButtonTap::waitingFor() const {
    return outOfReach_ ? Waiting(kNextOutOfReach) : Waiting("the next button to lead to ", where_);
}

bool LineButton::look(const Sight& sight, Hands& hands) {
    const SeenNode* button = sight.find(texture_);
    // Clearing tapped_ counts one line however many looks the shrinking lasts; a button that moves
    // before any tap counts nothing.
    if (button && button->busy() && tapped_) {  // it shrinks: the tap was taken
        ++lines_;
        tapped_ = false;
    }
    if (!ready(button, sight)) return false;
    hands.tap(hands.aim(*button));
    tapped_ = true;
    return true;
}

PanelArrows panelArrows(const Sight& sight) {
    PanelArrows arrows;
    sight.eachPrefix(kArrow, true, [&](const SeenNode& arrow) {
        (arrow.centre().x > sight.canvas().width / 2 ? arrows.forth : arrows.back) = &arrow;
        arrows.moving |= arrow.busy();
    });
    return arrows;
}

void NodeIndex::add(const petal::Node* n, int number) {
    // Growing first keeps an empty slot to end every probe, and gives an empty table its first
    // slots: of 16, the eighth node fits and the ninth doubles them.
    if (2 * (count_ + 1) > static_cast<int>(slots_.size())) grow();
    const size_t mask = slots_.size() - 1;
    size_t i = home(n);
    while (slots_[i].node) i = (i + 1) & mask;
    slots_[i] = {n, number};
    ++count_;
}

void NodeIndex::clear() {
    if (count_ == 0) return;
    std::fill(slots_.begin(), slots_.end(), Slot{});
    count_ = 0;
}

void NodeIndex::grow() {
    std::vector<Slot> old(std::max<size_t>(16, 2 * slots_.size()));
    old.swap(slots_);
    // Must precede the adds below, which hash with it: 16 slots give a shift of 60, leaving four
    // bits, 0 to 15.
    shift_ = 64 - std::countr_zero(slots_.size());
    count_ = 0;
    for (const Slot& s : old)
        if (s.node) add(s.node, s.number);
}

std::string counted(int n, const std::string& thing) {
    if (n == 1) return "1 " + thing;
    if (!thing.empty() && thing.back() == 'y')
        return std::to_string(n) + " " + thing.substr(0, thing.size() - 1) + "ies";
    return std::to_string(n) + " " + thing + "s";
}

}  // namespace autoplay
