#pragma once
// The conversation of the chat level: 52 messages, the boy on even steps and the girl on odd
// ones. Step 52 (one past the last row) is the level's completion.
#include <array>

enum class ChatSpeaker { Boy, Girl };

struct chatLine {
    ChatSpeaker speaker;
    const char* text;  // UTF-8
    float duration;    // typing time in seconds
};

inline constexpr int kChatLineCount = 52;

const std::array<chatLine, kChatLineCount>& chatScript();
