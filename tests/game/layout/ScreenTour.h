#pragma once
// A walk through every screen of the game and the states a player reaches on each (the chat's
// messages, the dinner's steps and its menu card, the spa's pages and a tool on the face, the
// makeup and card pages, the dress-up's outfits, the popups and every level's celebration),
// driven by touches on the pieces themselves, so the same walk plays on either canvas. At each
// state the scene is handed to the visitor.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "tests/game/GameFixture.h"

namespace tour {

// One state of one screen, as the player sees it.
struct State {
    std::string screen;  // "MainScreen", "ChatView", ...
    std::string name;    // "opening", "message 12", ...
    std::vector<petal::NodeInfo> nodes;
};

// The screens in the walk, in its order; each is walked alone, from its construction.
const std::vector<std::string>& screens();

// Walks one screen on the fixture's canvas and calls `visit` at each of its states.
void walk(GameFixture& game, const std::string& screen, const std::function<void(const State&)>& visit);

}  // namespace tour
