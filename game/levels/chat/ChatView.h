#pragma once
// Level 2: the chat. The boy and the girl exchange the 52 messages of the chat script; each is
// typed into the speaker's bubble byte by byte with a click, and the arrow that grows in after
// it brings the next one. After the last message the level bursts and its next button pulses.
#include <memory>

#include "game/screens/LevelFrame.h"

namespace petal {
class Label;
class Sprite;
}  // namespace petal

class ChatView : public LevelFrame {
public:
    static std::unique_ptr<petal::Scene> createScene();

    // Types the text into chatLabel over about `duration` seconds, then grows chatArrow in.
    void writeText(const std::string& text, float duration);
    // Plays script step dialogueIndex (a message, or the completion at 52) and advances it.
    void setDialogue();

    petal::Sprite* girlPortrait = nullptr;  // also carries the typewriter's timed steps
    petal::Sprite* boyPortrait = nullptr;
    petal::Sprite* girlBubble = nullptr;
    petal::Sprite* boyBubble = nullptr;
    petal::Sprite* girlBubbleFace = nullptr;
    petal::Sprite* boyBubbleFace = nullptr;
    petal::Sprite* chatArrow = nullptr;  // scale 0 while a message types
    int dialogueIndex = 0;
    petal::Label* chatLabel = nullptr;  // re-created at every script step

protected:
    void buildLevel() override;
    void levelTouchBegan(bool frameButtonHit) override;
};
