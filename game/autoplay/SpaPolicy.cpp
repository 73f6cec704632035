// Level 3, the spa: the player uses every tool the panel makes ready, each one until the level
// takes it as done (the panel locks while the tool glides home), and then lets go:
//   - the hand tools, the glow, the towels and the steamer are drawn over every place on the
//     face where a drop of water hangs (the wet drops first, for a towel);
//   - the shower is held still until the player has seen where its spray falls, then held so
//     that the spray falls on one dry drop after another, until each shows wet;
//   - the pimple remover's and the plucker's tips are put to each pimple and stray hair left;
//   - the eye pads and the cucumber slices are laid on the free places over the eyes.
// When every tool shown on a page is done, the player turns the page, and back the other way
// once the last page is reached. With all 17 done the celebration brings in the next button,
// and the player taps it.
#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Node.h"
#include "game/autoplay/Policies.h"
#include "game/autoplay/PolicyKit.h"
#include "game/levels/spa/SpaTables.h"

namespace autoplay {

namespace {

using petal::Vec2;

constexpr int kTools = 17;
constexpr int kReady = 255;  // a tool that can be picked up; 150 and 105: waiting or its turn over
constexpr const char* kDrop = "waterDrop.png";  // the drops on the face, and the shower's spray
constexpr const char* kRoom = "Spa_Bg.png";     // runs the panel's lock
constexpr int kSplashesToAim = 8;  // landings seen before the player trusts where the spray falls

enum class Kind { Hand, Shower, Towel, Remover, Plucker, Pad, Slice, Steamer, Glow };

// A tool as it lies on the panel, and as it shows in the hand (both name prefixes).
struct ToolLook {
    const char* onPanel;
    Kind kind;
};
constexpr ToolLook kToolLooks[] = {
    {"Spa_Charcoal_PanelTool.png", Kind::Hand},
    {"Spa_Pink_Face_Mask_PanelTool.png", Kind::Hand},
    {"Spa_Facewash_PanelTool.png", Kind::Hand},
    {"Spa_Shower_PanelTool.png", Kind::Shower},
    {"Spa_Towel_PanelTool.png", Kind::Towel},
    {"Spa_PimpleRemover_PanelTool.png", Kind::Remover},
    {"Spa_Pluker_PanelTool.png", Kind::Plucker},
    {"Girl_Eye_Dark_Part_Remover.png", Kind::Pad},
    {"Spa_Vegetable_", Kind::Slice},
    {"Spa_Steamer_PanelTool.png", Kind::Steamer},
    {"Spa_FaceGlow_Use.png", Kind::Glow},
};

const char* inHand(Kind kind) {
    switch (kind) {
        case Kind::Hand:
            return "Spa_Hand_Use.png";
        case Kind::Shower:
            return "Spa_Shower_Use.png";
        case Kind::Towel:
            return "Spa_Towel_Use.png";
        case Kind::Remover:
            return "Spa_PimpleRemover_Use.png";
        case Kind::Plucker:
            return "Spa_Pluker_Use_";
        case Kind::Pad:
            return "Girl_Eye_Dark_Part_Remover.png";
        case Kind::Slice:
            return "Spa_Vegetable_";
        case Kind::Steamer:
            return "Spa_Steamer_Use.png";
        case Kind::Glow:
            return "Spa_FaceGlow_Use.png";
    }
    return "";
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

const ToolLook* lookOf(const SeenNode& node) {
    for (const ToolLook& look : kToolLooks)
        if (startsWith(node.texture(), look.onPanel)) return &look;
    return nullptr;
}

// A drop hangs from the middle of its top edge: the point the level measures.
Vec2 hangPoint(const SeenNode& drop) { return {drop.box().midX(), drop.box().maxY()}; }

const SeenNode* nearest(const std::vector<const SeenNode*>& nodes, Vec2 to, Vec2 (*point)(const SeenNode&)) {
    const SeenNode* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const SeenNode* n : nodes)
        if (const float d = distanceSquared(point(*n), to); d < bestDistance) {
            bestDistance = d;
            best = n;
        }
    return best;
}

Vec2 centreOf(const SeenNode& n) { return n.centre(); }

class SpaPolicy : public petal::ScreenPolicy {
public:
    void look(const Sight& sight, Hands& hands) override {
        if (sight.fading()) return;
        if (hanging_.empty())  // before any spray: every drop there is hangs on the face
            sight.eachPrefix(kDrop, false, [this](const SeenNode& drop) { hanging_.insert(drop.node()); });
        if (next_.look(sight, hands)) {
            celebrated_ = true;
            waiting_ = next_.waitingFor();
            return;
        }
        const SeenNode* room = sight.find(kRoom);
        const bool locked = room && room->busy();
        if (phase_ != Phase::Choosing && !hands.touching()) phase_ = Phase::Choosing;
        switch (phase_) {
            case Phase::Choosing:
                choose(sight, hands, locked);
                break;
            case Phase::Pressed:
                takeUp(sight, hands, locked);
                break;
            case Phase::Working:
                work(sight, hands, locked);
                break;
        }
    }
    std::string waitingFor() const override { return waiting_.text(); }
    std::string didWhat() const override {
        std::string s = "used " + counted(static_cast<int>(done_.size()), "tool") + " (" +
                        counted(strokes_, "stroke") + ", the shower moved " + counted(showerMoves_, "time") +
                        ", " + counted(picks_, "pick") + "), paged the panel " + counted(pages_, "time");
        if (celebrated_) s += ", saw the celebration";
        if (next_.tapped()) s += ", tapped next";
        return s;
    }

private:
    enum class Phase { Choosing, Pressed, Working };

