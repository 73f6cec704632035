/*
 * Builds the shared press animation as one sequence, with the callback as its last step.
 */
#include "game/screens/PressPulse.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"

void runPressPulse(petal::Node* button, std::function<void()> then) {
    // With 1.0 at rest, a call made at 0.9 would settle at 0.9.
    const float s = button->scale();
    button->runAction(petal::sequence(petal::scaleTo(0.2f, s - 0.1f), petal::scaleTo(0.15f, s),
                                      petal::scaleTo(0.1f, s - 0.05f), petal::scaleTo(0.1f, s),
                                      petal::callFunc(std::move(then))));
}
