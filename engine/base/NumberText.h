#pragma once
// Floating-point numbers as text: the shortest text that reads back as the very same value, and
// its reading, exactly as std::to_chars and std::from_chars give them. Standard libraries without
// their floating-point forms (the browser build's) get a fallback made of printf and strtod that
// writes the same characters.
#include <string>
#include <string_view>

namespace petal {

// "inf", "-inf", "nan" and "-nan" for the values that have no digits.
std::string shortestText(double v);
std::string shortestText(float v);

// The whole of `text` as a float: no spaces, no '+', no hexadecimal; out of range fails.
bool parseNumber(std::string_view text, float& out);

namespace number_text_fallback {
std::string shortestText(double v);
std::string shortestText(float v);
bool parseNumber(std::string_view text, float& out);
}  // namespace number_text_fallback

}  // namespace petal
