#pragma once
#include <string_view>

namespace petal {

// Whether text is an http:// or https:// address of printable ASCII with no spaces: the only
// kind of page the desktop hands to the web browser, so nothing else can become an argument
// the opener reads as a file or an option.
bool isWebAddress(std::string_view text);

}  // namespace petal
