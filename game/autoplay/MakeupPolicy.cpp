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
constexpr int kUsableArrow = 255;  // a dimmed arrow (150) is at the end of the pages

class MakeupPolicy : public petal::ScreenPolicy {
public:
    void look(const Sight& sight, Hands& hands) override {
        if (sight.fading()) return;
        if (const SeenNode* next = sight.find(kNextButton); inPlay(next, sight)) {
            if (nextTap_.taps() == 0) hands.keepPicture();
            celebrated_ = true;
            nextTap_.tap(*next, sight, hands);
            waiting_ = "the next button to lead to the dress-up";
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
            tools[k] = sight.find("MV_PanelTool_" + std::to_string(k + 1) + ".png");
            if (tools[k] && tools[k]->busy()) used_[k] = settling = true;
        }
        const SeenNode* next = nullptr;
        const SeenNode* prev = nullptr;
        for (const SeenNode* arrow : sight.findPrefix("PanelNext.png")) {
            (arrow->centre().x > sight.canvas().width / 2 ? next : prev) = arrow;
            settling |= arrow->busy();
        }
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
            waiting_ = "tool " + std::to_string(k + 1) + " to wiggle";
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
        if (ready(arrow, sight) && arrow->opacity == kUsableArrow) {
            hands.tap(hands.aim(*arrow));
            turning_ = true;
        }
        waiting_ = "the page with tool " + std::to_string(firstUnused() + 1);
    }
    std::string waitingFor() const override { return waiting_; }
    std::string didWhat() const override {
        std::string s =
            "used " + counted(usedCount(), "tool") + " once each, paged the panel " + counted(pages_, "time");
        if (celebrated_) s += ", saw the celebration";
        if (nextTap_.taps()) s += ", tapped next";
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

    PatientTap nextTap_;
    std::array<bool, kTools> used_{};
    bool turning_ = false, celebrated_ = false;
    int pages_ = 0;
    std::string waiting_ = "the panel's first tools";
};

}  // namespace

std::unique_ptr<petal::ScreenPolicy> makeMakeupPolicy() { return std::make_unique<MakeupPolicy>(); }

}  // namespace autoplay
