#include "game/autoplay/PolicyKit.h"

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

std::string counted(int n, const std::string& thing) {
    if (n == 1) return "1 " + thing;
    if (!thing.empty() && thing.back() == 'y')
        return std::to_string(n) + " " + thing.substr(0, thing.size() - 1) + "ies";
    return std::to_string(n) + " " + thing + "s";
}

}  // namespace autoplay
