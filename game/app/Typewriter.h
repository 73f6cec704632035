#pragma once
// The typewriter shared by the chat and restaurant levels: types a byte string into a label one
// byte per timed step, then lets a button grow in. Each level supplies its own pieces:
//
//   chat:        timers on girlPortrait, button chatArrow,      click playSFX("TapItem.mp3")
//   restaurant:  timers on background,   button continueButton, no per-byte sound
//
//   writeText(text, duration, {girlPortrait, [this] { return chatLabel; }, chatArrow,
//                              [] { playSFX("TapItem.mp3"); }});
//
// With n the text's length in bytes, the steps come every duration / (n - 1) seconds (single
// precision, accumulated), so the first byte shows after one step and the last after n steps;
// the button starts its 0.5 s growth to scale 1 one second after the last byte. Every step is
// scheduled at once, as actions on the timer node, and nothing cancels them: they end with the
// node. A multi-byte character shows whole with its last byte (the label displays valid UTF-8
// only), though every byte still takes its own step and its own click.
#include <cstddef>
#include <functional>
#include <string>

namespace petal {
class Label;
class Node;
}  // namespace petal

struct TypewriterParts {
    petal::Node* timerNode = nullptr;      // runs the per-byte steps
    std::function<petal::Label*()> label;  // the label to append to, read when each step runs
    petal::Node* button = nullptr;         // grows in after the last byte
    std::function<void()> onByte;          // played before each byte is appended; may be empty
};

// Seconds between two typed bytes of an n-byte text. A one-byte text would divide by zero and
// never show; it gets one full `duration` step instead.
float typewriterStep(size_t n, float duration);

// Schedules the typing; returns the delay of the last byte (the button starts one second later).
float writeText(const std::string& text, float duration, const TypewriterParts& parts);
