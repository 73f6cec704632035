// The wide canvas shows the whole scene: on every state of the walk, each piece the player
// sees lies on the 1024 x 768 canvas (2 % of its area may stray), unless it lies as far off
// the tall canvas in the same state, as the pieces meant to run off the edge do; no button,
// panel, tool, bubble or text covers the girl's face more than it does on the tall canvas;
// and every button lies wholly on the canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/game/GameFixture.h"
#include "tests/game/layout/ScreenTour.h"

namespace {

// A fixture run by hand, so one test can walk both canvases one after the other.
class Canvas : public GameFixture {
public:
    explicit Canvas(petal::Size window) { window_ = window; }
    void TestBody() override {}
    using GameFixture::SetUp;
    using GameFixture::TearDown;
};

// A piece as the player sees it, named so the same piece can be found on the other canvas:
// its kind, its image or text, and how many alike came before it in drawing order.
struct Piece {
    std::string name;
    std::string texture;
    bool label = false;
    petal::Rect box;
};

using StatePieces = std::vector<Piece>;

StatePieces piecesOf(const std::vector<petal::NodeInfo>& nodes) {
    StatePieces out;
    std::vector<bool> shownAt;  // whether each depth's node so far is shown with its parents
    std::map<std::string, int> alike;
    for (const petal::NodeInfo& n : nodes) {
        shownAt.resize(static_cast<size_t>(n.depth) + 1);
        const bool parentShown = n.depth == 0 || shownAt[static_cast<size_t>(n.depth) - 1];
        const bool shown = parentShown && n.visible && n.opacity > 0;
        shownAt[static_cast<size_t>(n.depth)] = shown;
        const bool label = n.type == "Label";
        if (!shown || (n.texture.empty() && !label) || n.box.size.width <= 0 || n.box.size.height <= 0)
            continue;
        if (label && n.text.empty()) continue;
        const std::string key = label ? "label:" + n.text : n.texture;
        out.push_back({key + "#" + std::to_string(alike[key]++), n.texture, label, n.box});
    }
    return out;
}

float area(const petal::Rect& r) { return std::max(0.f, r.size.width) * std::max(0.f, r.size.height); }

petal::Rect overlap(const petal::Rect& a, const petal::Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    return {{x0, y0}, {std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)}};
}

// The share of the piece's area that lies off the canvas.
float offCanvas(const petal::Rect& box, petal::Size canvas) {
    return 1.f - area(overlap(box, {{0, 0}, canvas})) / area(box);
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

bool isButton(const Piece& p) {
    const std::string& t = p.texture;
    return startsWith(t, "setting_") || startsWith(t, "Setting_") || t == "PanelNext.png" ||
           t == "MS_play.png" || startsWith(t, "Exit_Popup_") || startsWith(t, "HC_jumpbtn_") ||
           t == "HC_panel_button.png";
}

// What must leave the girl's face free: the controls and what she is told.
bool isInterface(const Piece& p) {
    const std::string& t = p.texture;
    return p.label || isButton(p) || contains(t, "Panel") || contains(t, "penal") || contains(t, "_tool_") ||
           contains(t, "popup") || contains(t, "POPPUP") || contains(t, "pupop");
}

// Pieces that run off the bottom edge a little further than on the tall canvas: the close-up
// girl's shoulders, down behind the panel, and the boy's legs at the house's door, both under
// the zoomed-out wide canvas' foot.
bool runsOffBelow(const Piece& p, float off) {
    return (p.texture == "Girl_Body.png" || p.texture == "HC_Front_boy.png") && p.box.maxY() > 0 &&
           off < 0.25f;
}

const Piece* find(const StatePieces& pieces, const std::string& name) {
    for (const Piece& p : pieces)
        if (p.name == name) return &p;
    return nullptr;
}

const Piece* face(const StatePieces& pieces) { return find(pieces, "Girl_Face.png#0"); }

// The share of the face a piece covers.
float overFace(const Piece& p, const Piece& face) { return area(overlap(p.box, face.box)) / area(face.box); }

std::map<std::string, StatePieces> walkOn(petal::Size window, const std::string& screen) {
    std::map<std::string, StatePieces> states;
    Canvas canvas(window);
    canvas.SetUp();
    tour::walk(canvas, screen, [&](const tour::State& s) { states[s.name] = piecesOf(s.nodes); });
    canvas.TearDown();
    return states;
}

class LandscapeComposition : public ::testing::TestWithParam<std::string> {};

TEST_P(LandscapeComposition, EveryStateShowsTheWholeSceneOnTheWideCanvas) {
    const std::string screen = GetParam();
    const petal::Size tallCanvas{768, 1024}, wideCanvas{1024, 768};
    const auto tall = walkOn(tallCanvas, screen);
    const auto wide = walkOn(wideCanvas, screen);
    ASSERT_FALSE(wide.empty());
    for (const auto& [state, pieces] : tall)
        EXPECT_TRUE(wide.count(state)) << screen << ": " << state << " never came";

    constexpr float kStray = 0.02f;
    for (const auto& [state, pieces] : wide) {
        const auto tallState = tall.find(state);
        const StatePieces none;
        const StatePieces& tallPieces = tallState == tall.end() ? none : tallState->second;
        const Piece* wideFace = face(pieces);
        const Piece* tallFace = face(tallPieces);
        for (const Piece& p : pieces) {
            const Piece* asTall = find(tallPieces, p.name);
            const std::string where = screen + ", " + state + ": " + p.name;
            const float off = offCanvas(p.box, wideCanvas);
            const float offTall = asTall ? offCanvas(asTall->box, tallCanvas) : 0.f;
            // A backdrop cut to the canvas on all sides loses nothing the story needs.
            const bool backdrop =
                area(overlap(p.box, {{0, 0}, wideCanvas})) >= area({{0, 0}, wideCanvas}) - 1.f;
            // A piece gone from the scene on both canvases (the dinner's table after the meal).
            const bool gone = off >= 1.f && offTall >= 0.5f;
            EXPECT_TRUE(backdrop || gone || runsOffBelow(p, off) || off <= kStray || off <= offTall + kStray)
                << where << " is " << off * 100 << " % off the wide canvas (" << offTall * 100
                << " % off the tall)";
            if (isButton(p)) {
                EXPECT_LE(off, 0.001f) << where << " is a button off the canvas";
            }
            if (wideFace && isInterface(p)) {
                const float covered = overFace(p, *wideFace);
                const float coveredTall = asTall && tallFace ? overFace(*asTall, *tallFace) : 0.f;
                EXPECT_LE(covered, coveredTall + kStray)
                    << where << " covers " << covered * 100 << " % of the girl's face (" << coveredTall * 100
                    << " % on the tall canvas)";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LandscapeComposition, ::testing::ValuesIn(tour::screens()),
                         [](const auto& c) { return c.param; });

}  // namespace
