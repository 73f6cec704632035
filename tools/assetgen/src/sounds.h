// Recipes for the synthesised effects, the music and the spoken lines.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace assetgen {

// How one sound is made: files written into an empty scratch directory, then shell commands run
// there one after the other, which leave the sound in "out.wav".
struct SoundRecipe {
    std::vector<std::pair<std::string, std::string>> files;  // name, content
    std::vector<std::string> commands;
};

// The text of a voice recipe is the line to speak. Returns false for an unknown recipe.
bool soundRecipe(const std::string& recipe, int variant, const std::string& text, SoundRecipe& out);

// The General MIDI soundfont the music is played with (Debian's fluid-soundfont-gm).
extern const char* const kSoundfont;

}  // namespace assetgen
