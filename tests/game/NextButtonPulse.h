#pragma once
// For levels whose completion step runs again on every tool tap after completion: taps the tool
// at uneven gaps and records the next button's scale frame by frame. With keepOldPulses, every
// earlier pulse is left running under the newest one (its tag cleared, so the level cannot find
// and stop it), as a completion step without a once-only guard would leave them.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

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

struct PulseSubject {
    const petal::Node* level;
    petal::Node* nextButton;
    const petal::Node* tool;  // the one tapped again and again after completion
};

// Completes the level afresh twice and taps on: once as built, once with every older pulse left
// running. The button shows the same scale frame by frame, and as built only the newest pulse is
// left running (eight would pile up otherwise).
inline void expectOnlyTheNewestPulseRuns(GameFixture& t, const std::function<PulseSubject()>& completeAfresh,
                                         int pulseTag) {
    size_t kept = 0, dropped = 0;
    PulseSubject s = completeAfresh();
    const std::vector<float> asBuilt =
        nextButtonScalesOverLaterTaps(t, s.level, s.nextButton, s.tool, pulseTag, false, &dropped);
    s = completeAfresh();
    const std::vector<float> piledUp =
        nextButtonScalesOverLaterTaps(t, s.level, s.nextButton, s.tool, pulseTag, true, &kept);
    EXPECT_EQ(dropped, 1u);
    EXPECT_EQ(kept, 8u);
    ASSERT_EQ(asBuilt.size(), piledUp.size());
    for (size_t i = 0; i < asBuilt.size(); ++i) ASSERT_NEAR(asBuilt[i], piledUp[i], 1e-6f) << "frame " << i;
}
