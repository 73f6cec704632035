// Level 1, the house climb: the player holds the jump button while the father is inside, lets
// go as soon as his warning sign rises or he shows at the window, and holds again once he has
// gone back in. When the bar is full the next button grows in, and the player taps it. If the
// father ever catches the boy, the player taps replay.
#include "game/autoplay/Policies.h"
#include "game/autoplay/PolicyKit.h"

namespace autoplay {

namespace {

constexpr int kJumpReady = 255;  // the jump button's opacity while it takes a press

class HouseClimbPolicy : public petal::ScreenPolicy {
public:
    void look(const Sight& sight, Hands& hands) override {
        if (sight.fading()) return;
        if (const SeenNode* popup = sight.find("HC_gameover_pupop.png"); inPlay(popup, sight)) {
            caughtSeen_ = true;
            climbing_ = false;
            if (hands.touching()) hands.release();
            const SeenNode* replay = sight.find("setting_Replay.png");
            if (ready(replay, sight) && !replayTapped_) {
                hands.keepPicture();
                hands.tap(hands.aim(*replay));
            }
            if (replay && replay->busy()) replayTapped_ = true;
            waiting_ = "the replay button to start the climb again";
            return;
        }
        if (const SeenNode* next = shownNextButton(sight)) {
            won_ = true;
            climbing_ = false;
            if (hands.touching()) hands.release();
            if (inPlay(next, sight) && next->busy() && !next_.tapped()) {
                waiting_ = "the next button to grow in";
                return;
            }
            next_.look(sight, hands);
            waiting_ = next_.waitingFor();
            return;
        }

        const SeenNode* jump = sight.firstPrefix("HC_jumpbtn_");
        const SeenNode* sign = sight.find("HC_sing.png");
        const SeenNode* father = sight.find("HC_father.png");
        const bool danger = (sign && sign->hasArea()) || (father && father->scaleX() > 0.f);
        if (!inPlay(jump, sight)) return;
        if (hands.touching()) {
            if (jump->opacity() != kJumpReady && !climbing_) {
                climbing_ = true;  // the press was taken
                ++climbs_;
            }
            if (danger) {
                hands.release();
                if (climbing_) ++letGo_;
                climbing_ = false;
                waiting_ = "the father to go back in";
            } else if (!climbing_) {
                hands.release();  // the press was not taken (the level does not listen yet)
            } else {
                waiting_ = "the progress bar to fill";
            }
            return;
        }
        if (danger) {
            waiting_ = "the father to go back in";
            return;
        }
        if (jump->opacity() == kJumpReady) {
            hands.press(hands.aim(*jump));
            waiting_ = "the boy to climb";
        }
    }

    std::string waitingFor() const override { return waiting_.text(); }
    std::string didWhat() const override {
        std::string s =
            "climbed " + counted(climbs_, "time") + ", let go " + counted(letGo_, "time") + " for the father";
        if (caughtSeen_) s += ", was caught and tapped replay";
        if (won_) s += next_.tapped() ? ", won and tapped next" : ", won";
        return s;
    }

private:
    NextButtonTap next_{"the chat"};
    int climbs_ = 0, letGo_ = 0;
    bool climbing_ = false, won_ = false, caughtSeen_ = false, replayTapped_ = false;
    Waiting waiting_ = "the jump button";
};

}  // namespace

std::unique_ptr<petal::ScreenPolicy> makeHouseClimbPolicy() { return std::make_unique<HouseClimbPolicy>(); }

}  // namespace autoplay
