#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/base/NumberText.h"

using namespace petal;

namespace {

#if defined(__cpp_lib_to_chars)

template <class T>
std::string standardText(T v) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

template <class T, class Bits>
T fromBits(Bits b) {
    T v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

// Values where the shortest form is hard to get right: powers of two (their neighbours lie
// closer on one side), powers of ten, the ends of the range, the last digit that matters.
template <class T>
std::vector<T> hardValues() {
    std::vector<T> v = {T(0),
                        -T(0),
                        T(1),
                        T(0.1),
                        T(0.3),
                        T(1) / 3,
                        T(2) / 3,
                        T(100),
                        T(123456),
                        T(1234567),
                        T(1e7),
                        T(1.5e-5),
                        T(0.0001),
                        T(0.001),
                        std::numeric_limits<T>::min(),
                        std::numeric_limits<T>::denorm_min(),
                        std::numeric_limits<T>::max(),
                        std::numeric_limits<T>::lowest(),
                        std::numeric_limits<T>::epsilon(),
                        std::numeric_limits<T>::infinity(),
                        -std::numeric_limits<T>::infinity()};
    for (int e = std::numeric_limits<T>::min_exponent - 30; e < std::numeric_limits<T>::max_exponent; ++e) {
        const T p = std::ldexp(T(1), e);
        v.insert(v.end(),
                 {p, std::nextafter(p, T(0)), std::nextafter(p, std::numeric_limits<T>::infinity())});
    }
    for (int e = -45; e < 39; ++e) {
        const T p = T(std::pow(10.0, e));
        v.insert(v.end(),
                 {p, std::nextafter(p, T(0)), std::nextafter(p, std::numeric_limits<T>::infinity())});
    }
    return v;
}

TEST(NumberText, FallbackWritesWhatTheStandardLibraryWritesForHardFloatsAndDoubles) {
    for (float v : hardValues<float>())
        ASSERT_EQ(number_text_fallback::shortestText(v), standardText(v)) << v;
    for (double v : hardValues<double>())
        ASSERT_EQ(number_text_fallback::shortestText(v), standardText(v)) << v;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(number_text_fallback::shortestText(nan), standardText(nan));
    EXPECT_EQ(number_text_fallback::shortestText(-nan), standardText(-nan));
}

// Every bit pattern is as likely as any other, so every exponent and both forms come up.
TEST(NumberText, FallbackWritesWhatTheStandardLibraryWritesForRandomBitPatterns) {
    std::mt19937_64 random(27);
    for (int i = 0; i < 200000; ++i) {
        const float f = fromBits<float>(uint32_t(random()));
        if (std::isnan(f)) continue;
        ASSERT_EQ(number_text_fallback::shortestText(f), standardText(f)) << f;
    }
    for (int i = 0; i < 50000; ++i) {
        const double d = fromBits<double>(uint64_t(random()));
        if (std::isnan(d)) continue;
        ASSERT_EQ(number_text_fallback::shortestText(d), standardText(d)) << d;
    }
    // The numbers the game writes most: times and volumes of a few digits.
    for (int i = 0; i < 100000; ++i) {
        const double t = double(i) / 1e4;
        ASSERT_EQ(number_text_fallback::shortestText(t), standardText(t));
        ASSERT_EQ(number_text_fallback::shortestText(float(t)), standardText(float(t)));
    }
}

TEST(NumberText, FallbackReadsWhatTheStandardLibraryReads) {
    const char* texts[] = {"0",    "-0",    "1",     "0.5",   "1e10",    "1E10", "-2.5e-3", "3.4028235e+38",
                           "1e39", "-1e39", "1e-50", "1e-45", "1.4e-45", "inf",  "-inf",    "infinity",
                           "nan",  "",      "-",     "+1",    " 1",      "1 ",   "0x10",    "1e",
                           ".5",   "5.",    "--1",   "1.2.3", "abc",     "1e+",  "-.5",     "nan(1)"};
    for (const char* text : texts) {
        const std::string_view s(text);
        float standard = -7, fallback = -7;
        const auto res = std::from_chars(s.data(), s.data() + s.size(), standard);
        const bool standardOk = res.ec == std::errc() && res.ptr == s.data() + s.size() && !s.empty();
        const bool fallbackOk = number_text_fallback::parseNumber(s, fallback);
        ASSERT_EQ(fallbackOk, standardOk) << '"' << text << '"';
        if (standardOk && !std::isnan(standard)) {
            EXPECT_EQ(fallback, standard) << text;
        }
    }
    // Every text the fallback writes reads back as the value it came from.
    std::mt19937 random(3);
    for (int i = 0; i < 50000; ++i) {
        const float f = fromBits<float>(uint32_t(random()));
        if (std::isnan(f)) continue;
        float back = 0;
        ASSERT_TRUE(number_text_fallback::parseNumber(number_text_fallback::shortestText(f), back));
        ASSERT_EQ(back, f);
    }
}

#endif

}  // namespace
