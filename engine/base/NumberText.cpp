#include "engine/base/NumberText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace petal {

namespace number_text_fallback {

namespace {

template <class T>
T readBack(const char* text) {
    if constexpr (sizeof(T) == sizeof(float))
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

// Significant digits (no trailing zeros) and the decimal exponent of the first: d.ddd x 10^exp.
struct Digits {
    uint64_t mantissa = 0;
    int count = 0;
    int exponent = 0;
};

uint64_t power10(int n) {
    uint64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

template <class T>
bool readsBack(const Digits& d, T v) {
    char text[48];
    std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(d.mantissa),
                  d.exponent - (d.count - 1));
    return readBack<T>(text) == v;
}

// The neighbour `step` (+1 or -1) units of the last digit away, at the same count of digits.
Digits neighbour(Digits d, int step) {
    const uint64_t low = power10(d.count - 1), high = power10(d.count);
    d.mantissa = step > 0 ? d.mantissa + 1 : d.mantissa - 1;
    if (d.mantissa == high) {
        d.mantissa = low;
        ++d.exponent;
    } else if (d.mantissa < low) {
        d.mantissa = high - 1;
        --d.exponent;
    }
    return d;
}

// The fewest digits that read back as `v` (positive, finite); of several such, the nearest.
template <class T>
Digits shortestDigits(T v) {
    constexpr int kMost = sizeof(T) == sizeof(float) ? 9 : 17;
    Digits best;
    for (int count = 1; count <= kMost; ++count) {
        // printf gives the correctly rounded digits: the nearest with this many.
        char text[48];
        std::snprintf(text, sizeof text, "%.*e", count - 1, static_cast<double>(v));
        Digits d;
        d.count = count;
        const char* p = text;
        for (; *p && *p != 'e'; ++p)
            if (*p >= '0' && *p <= '9') d.mantissa = d.mantissa * 10 + uint64_t(*p - '0');
        d.exponent = std::atoi(p + 1);
        best = d;
        if (readsBack(d, v)) break;
        // Beside a power of two the values that read back lie more on one side than the other,
        // so a farther neighbour may read back where the nearest does not.
        const Digits up = neighbour(d, +1), down = neighbour(d, -1);
        if (readsBack(up, v)) return up;
        if (readsBack(down, v)) return down;
    }
    while (best.count > 1 && best.mantissa % 10 == 0) {
        best.mantissa /= 10;
        --best.count;
    }
    return best;
}

template <class T>
std::string shortest(T v) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    std::string sign = std::signbit(v) ? "-" : "";
    if (std::isinf(v)) return sign + "inf";
    if (v == 0) return sign + "0";
    const Digits d = shortestDigits(std::fabs(v));
    const std::string digits = std::to_string(d.mantissa);
    const int n = d.count, e = d.exponent;

    std::string scientific = digits.substr(0, 1);
    if (n > 1) scientific += "." + digits.substr(1);
    scientific += e < 0 ? "e-" : "e+";
    const std::string exp = std::to_string(std::abs(e));
    scientific += (exp.size() < 2 ? "0" : "") + exp;

    std::string plain;
    if (e >= n - 1) {
        // A whole number is written plain with its exact digits, not the shortest ones and zeros
        // (the standard library's choice; the count of digits is the same).
        char exact[64];
        std::snprintf(exact, sizeof exact, "%.0f", std::fabs(static_cast<double>(v)));
        plain = exact;
    } else if (e >= 0)
        plain = digits.substr(0, size_t(e + 1)) + "." + digits.substr(size_t(e + 1));
    else
        plain = "0." + std::string(size_t(-e - 1), '0') + digits;
    // The plain form wins a tie.
    return sign + (plain.size() <= scientific.size() ? plain : scientific);
}

}  // namespace

std::string shortestText(double v) { return shortest(v); }
std::string shortestText(float v) { return shortest(v); }

bool parseNumber(std::string_view text, float& out) {
    const std::string s(text);
    size_t at = s.empty() || s[0] != '-' ? 0 : 1;
    // strtof would also take these; from_chars does not.
    if (at >= s.size() || s[at] == '+' || s[at] == ' ' || s[at] == '\t' || s[at] == '\n' || s[at] == '\r' ||
        s[at] == '\f' || s[at] == '\v' || s[at] == '-')
        return false;
    if (s[at] == '0' && at + 1 < s.size() && (s[at + 1] == 'x' || s[at + 1] == 'X')) return false;
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(s.c_str(), &end);
    if (end != s.c_str() + s.size()) return false;
    // Out of range: too large for a float, or so small it is lost to zero.
    if (errno == ERANGE && (std::isinf(v) || v == 0)) return false;
    out = v;
    return true;
}

}  // namespace number_text_fallback

#if defined(__cpp_lib_to_chars)

namespace {
template <class T>
std::string viaToChars(T v) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}
}  // namespace

std::string shortestText(double v) { return viaToChars(v); }
std::string shortestText(float v) { return viaToChars(v); }

bool parseNumber(std::string_view text, float& out) {
    const char* end = text.data() + text.size();
    float v = 0;
    const auto res = std::from_chars(text.data(), end, v);
    if (res.ec != std::errc() || res.ptr != end || text.empty()) return false;
    out = v;
    return true;
}

#else

std::string shortestText(double v) { return number_text_fallback::shortestText(v); }
std::string shortestText(float v) { return number_text_fallback::shortestText(v); }
bool parseNumber(std::string_view text, float& out) { return number_text_fallback::parseNumber(text, out); }

#endif

}  // namespace petal