    // ---- on the panel ------------------------------------------------------------------------

    // The tools the panel shows: each tool's picture inside the panel (a hand tool shows as its jar).
    const std::vector<const SeenNode*>& panelTools(const Sight& sight) {
        tools_.clear();
        const SeenNode* panel = sight.find("BottomPanel.png");
        if (!panel) return tools_;
        for (const SeenNode& n : sight.nodes())
            if (n.visible() && lookOf(n) && n.hasArea() && panel->box().containsPoint(n.centre()))
                tools_.push_back(&n);
        return tools_;
    }

    void choose(const Sight& sight, Hands& hands, bool locked) {
        if (locked) {
            if (turning_) ++pages_;
            turning_ = false;
            waiting_ = "the panel's lock to end";
            return;
        }
        const std::vector<const SeenNode*>& tools = panelTools(sight);
        const PanelArrows arrows = panelArrows(sight);
        const auto busy = [](const SeenNode* n) { return n->busy(); };
        if (std::any_of(tools.begin(), tools.end(), busy) || arrows.moving) {
            waiting_ = "the panel to settle";
            return;
        }
        // A tool not used yet, ready to be taken; on some pages one waits for the one before.
        const SeenNode* pick = nullptr;
        bool waitingTurn = false;
        for (const SeenNode* t : tools) {
            if (done_.contains(t->node())) continue;
            if (t->opacity() == kReady) {
                pick = t;
                break;
            }
            waitingTurn = true;
        }
        if (pick && ready(pick, sight)) {
            finger_ = hands.aim(*pick);
            hands.press(finger_);
            readyAtPress_.clear();
            for (const SeenNode* t : tools)
                if (t->opacity() == kReady) readyAtPress_.insert(t->node());
            pressed_ = pick->node();
            pressedKind_ = lookOf(*pick)->kind;
            phase_ = Phase::Pressed;
            waiting_ = "the tool to come to the finger";
            return;
        }
        if (waitingTurn) {
            waiting_ = "a tool of this page to be ready";
            return;
        }
        if (done_.size() >= kTools) {
            waiting_ = "the celebration and the next button after using every tool";
            return;
        }
        turnPage(sight, hands, arrows);
    }

    // Every tool shown is used: on through the pages, back the other way from the last one.
    void turnPage(const Sight& sight, Hands& hands, const PanelArrows& arrows) {
        const SeenNode* forth = arrows.forth;
        const SeenNode* back = arrows.back;
        const auto usable = [&sight](const SeenNode* a) { return ready(a, sight) && a->opacity() == kReady; };
        if (!usable(direction_ > 0 ? forth : back)) direction_ = -direction_;
        const SeenNode* arrow = direction_ > 0 ? forth : back;
        waiting_ = "a page with a tool not used yet";
        if (!usable(arrow)) return;
        hands.tap(hands.aim(*arrow));
        turning_ = true;
    }

    // The finger is down on a tool: which one the level gave it, if any.
    void takeUp(const Sight& sight, Hands& hands, bool locked) {
        const SeenNode* taken = nullptr;
        if (!locked) {
            // The panel's picture of the tool taken empties (the one pressed, or another ready
            // one under the finger); a hand tool's jar stays, and the hand shows at the finger.
            for (const SeenNode* t : panelTools(sight))
                if (t->opacity() == 0 && readyAtPress_.contains(t->node()) &&
                    (!taken || t->node() == pressed_))
                    taken = t;
            if (!taken && pressedKind_ == Kind::Hand && inPlay(cursor(sight, Kind::Hand), sight))
                for (const SeenNode& n : sight.nodes())
                    if (n.node() == pressed_) taken = &n;
        }
        const SeenNode* inHandNow = taken ? cursor(sight, lookOf(*taken)->kind) : nullptr;
        if (!inPlay(inHandNow, sight)) {
            hands.release();  // the press was not taken (the level does not listen yet)
            phase_ = Phase::Choosing;
            waiting_ = "the level to take a tool";
            return;
        }
        held_ = taken->node();
        heldKind_ = lookOf(*taken)->kind;
        lift_ = inHandNow->centre() - finger_;
        visited_.clear();
        flights_.clear();
        flightIndex_.clear();
        splashes_ = 0;
        splashSum_ = {};
        target_ = nullptr;
        phase_ = Phase::Working;
        work(sight, hands, false);
    }

