#include "game/app/Typewriter.h"

#include <cstdint>

#include "engine/actions/Actions.h"
#include "engine/scene/Label.h"

float typewriterStep(size_t n, float duration) {
    // Five bytes over 2 s give steps of 0.5 s, so the last byte shows at 2.5 s.
    if (n < 2) return duration;
    return duration / static_cast<float>(static_cast<uint32_t>(n - 1));
}

float writeText(const std::string& text, float duration, const TypewriterParts& parts) {
    const float step = typewriterStep(text.size(), duration);
    float t = 0.f;
    for (char byte : text) {
        t += step;
        // One action a letter, each waiting from now: the node shows as many running as are to come.
        parts.timerNode->runAction(petal::delayedCall(t, [label = parts.label, onByte = parts.onByte, byte] {
            if (onByte) onByte();
            if (petal::Label* target = label ? label() : nullptr) target->setString(target->string() + byte);
        }));
    }
    if (parts.button)
        parts.button->runAction(petal::sequence(petal::delayTime(t + 1.0f), petal::scaleTo(0.5f, 1.0f)));
    return t;
}
