#include "game/autoplay/PolicyKit.h"

namespace autoplay {

bool inPlay(const SeenNode* node, const Sight& sight) {
    if (!node || !node->visible || !node->hasArea()) return false;
    const petal::Vec2 c = node->centre();
    return c.x >= 0 && c.y >= 0 && c.x <= sight.canvas().width && c.y <= sight.canvas().height;
}

bool ready(const SeenNode* node, const Sight& sight) { return inPlay(node, sight) && !node->busy(); }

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

std::string counted(int n, const std::string& thing) {
    if (n == 1) return "1 " + thing;
    if (!thing.empty() && thing.back() == 'y') return std::to_string(n) + " " + thing.substr(0, thing.size() - 1) + "ies";
    return std::to_string(n) + " " + thing + "s";
}

}  // namespace autoplay
