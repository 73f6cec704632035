/*
 * Supplies the chat level's conversation as one constant table, handed out by reference. A row's
 * index is its step in the talk, so the order of the rows is the order of the messages, and each
 * row carries its own speaker, text and typing time. The times are stored and not worked out from
 * the text, so a reworded message keeps its old time until that is changed too. Nothing has to be
 * set up before the first call, and every caller reads the same rows.
 */
#include "game/levels/chat/ChatScript.h"

// The texts are UTF-8 exactly as the players read them: "…" is one ellipsis character and "’"
// the curly apostrophe, three bytes each, and the typewriter types them byte by byte.
const std::array<chatLine, kChatLineCount>& chatScript() {
    // Static storage keeps the table alive after the function returns. More rows than
    // kChatLineCount fail to compile, but fewer do compile: the missing ones at the end become Boy
    // with a null text and 0 seconds. The trailing numbers are indices kept by hand. Inserting a
    // single row shifts all later ones and swaps the even and odd sides, so add rows in pairs and
    // change the count with them. Text lengths are in bytes: "Hey Baby…" has 8 plain characters
    // and one ellipsis, 8 + 3 = 11 bytes, typed in 1 second.
    static constexpr std::array<chatLine, kChatLineCount> script{{
        {ChatSpeaker::Boy, "Hey Baby…", 1.0f},                                                // 0
        {ChatSpeaker::Girl, "Hey Boo", 1.0f},                                                 // 1
        {ChatSpeaker::Boy, "Wass up?", 1.0f},                                                 // 2
        {ChatSpeaker::Girl, "Just missing someone", 2.0f},                                    // 3
        {ChatSpeaker::Boy, "Who is it? Is it me?", 2.0f},                                     // 4
        {ChatSpeaker::Girl, "Nope…", 1.0f},                                                   // 5
        {ChatSpeaker::Boy, "Then…?", 1.0f},                                                   // 6
        {ChatSpeaker::Girl, "Why should I tell you?.", 2.0f},                                 // 7
        {ChatSpeaker::Boy, "Because I m the guy, who meet you first.", 3.0f},                 // 8
        {ChatSpeaker::Girl, "No, you are a second…:)", 2.0f},                                 // 9
        {ChatSpeaker::Boy, "What…?", 1.0f},                                                   // 10
        {ChatSpeaker::Girl, "Yeh! You are second my boo", 2.0f},                              // 11
        {ChatSpeaker::Boy, "Let you tell me who is the first guy…:(", 2.0f},                  // 12
        {ChatSpeaker::Girl, "why should I tell you?", 2.0f},                                  // 13
        {ChatSpeaker::Boy, "Because I wanna became first caring person in you life.", 3.0f},  // 14
        {ChatSpeaker::Girl, "That’s already done by someone.", 2.0f},                         // 15
        {ChatSpeaker::Boy, "What..? Then I am a second guy in your life?", 2.0f},             // 16
        {ChatSpeaker::Girl, "Yes, you are", 1.0f},                                            // 17
        {ChatSpeaker::Boy, "Then also I will be a best friend", 2.0f},                        // 18
        {ChatSpeaker::Girl, "aha", 1.0f},                                                     // 19
        {ChatSpeaker::Boy, "best soul met", 1.0f},                                            // 20
        {ChatSpeaker::Girl, "aha", 1.0f},                                                     // 21
        {ChatSpeaker::Boy, "best ….", 1.0f},                                                  // 22
        {ChatSpeaker::Girl, "yeh what best…. Tell me", 2.0f},                                 // 23
        {ChatSpeaker::Boy, "I will, if you tell me about first person in your life", 3.0f},   // 24
        {ChatSpeaker::Girl, "Actually he is my hero.", 2.0f},                                 // 25
        {ChatSpeaker::Boy, "Yeh but, tell me about that person:(", 2.0f},                     // 26
        {ChatSpeaker::Girl, "He is my father, boo", 2.0f},                                    // 27
        {ChatSpeaker::Boy, "Ohh…:)", 1.0f},                                                   // 28
        {ChatSpeaker::Girl, "hahaha :)", 1.0f},                                               // 29
        {ChatSpeaker::Boy, "hahaha :)", 1.0f},                                                // 30
        {ChatSpeaker::Girl, "Now it’s your turn to tell about best…", 2.0f},                  // 31
        {ChatSpeaker::Boy, "Yeh, but you are missing me. Am I right?", 2.0f},                 // 32
        {ChatSpeaker::Girl, "Actually Yes. But complete about best…", 2.0f},                  // 33
        {ChatSpeaker::Boy, "Okay. Tell me, which week we are passing through?", 3.0f},        // 34
        {ChatSpeaker::Girl, "It’s Feb. and It’s an Valentine Week…", 2.0f},                   // 35
        {ChatSpeaker::Boy, "And today is?", 1.0f},                                            // 36
        {ChatSpeaker::Girl, "13th Feb", 1.0f},                                                // 37
        {ChatSpeaker::Boy, "So, I wanna meet you tonight.", 2.0f},                            // 38
        {ChatSpeaker::Girl, "You were asking for date?", 2.0f},                               // 39
        {ChatSpeaker::Boy, "Yup!! For Dinner also", 2.0f},                                    // 40
        {ChatSpeaker::Girl, "aha", 1.0f},                                                     // 41
        {ChatSpeaker::Boy, "then what is you answer?", 2.0f},                                 // 42
        {ChatSpeaker::Girl, "First tell me about best…", 2.0f},                               // 43
        {ChatSpeaker::Boy, "You should agree for tonight, I will tell you there", 3.0f},      // 44
        {ChatSpeaker::Girl, "Hmm. Sure we will meet tonight at…", 2.0f},                      // 45
        {ChatSpeaker::Boy, "At where?", 1.0f},                                                // 46
        {ChatSpeaker::Girl, "Where?", 1.0f},                                                  // 47
        {ChatSpeaker::Boy, "At Valentine Restaurant ?", 2.0f},                                // 48
        {ChatSpeaker::Girl, "ok see you there", 2.0f},                                        // 49
        {ChatSpeaker::Boy, "bye..", 1.0f},                                                    // 50
        {ChatSpeaker::Girl, "bye", 1.0f},                                                     // 51
    }};
    // The reference stays valid for the whole run, so a caller may keep it, or a pointer to a row,
    // and has nothing to free. The texts are string literals, so a copied row still points at the
    // same characters. Plain indexing of a std::array is not required to check its range: steps 0
    // to 51 are valid, with 51 being the girl's "bye", and a caller has to handle step 52 before
    // it looks up a row.
    return script;
}
