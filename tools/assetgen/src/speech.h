// What the speech synthesisers are given to say for a line of the story, and the words a
// listener should hear in it. The text on screen stays as it is written.
#pragma once
#include <string>
#include <vector>

namespace assetgen {

// The line as it should be spoken: curly apostrophes plain, smileys out, a run of marks
// ("…", "….", "!!!", "…?") one mark (a pause inside the line, its end at the end), and the
// few words a synthesiser misreads written as they are said ("Ohh" is spelt out letter by letter,
// "Ok" read as "ock", "dose" said like a dose of medicine where the line means "does").
std::string speakableText(const std::string& line);

// The spoken words in lower case, without punctuation (apostrophes stay: "let's").
std::vector<std::string> spokenWords(const std::string& line);

}  // namespace assetgen
