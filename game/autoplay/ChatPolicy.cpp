// Level 2, the chat: the player reads each message and taps the arrow under it once the arrow
// has grown to full size; after the last one the next button pulses and the player taps it.
#include "game/autoplay/Policies.h"
#include "game/autoplay/PolicyKit.h"

namespace autoplay {

namespace {

class ChatPolicy : public petal::ScreenPolicy {
public:
    void look(const Sight& sight, Hands& hands) override {
        if (sight.fading()) return;
        if (next_.look(sight, hands)) {
            waiting_ = next_.waitingFor();
            return;
        }
        waiting_ = arrow_.look(sight, hands)
                       ? Waiting("the arrow to take the tap")
                       : Waiting("the arrow under message ", arrow_.lines() + 1, " to grow");
    }
    std::string waitingFor() const override { return waiting_.text(); }
    std::string didWhat() const override {
        return "tapped the arrow under " + counted(arrow_.lines(), "message") +
               (next_.tapped() ? ", then next" : ", never saw the next button");
    }

private:
    NextButtonTap next_{"the spa"};
    LineButton arrow_{kArrow};
    Waiting waiting_ = "the first message";
};

}  // namespace

std::unique_ptr<petal::ScreenPolicy> makeChatPolicy() { return std::make_unique<ChatPolicy>(); }

}  // namespace autoplay
