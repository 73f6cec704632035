#include "speech.h"

#include <cctype>
#include <map>

namespace assetgen {

namespace {
const std::string kEllipsis = "\xE2\x80\xA6", kCurlyApostrophe = "\xE2\x80\x99";

bool isWordByte(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '\''; }

// Whole words a synthesiser says wrongly, as they are meant.
const std::map<std::string, std::string>& fittedWords() {
    static const std::map<std::string, std::string> words = {
        {"Ohh", "Oh"}, {"Ok", "Okay"}, {"ok", "okay"}, {"dose", "does"}};
    return words;
}
}  // namespace

std::string speakableText(const std::string& line) {
    // First the characters: apostrophes, smileys, and each run of marks as one.
    std::string plain;
    for (size_t i = 0; i < line.size();) {
        if (line.compare(i, 3, kCurlyApostrophe) == 0) {
            plain += '\'';
            i += 3;
        } else if (line.compare(i, 2, ":)") == 0 || line.compare(i, 2, ":(") == 0) {
            i += 2;
        } else if (line.compare(i, 3, kEllipsis) == 0 || line[i] == '.' || line[i] == '!' || line[i] == '?' ||
                   line[i] == ',') {
            bool question = false, stop = false, other = false;
            size_t marks = 0;
            while (i < line.size()) {
                if (line.compare(i, 3, kEllipsis) == 0) {
                    other = true;
                    i += 3;
                } else if (line[i] == '.' || line[i] == '!' || line[i] == '?' || line[i] == ',') {
                    question |= line[i] == '?';
                    stop |= line[i] == '.';
                    other |= line[i] != '.';
                    ++i;
                } else {
                    break;
                }
                ++marks;
            }
            size_t rest = i;  // what follows, past spaces and smileys
            while (rest < line.size() && (line[rest] == ' ' || line.compare(rest, 2, ":)") == 0))
                rest += line[rest] == ' ' ? 1 : 2;
            const bool atEnd = rest >= line.size();
            if (question)
                plain += '?';
            else if (atEnd)
                plain += '.';
            else
                plain += (stop && !other && marks == 1) ? '.' : ',';
        } else {
            plain += line[i++];
        }
    }
    // Then the words.
    std::string out;
    for (size_t i = 0; i < plain.size();) {
        if (!isWordByte(plain[i])) {
            out += plain[i++];
            continue;
        }
        size_t end = i;
        while (end < plain.size() && isWordByte(plain[end])) ++end;
        const std::string word = plain.substr(i, end - i);
        const auto fit = fittedWords().find(word);
        out += fit == fittedWords().end() ? word : fit->second;
        i = end;
    }
    // No trailing spaces.
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::vector<std::string> spokenWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (char c : speakableText(line) + " ") {
        if (isWordByte(c)) {
            word += char(std::tolower(static_cast<unsigned char>(c)));
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

}  // namespace assetgen
