/*
 * Supplies the tests with the whole conversation as one fixed table, one row per step in playing
 * order. The row's index is the step number, and the speakers strictly alternate, the boy on even
 * steps and the girl on odd ones. The chat level test walks the table from top to bottom, holding
 * speaker, text and typing time against the running level, and expects the completion after the
 * last row. Adding or removing a row also means changing the 52 steps asserted there and the 53
 * button sounds counted by the script run test.
 */
#pragma once
// The chat script as the players should read it, for the tests to hold the level against.
#include <string>
#include <vector>

struct ExpectedChatLine {
    // Decides where the test expects the step: label at (257, 260) and arrow at (407, 111) for the
    // boy, (501, 785) and (662, 638) for the girl.
    bool boy;  // else the girl
    // Compared byte for byte with the label, so spelling, spaces and punctuation all count. Its
    // size in bytes is also the number of typing clicks expected: "Hey Baby…" has 9 characters but
    // 11 bytes, since the ellipsis takes three in UTF-8, and so gives 11 clicks.
    std::string text;
    // Seconds from the first typed byte to the last, without the pause before or the arrow after.
    // The 11 bytes of step 0 have 10 gaps in 1 s, so 0.1 s each; the 7 bytes of step 1 have 6
    // gaps, about 0.17 s each.
    float duration;
};

// Builds the table on the first call and hands out the same one afterwards, so the reference stays
// good until the program ends and callers need no copy.
inline const std::vector<ExpectedChatLine>& expectedChatScript() {
    static const std::vector<ExpectedChatLine> script = {
        {true, "Hey Baby…", 1},                                                // 0
        {false, "Hey Boo", 1},                                                 // 1
        {true, "Wass up?", 1},                                                 // 2
        {false, "Just missing someone", 2},                                    // 3
        {true, "Who is it? Is it me?", 2},                                     // 4
        {false, "Nope…", 1},                                                   // 5
        {true, "Then…?", 1},                                                   // 6
        {false, "Why should I tell you?.", 2},                                 // 7
        {true, "Because I m the guy, who meet you first.", 3},                 // 8
        {false, "No, you are a second…:)", 2},                                 // 9
        {true, "What…?", 1},                                                   // 10
        {false, "Yeh! You are second my boo", 2},                              // 11
        {true, "Let you tell me who is the first guy…:(", 2},                  // 12
        {false, "why should I tell you?", 2},                                  // 13
        {true, "Because I wanna became first caring person in you life.", 3},  // 14
        {false, "That’s already done by someone.", 2},                         // 15
        {true, "What..? Then I am a second guy in your life?", 2},             // 16
        {false, "Yes, you are", 1},                                            // 17
        {true, "Then also I will be a best friend", 2},                        // 18
        {false, "aha", 1},                                                     // 19
        {true, "best soul met", 1},                                            // 20
        {false, "aha", 1},                                                     // 21
        {true, "best ….", 1},                                                  // 22
        {false, "yeh what best…. Tell me", 2},                                 // 23
        {true, "I will, if you tell me about first person in your life", 3},   // 24
        {false, "Actually he is my hero.", 2},                                 // 25
        {true, "Yeh but, tell me about that person:(", 2},                     // 26
        {false, "He is my father, boo", 2},                                    // 27
        {true, "Ohh…:)", 1},                                                   // 28
        {false, "hahaha :)", 1},                                               // 29
        {true, "hahaha :)", 1},                                                // 30
        {false, "Now it’s your turn to tell about best…", 2},                  // 31
        {true, "Yeh, but you are missing me. Am I right?", 2},                 // 32
        {false, "Actually Yes. But complete about best…", 2},                  // 33
        {true, "Okay. Tell me, which week we are passing through?", 3},        // 34
        {false, "It’s Feb. and It’s an Valentine Week…", 2},                   // 35
        {true, "And today is?", 1},                                            // 36
        {false, "13th Feb", 1},                                                // 37
        {true, "So, I wanna meet you tonight.", 2},                            // 38
        {false, "You were asking for date?", 2},                               // 39
        {true, "Yup!! For Dinner also", 2},                                    // 40
        {false, "aha", 1},                                                     // 41
        {true, "then what is you answer?", 2},                                 // 42
        {false, "First tell me about best…", 2},                               // 43
        {true, "You should agree for tonight, I will tell you there", 3},      // 44
        {false, "Hmm. Sure we will meet tonight at…", 2},                      // 45
        {true, "At where?", 1},                                                // 46
        {false, "Where?", 1},                                                  // 47
        {true, "At Valentine Restaurant ?", 2},                                // 48
        {false, "ok see you there", 2},                                        // 49
        {true, "bye..", 1},                                                    // 50
        {false, "bye", 1},                                                     // 51
    };
    return script;
}
