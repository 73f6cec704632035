#pragma once
#include <string_view>

namespace petal {
// True when the bytes are well-formed UTF-8 (no overlongs, surrogates or code points past U+10FFFF).
bool isValidUtf8(std::string_view bytes);
}  // namespace petal
