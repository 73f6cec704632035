#pragma once
// For levels whose completion step runs again on every tool tap after completion: taps the tool
// at uneven gaps and records the next button's scale frame by frame. With keepOldPulses, every
// earlier pulse is left running under the newest one (its tag cleared, so the level cannot find
// and stop it), as a completion step without a once-only guard would leave them.
#include <vector>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"
#include "tests/game/GameFixture.h"

inline std::vector<float> nextButtonScalesOverLaterTaps(GameFixture& t, const petal::Node* level,
                                                        petal::Node* nextButton, const petal::Node* tool,
                                                        int pulseTag, bool keepOldPulses,
                                                        size_t* actionsAtEnd) {
    std::vector<float> scales;
    // Each gap outlasts the tool's own tap lock.
    const double gaps[] = {0.6, 0.65, 0.7, 0.85, 1.0, 1.3, 0.6};
    for (double gap : gaps) {
        if (keepOldPulses) {
            if (petal::Action* old = nextButton->actionByTag(pulseTag)) old->setTag(-1);
        }
        const petal::Vec2 at = level->convertToWorldSpace(tool->position());
        t.session().tap(at.x, at.y);
        for (int f = 0; f < int(gap * 60); ++f) {
            t.session().frames(1);
            scales.push_back(nextButton->scale());
        }
    }
    *actionsAtEnd = nextButton->numberOfRunningActions();
    return scales;
}
