// Level 2, the chat: the player reads each message and taps the arrow under it once the arrow
// has grown to full size; after the last one the next button pulses and the player taps it.
#include "game/autoplay/PolicyKit.h"
#include "game/autoplay/Policies.h"

namespace autoplay {

namespace {

class ChatPolicy : public petal::ScreenPolicy {
public:
    void look(const Sight& sight, Hands& hands) override {
        if (sight.fading()) return;
        if (const SeenNode* next = shownNextButton(sight)) {
            if (!inPlay(next, sight)) {
                waiting_ = kNextOutOfReach;
                return;
            }
            if (nextTap_.taps() == 0) hands.keepPicture();
            nextTap_.tap(*next, sight, hands);
            waiting_ = "the next button to lead to the spa";
            return;
        }
        const SeenNode* arrow = sight.find("PanelNext.png");
        if (arrow && arrow->busy() && tapped_) {  // it shrinks: the tap was taken
            ++arrowTaps_;
            tapped_ = false;
        }
        if (!ready(arrow, sight)) {
            waiting_ = "the arrow under message " + std::to_string(arrowTaps_ + 1) + " to grow";
            return;
        }
        hands.tap(hands.aim(*arrow));
        tapped_ = true;
        waiting_ = "the arrow to take the tap";
    }
    std::string waitingFor() const override { return waiting_; }
    std::string didWhat() const override {
        return "tapped the arrow under " + counted(arrowTaps_, "message") +
               (nextTap_.taps() ? ", then next" : ", never saw the next button");
    }

private:
    PatientTap nextTap_;
    int arrowTaps_ = 0;
    bool tapped_ = false;
    std::string waiting_ = "the first message";
};

}  // namespace

std::unique_ptr<petal::ScreenPolicy> makeChatPolicy() { return std::make_unique<ChatPolicy>(); }

}  // namespace autoplay
