/*
 * Walks the bytes one sequence at a time, decoding from the lead byte and rejecting at the first
 * malformed one; empty input passes.
 */
#include "engine/base/Utf8.h"

#include <cstdint>

namespace petal {

bool isValidUtf8(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;  // stray continuation byte, C0/C1 overlong lead, or F5..FF
        }
        // Tested before the continuation bytes are read, so a sequence cut off by the end fails.
        // Since i < n, the subtraction cannot wrap.
        if (n - i < len) return false;
        for (size_t k = 1; k < len; ++k) {
            const unsigned char cc = s[i + k];
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The lead byte alone cannot rule these out: E0 80 80 decodes to 0 and ED A0 80 to 0xD800.
        if (len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return false;
        if (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return false;
        i += len;
    }
    return true;
}

}  // namespace petal