    // The tool in hand: the last picture of it drawn (it is drawn over the face and the panel).
    static const SeenNode* cursor(const Sight& sight, Kind kind) { return sight.lastPrefix(inHand(kind)); }

    // ---- with a tool in hand ---------------------------------------------------------------

    void work(const Sight& sight, Hands& hands, bool locked) {
        if (locked) {  // the tool is done: it glides home (or lies on the face) as the panel locks
            done_.insert(held_);
            hands.release();
            phase_ = Phase::Choosing;
            waiting_ = "the panel's lock to end";
            return;
        }
        const SeenNode* tool = cursor(sight, heldKind_);
        if (!tool) return;
        switch (heldKind_) {
            case Kind::Hand:
            case Kind::Glow:
            case Kind::Steamer:
            case Kind::Towel:
                stroke(sight, hands, *tool);
                break;
            case Kind::Shower:
                shower(sight, hands);
                break;
            case Kind::Remover:
            case Kind::Plucker:
                pluck(sight, hands, *tool);
                break;
            case Kind::Pad:
            case Kind::Slice:
                layOnEye(sight, hands, *tool);
                break;
        }
    }

    void moveFinger(Hands& hands, Vec2 to) {
        finger_ = to;
        hands.move(to);
    }

    // The tool goes to one drop after another, the nearest not yet passed in this round; the
    // towel goes to the wet ones first. Rounds go on until the level takes the tool as done.
    void stroke(const Sight& sight, Hands& hands, const SeenNode& tool) {
        std::vector<const SeenNode*>& wet = shownA_;
        std::vector<const SeenNode*>& left = shownB_;
        wet.clear();
        left.clear();
        sight.eachPrefix(kDrop, false, [&](const SeenNode& drop) {
            if (!hanging_.contains(drop.node())) return;
            if (heldKind_ == Kind::Towel && drop.visible()) wet.push_back(&drop);
            if (!visited_.contains(drop.node())) left.push_back(&drop);
        });
        if (left.empty()) {
            visited_.clear();
            waiting_ = "the tool to be done after a round over the face";
            return;
        }
        const SeenNode* to = nearest(wet.empty() ? left : wet, tool.centre(), hangPoint);
        visited_.insert(to->node());
        moveFinger(hands, hangPoint(*to) - lift_);
        ++strokes_;
        waiting_ = "the tool to be done after passing every drop";
    }

    // Held still until the landings show where the spray falls from the finger, then moved so
    // that it falls on a dry drop, and on to the next once that one shows wet.
    void shower(const Sight& sight, Hands& hands) {
        std::vector<const SeenNode*>& dry = shownA_;
        dry.clear();
        // The flights go on for the drops of the spray still seen; the others have gone.
        stillFlying_.clear();
        sight.eachPrefix(kDrop, false, [&](const SeenNode& drop) {
            if (hanging_.contains(drop.node())) {
                if (!drop.visible()) dry.push_back(&drop);
                return;
            }
            const float tilt = drop.rotation();
            const Flight* was = flightOf(drop.node());
            // A drop turns from its first tilt to upright as it falls: tilted again, it is a new one.
            if (!was || tilt > was->tilt) {
                stillFlying_.push_back({drop.node(), finger_, tilt, false});
                return;
            }
            Flight& f = stillFlying_.emplace_back(*was);
            f.tilt = tilt;
            if (tilt <= 0.f && !f.landed) {
                f.landed = true;
                splashSum_ += hangPoint(drop) - f.from;
                ++splashes_;
            }
        });
        flights_.swap(stillFlying_);
        flightIndex_.clear();
        for (size_t i = 0; i < flights_.size(); ++i) flightIndex_.add(flights_[i].drop, static_cast<int>(i));
        if (splashes_ < kSplashesToAim) {
            waiting_ = "the spray to show where it falls";
            return;
        }
        const Vec2 fall = splashSum_ / static_cast<float>(splashes_);
        const bool targetDry =
            std::any_of(dry.begin(), dry.end(), [this](const SeenNode* d) { return d->node() == target_; });
        if (!targetDry) {
            const SeenNode* next = nearest(dry, finger_ + fall, hangPoint);
            if (!next) {
                waiting_ = "the shower to be done with every drop wet";
                return;
            }
            target_ = next->node();
            ++showerMoves_;
            moveFinger(hands, hangPoint(*next) - fall);
        }
        waiting_ = "the drop under the spray to show wet";
    }

