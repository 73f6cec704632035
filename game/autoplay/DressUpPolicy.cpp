// Level 5, the dress-up: the player taps each of the five tools in the column once, top to
// bottom (a tool that swells was taken). After a tap the room answers no touch for a moment
// that nothing on screen shows, so a tap that raises no swell is simply tried again. When the
// next button pulses, the player taps it.
#include <algorithm>
#include <array>
#include <string>

#include "game/autoplay/Policies.h"
#include "game/autoplay/PolicyKit.h"

namespace autoplay {

namespace {

constexpr int kTools = 5;
constexpr const char* kToolPictures[kTools] = {"DV_tool_1.png", "DV_tool_2.png", "DV_tool_3.png",
                                               "DV_tool_4.png", "DV_tool_5.png"};

class DressUpPolicy : public petal::ScreenPolicy {
public:
    void look(const Sight& sight, Hands& hands) override {
        if (sight.fading()) return;
        std::array<const SeenNode*, kTools> tools{};
        bool swelling = false;
        for (int k = 0; k < kTools; ++k) {
            tools[k] = sight.find(kToolPictures[k]);
            if (tools[k] && tools[k]->busy()) used_[k] = swelling = true;  // only a tap swells a tool
        }
        // The last tool brings the next button at once, while it still swells.
        if (next_.look(sight, hands)) {
            waiting_ = next_.waitingFor();
            return;
        }
        if (swelling) {
            waiting_ = "the tool to stop swelling";
            return;
        }
        for (int k = 0; k < kTools; ++k) {
            if (used_[k] || !ready(tools[k], sight)) continue;
            hands.tap(hands.aim(*tools[k]));
            ++taps_;
            waiting_ = Waiting("tool ", k + 1, " to swell");
            return;
        }
        waiting_ = usedCount() == kTools ? "the next button after using every tool" : "the tools to show";
        for (int k = 0; k < kTools; ++k)
            if (!used_[k] && tools[k] && tools[k]->visible() && tools[k]->hasArea() &&
                !inPlay(tools[k], sight)) {
                waiting_ = Waiting("tool ", k + 1, " to come into reach (it is shown off the screen)");
                break;
            }
    }
    std::string waitingFor() const override { return waiting_.text(); }
    std::string didWhat() const override {
        std::string s = "used " + counted(usedCount(), "tool") + " once each (" + counted(taps_, "tap") +
                        " until each answered)";
        if (next_.tapped()) s += ", tapped next";
        return s;
    }

private:
    int usedCount() const { return static_cast<int>(std::count(used_.begin(), used_.end(), true)); }

    NextButtonTap next_{"the card maker"};
    std::array<bool, kTools> used_{};
    int taps_ = 0;
    Waiting waiting_ = "the tools to show";
};

}  // namespace

std::unique_ptr<petal::ScreenPolicy> makeDressUpPolicy() { return std::make_unique<DressUpPolicy>(); }

}  // namespace autoplay
