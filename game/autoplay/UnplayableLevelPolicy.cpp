// A level the player has no way to play yet (the scene is only the level frame): the next
// button if the level shows it, otherwise the menu button back to the level select, which then
// starts the following level.
#include "game/autoplay/PolicyKit.h"
#include "game/autoplay/Policies.h"

namespace autoplay {

namespace {

class UnplayableLevelPolicy : public petal::ScreenPolicy {
public:
    void look(const Sight& sight, Hands& hands) override {
        if (sight.fading()) return;
        if (const SeenNode* next = shownNextButton(sight)) {
            nextOutOfReach_ = !inPlay(next, sight);
            if (nextOutOfReach_) return;
            if (nextTap_.taps() == 0) hands.keepPicture();
            nextTap_.tap(*next, sight, hands);
            return;
        }
        const SeenNode* menu = sight.find(kMenuButton);
        if (menu && menu->busy()) {  // it pulses: the tap was taken
            leaving_ = true;
            return;
        }
        if (leaving_ || !ready(menu, sight) || menu->opacity != 255) return;
        hands.keepPicture();
        hands.tap(hands.aim(*menu));
    }
    std::string waitingFor() const override {
        if (nextOutOfReach_) return kNextOutOfReach;
        return leaving_ ? "the menu button to lead to the level select" : "the menu button to take a tap";
    }
    std::string didWhat() const override {
        return nextTap_.taps() ? "tapped next" : "nothing to play yet: left by the menu button";
    }

private:
    PatientTap nextTap_;
    bool leaving_ = false, nextOutOfReach_ = false;
};

}  // namespace

std::unique_ptr<petal::ScreenPolicy> makeUnplayableLevelPolicy() { return std::make_unique<UnplayableLevelPolicy>(); }

}  // namespace autoplay
