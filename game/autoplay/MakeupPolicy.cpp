// Level 4, the makeup: the player uses each of the eight tools once (a tool that wiggles was
// taken), two on a page, turning the panel's pages with its arrows towards the tools not used
// yet. After every page change the panel stays locked for a second, as long as the room's
// background runs its lock; the player waits for that, and for the tools to spring in, before
// touching the panel again. When the celebration has brought in the next button, the player
// taps it.
#include <algorithm>
#include <array>
#include <string>

#include "game/autoplay/Policies.h"
#include "game/autoplay/PolicyKit.h"

namespace autoplay {

namespace {

constexpr int kTools = 8;
constexpr const char* kToolPictures[kTools] = {
    "MV_PanelTool_1.png", "MV_PanelTool_2.png", "MV_PanelTool_3.png", "MV_PanelTool_4.png",
    "MV_PanelTool_5.png", "MV_PanelTool_6.png", "MV_PanelTool_7.png", "MV_PanelTool_8.png",
};
constexpr int kUsableArrow = 255;  // a dimmed arrow (150) is at the end of the pages

class MakeupPolicy : public petal::ScreenPolicy {
public:
    void look(const Sight& sight, Hands& hands) override {
        if (sight.fading()) return;
        if (next_.look(sight, hands)) {
            celebrated_ = true;
            waiting_ = next_.waitingFor();
            return;
        }
        const SeenNode* room = sight.find("MV_Bg.png");
        if (room && room->busy()) {  // the panel's lock after a page change
            if (turning_) ++pages_;
            turning_ = false;
            waiting_ = "the panel's lock after a page change to end";
            return;
        }
        // Out of the lock, a tool moves only when it wiggles: it took its tap.
        std::array<const SeenNode*, kTools> tools{};
        bool settling = false;
        for (int k = 0; k < kTools; ++k) {
            tools[k] = sight.find(kToolPictures[k]);
            if (tools[k] && tools[k]->busy()) used_[k] = settling = true;
        }
        const PanelArrows arrows = panelArrows(sight);
        const SeenNode* next = arrows.forth;
        const SeenNode* prev = arrows.back;
        settling |= arrows.moving;
        if (settling) {
            waiting_ = "the panel to settle";
            return;
        }
        if (usedCount() == kTools) {
            waiting_ = "the celebration and the next button after using every tool";
            return;
        }
        int shownPage = 0;
        for (int k = 0; k < kTools; ++k) {
            if (inPlay(tools[k], sight)) shownPage = pageOf(k);
            if (used_[k] || !ready(tools[k], sight)) continue;
            hands.tap(hands.aim(*tools[k]));
            waiting_ = Waiting("tool ", k + 1, " to wiggle");
            return;
        }
        // The tools left are on other pages: on to the next of them, or back to the first.
        int wantedPage = pageOf(firstUnused());
        for (int k = 0; k < kTools; ++k)
            if (!used_[k] && pageOf(k) > shownPage) {
                wantedPage = pageOf(k);
                break;
            }
        const SeenNode* arrow = wantedPage > shownPage ? next : prev;
        if (ready(arrow, sight) && arrow->opacity() == kUsableArrow) {
            hands.tap(hands.aim(*arrow));
            turning_ = true;
        }
        waiting_ = Waiting("the page with tool ", firstUnused() + 1, "");
    }
    std::string waitingFor() const override { return waiting_.text(); }
    std::string didWhat() const override {
        std::string s =
            "used " + counted(usedCount(), "tool") + " once each, paged the panel " + counted(pages_, "time");
        if (celebrated_) s += ", saw the celebration";
        if (next_.tapped()) s += ", tapped next";
        return s;
    }

private:
    int usedCount() const { return static_cast<int>(std::count(used_.begin(), used_.end(), true)); }
    static int pageOf(int tool) { return tool / 2 + 1; }  // tools 0 and 1 on page 1, ...
    int firstUnused() const {
        for (int k = 0; k < kTools; ++k)
            if (!used_[k]) return k;
        return kTools;
    }

    NextButtonTap next_{"the dress-up"};
    std::array<bool, kTools> used_{};
    bool turning_ = false, celebrated_ = false;
    int pages_ = 0;
    Waiting waiting_ = "the panel's first tools";
};

}  // namespace

std::unique_ptr<petal::ScreenPolicy> makeMakeupPolicy() { return std::make_unique<MakeupPolicy>(); }

}  // namespace autoplay
