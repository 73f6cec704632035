// Recipes for the synthesised effects, the music and the spoken lines.
#pragma once
#include <string>
#include <vector>

namespace assetgen {

// Shell commands that, run one after the other in an empty scratch directory, leave the sound in
// "out.wav" there. The text of a voice recipe is the line to speak. Returns false for an unknown recipe.
bool soundCommands(const std::string& recipe, int variant, const std::string& text,
                   std::vector<std::string>& commands);

// The written line turned into what the speech synthesiser should say (typographic marks and
// smileys out, so it speaks words, not punctuation names).
std::string speakableText(const std::string& line);

}  // namespace assetgen
