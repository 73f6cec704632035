/*
 * Holds the dinner conversation as one fixed table, looked up by step number. The view's
 * dialogueIndex picks an entry, its kind decides which handler runs, and that handler takes
 * placement, text, voice and duration from the same entry. Order is therefore the plot: moving an
 * entry moves its action too.
 */
#include "game/levels/restaurant/RestorentScript.h"

// The lines are spelt exactly as the voices speak them, "dose" included; "…" and "’" are three
// bytes each and so take three typing steps.
const std::array<RestorentLine, kRestorentStepCount>& restorentScript() {
    using K = RestorentStep;
    // An entry's position is its step number. Too many entries will not compile, but too few will:
    // the rest become Spoken steps with null text and voice. Text length sets the typing pace, as
    // "Wait…" is 4 + 3 = 7 bytes spread over 1 s.
    static constexpr std::array<RestorentLine, kRestorentStepCount> script{{
        {K::Spoken, kTableBoy, "Welcome Baby… Thanks for coming", "Welcome Baby.mp3", 2.0f},  // 0
        {K::Spoken, kTableGirl, "You call and I do not come, It dose not happen",
         "You call and I do not come.mp3", 3.0f},                                                  // 1
        {K::Spoken, kTableGirl, "Now tell about you best…", "Now tell about you best.mp3", 1.0f},  // 2
        {K::Spoken, kTableBoy, "Let’s have a look on menu, order something you do like.",
         "Lets have a look on menu.mp3", 2.0f},                                                           // 3
        {K::Spoken, kTableGirl, "Okay.", "Okay.mp3", 1.0f},                                               // 4
        {K::Spoken, kTableBoy, "Waiter….", "Waiter.mp3", 1.0f},                                           // 5
        {K::FoodMenu, kTableBoy, "", "", 0.f},                                                            // 6
        {K::Spoken, kTableGirl, "Ok, now tell me", "Ok now tell me.mp3", 1.0f},                           // 7
        {K::Spoken, kTableBoy, "Wait…", "Wait.mp3", 1.0f},                                                // 8
        {K::Proposal, kProposalBoy, "Will you be my valentine…?", "Will you be my valentine.mp3", 2.0f},  // 9
        {K::Spoken, kProposalGirl, "Ohh!!! Yes Yes Yes.", "Ohh Yes Yes Yes.mp3", 1.0f},           // 10
        {K::Spoken, kProposalGirl, "Love you boo", "Love you boo.mp3", 1.0f},                     // 11
        {K::Spoken, kProposalBoy, "And the best husband….:)", "And the best husband.mp3", 1.0f},  // 12
        {K::Spoken, kProposalGirl, "Love you so much", "Love you so much.mp3", 1.0f},             // 13
        {K::Spoken, kProposalBoy, "Me too SweetHeart", "Me too SweetHeart.mp3", 1.0f},            // 14
        {K::End, kProposalBoy, "", "", 0.f},                                                      // 15
    }};
    // The table is static, so the reference and its string pointers stay valid for the whole run,
    // even inside delayed callbacks.
    return script;
}