    // Pimple remover and plucker: the tip to the nearest thing left, once the tool stands still.
    void pluck(const Sight& sight, Hands& hands, const SeenNode& tool) {
        if (tool.busy()) {
            waiting_ = "the tool to finish its pick";
            return;
        }
        const bool plucker = heldKind_ == Kind::Plucker;
        std::vector<const SeenNode*>& left = shownA_;
        left.clear();
        sight.eachPrefix(plucker ? "Girl_EyeBrow_Hair.png" : "Spa_Pimple.png", true,
                         [&left](const SeenNode& n) {
                             if (n.opacity() == kReady && !n.busy()) left.push_back(&n);
                         });
        const Vec2 tip = tipOf(tool, plucker ? spa::kPluckerTip : spa::kPimpleTip);
        const SeenNode* to = nearest(left, tip, centreOf);
        if (!to) {
            waiting_ = "the tool to be done with nothing left to take";
            return;
        }
        ++picks_;
        moveFinger(hands, finger_ + (to->centre() - tip));
        waiting_ = plucker ? "the hair at the tip to come off" : "the pimple at the tip to come off";
    }

    // Where a point of the drawn tool lies on the canvas (in the picture's own points, from its
    // lower left corner).
    static Vec2 tipOf(const SeenNode& tool, Vec2 local) {
        const petal::Size size = tool.node()->contentSize();
        if (size.width <= 0 || size.height <= 0) return tool.centre();
        return {tool.box().minX() + local.x * tool.box().size.width / size.width,
                tool.box().minY() + local.y * tool.box().size.height / size.height};
    }

    // A pad or a slice onto the nearest free place over an eye (its picture, still clear, on the face).
    void layOnEye(const Sight& sight, Hands& hands, const SeenNode& tool) {
        const SeenNode* panel = sight.find("BottomPanel.png");
        std::vector<const SeenNode*>& free = shownA_;
        free.clear();
        sight.eachPrefix(inHand(heldKind_), true, [&](const SeenNode& n) {
            if (n.opacity() == 0 && panel && n.centre().y > panel->box().maxY()) free.push_back(&n);
        });
        const SeenNode* to = nearest(free, tool.centre(), centreOf);
        if (!to) {
            waiting_ = "a free place over an eye";
            return;
        }
        moveFinger(hands, to->centre() - lift_);
        waiting_ = "the tool to lie on the eye";
    }

    // A drop of the spray on its way down.
    struct Flight {
        const petal::Node* drop;
        Vec2 from;       // the finger when the drop left the shower
        float tilt = 0;  // its rotation at the last look
        bool landed = false;
    };

    const Flight* flightOf(const petal::Node* drop) const {
        const int at = flightIndex_.find(drop);
        return at < 0 ? nullptr : &flights_[static_cast<size_t>(at)];
    }

    NextButtonTap next_{"the makeup"};
    Phase phase_ = Phase::Choosing;
    NodeSet hanging_;  // the drops on the face
    NodeSet done_;     // the tools the level took as done
    const petal::Node* pressed_ = nullptr;
    NodeSet readyAtPress_;  // the panel's tools that could be taken then
    Kind pressedKind_ = Kind::Hand;
    const petal::Node* held_ = nullptr;
    Kind heldKind_ = Kind::Hand;
    Vec2 finger_, lift_;
    NodeSet visited_;              // drops passed in this round of strokes
    std::vector<Flight> flights_;  // the spray's drops seen at the last look
    NodeIndex flightIndex_;        // where each stands in flights_
    std::vector<Flight> stillFlying_;
    // Room for what one look picks out (the panel's tools, the drops near a tool), kept so that
    // looking allocates nothing once the level has been played a moment.
    std::vector<const SeenNode*> tools_, shownA_, shownB_;
    Vec2 splashSum_;
    int splashes_ = 0;
    const petal::Node* target_ = nullptr;  // the dry drop the spray is aimed at
    int direction_ = +1, pages_ = 0, strokes_ = 0, showerMoves_ = 0, picks_ = 0;
    bool turning_ = false, celebrated_ = false;
    Waiting waiting_ = "the panel's first tools";
};

}  // namespace

std::unique_ptr<petal::ScreenPolicy> makeSpaPolicy() { return std::make_unique<SpaPolicy>(); }

}  // namespace autoplay
