// The main menu: the player taps the play button and watches it spin away to the level select.
#include "game/autoplay/Policies.h"
#include "game/autoplay/PolicyKit.h"

namespace autoplay {

namespace {

class MainMenuPolicy : public petal::ScreenPolicy {
public:
    void look(const Sight& sight, Hands& hands) override {
        if (sight.fading()) return;
        // Should the quit popup be open, "no" closes it.
        if (const SeenNode* no = sight.find("Exit_Popup_No.png"); inPlay(no, sight)) {
            if (!no->busy()) hands.tap(hands.aim(*no));
            closedPopup_ = true;
            return;
        }
        const SeenNode* play = sight.find("MS_play.png");
        if (!inPlay(play, sight)) return;
        if (play->busy()) {  // it spins: the tap was taken
            if (!spun_) hands.keepPicture();
            spun_ = true;
            return;
        }
        if (spun_) return;
        hands.tap(hands.aim(*play));
        ++taps_;
    }
    std::string waitingFor() const override {
        return spun_ ? "the play button to lead to the level select" : "the play button to take a tap";
    }
    std::string didWhat() const override {
        std::string s = "tapped the play button (" + counted(taps_, "try") + " until the menu listened)";
        if (closedPopup_) s += ", closed the quit popup";
        return s;
    }

private:
    int taps_ = 0;
    bool spun_ = false, closedPopup_ = false;
};

}  // namespace

std::unique_ptr<petal::ScreenPolicy> makeMainMenuPolicy() { return std::make_unique<MainMenuPolicy>(); }

}  // namespace autoplay
