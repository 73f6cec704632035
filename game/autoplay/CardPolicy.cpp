// Level 6, the card maker: the player tries each of the five tools once (a tool that spins
// after the tap was used), paging the panel with its arrows to find the ones not used yet;
// when the next button pulses, the player taps it.
#include <array>
#include <string>

#include "game/autoplay/Policies.h"
#include "game/autoplay/PolicyKit.h"

namespace autoplay {

namespace {

constexpr int kTools = 5;
constexpr const char* kToolPictures[kTools] = {"VC_tool_1.png", "VC_tool_2.png", "VC_tool_3.png",
                                               "VC_tool_4.png", "VC_tool_5.png"};

class CardPolicy : public petal::ScreenPolicy {
public:
    void look(const Sight& sight, Hands& hands) override {
        if (sight.fading()) return;
        std::array<const SeenNode*, kTools> tools{};
        bool busy = false;
        for (int k = 0; k < kTools; ++k) {
            tools[k] = sight.find(kToolPictures[k]);
            busy |= tools[k] && tools[k]->busy();
        }
        if (tried_ >= 0 && tools[tried_] && tools[tried_]->busy()) used_[tried_] = true;  // it spun: used
        tried_ = -1;
        if (next_.look(sight, hands)) {
            waiting_ = next_.waitingFor();
            return;
        }
        const PanelArrows arrows = panelArrows(sight);
        const SeenNode* next = arrows.forth;
        const SeenNode* prev = arrows.back;
        busy |= arrows.moving;
        if (busy) {  // something still moves on the panel
            waiting_ = "the panel to settle";
            return;
        }
        for (int k = 0; k < kTools; ++k) {
            if (used_[k] || !ready(tools[k], sight)) continue;
            hands.tap(hands.aim(*tools[k]));
            tried_ = k;
            waiting_ = Waiting("tool ", k + 1, " to take the tap");
            return;
        }
        if (usedCount() == kTools) {
            waiting_ = "the next button after using every tool";
            return;
        }
        // The tools not used yet are on another page.
        const SeenNode* arrow = next && next->opacity() == 255 ? next : prev;
        if (ready(arrow, sight) && arrow->opacity() == 255) {
            hands.tap(hands.aim(*arrow));
            ++pages_;
        }
        waiting_ = "a page with a tool not used yet";
    }
    std::string waitingFor() const override { return waiting_.text(); }
    std::string didWhat() const override {
        return "used " + counted(usedCount(), "tool") + " once each, paged the panel " +
               counted(pages_, "time") + (next_.tapped() ? ", tapped next" : "");
    }

private:
    int usedCount() const {
        int n = 0;
        for (bool u : used_) n += u;
        return n;
    }

    NextButtonTap next_{"the restaurant"};
    std::array<bool, kTools> used_{};
    int tried_ = -1;
    int pages_ = 0;
    Waiting waiting_ = "the tools to spin in";
};

}  // namespace

std::unique_ptr<petal::ScreenPolicy> makeCardPolicy() { return std::make_unique<CardPolicy>(); }

}  // namespace autoplay
