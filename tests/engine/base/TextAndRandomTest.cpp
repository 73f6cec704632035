#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Utf8.h"

using namespace petal;

namespace {

TEST(Utf8, ValidationTable) {
    struct Case {
        // A std::string rather than a char pointer, so that the embedded NUL case keeps all three
        // of its bytes.
        std::string bytes;
        bool valid;
        const char* what;
    };
    const Case cases[] = {
        {"", true, "empty"},
        {"hello", true, "ascii"},
        {"caf\xC3\xA9", true, "two-byte"},
        {"\xE2\x80\xA6", true, "ellipsis"},
        {"\xE2\x80\x99", true, "curly apostrophe"},
        {"\xF0\x9F\x8C\xB8", true, "four-byte"},
        {"\xF4\x8F\xBF\xBF", true, "U+10FFFF"},
        {"\xE2\x80", false, "truncated three-byte (a typewriter half-way through a character)"},
        {"\xC3", false, "truncated two-byte"},
        {"\x80", false, "lone continuation"},
        {"\xC0\xAF", false, "overlong two-byte"},
        {"\xE0\x80\xAF", false, "overlong three-byte"},
        {"\xF0\x80\x80\xAF", false, "overlong four-byte"},
        {"\xED\xA0\x80", false, "surrogate"},
        {"\xF4\x90\x80\x80", false, "past U+10FFFF"},
        {"\xFF", false, "invalid byte"},
        {"a\xE2\x28\xA1", false, "bad continuation"},
        {std::string("a\0b", 3), true, "embedded NUL"},
    };
    for (const Case& c : cases) EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.what;
}

TEST(Random, SameSeedSameSequenceAndDrawsCounted) {
    Random a(42), b(42), c(43);
    std::set<uint32_t> seen;
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const uint32_t x = a.next();
        EXPECT_EQ(x, b.next());
        // Once a difference is found the || skips c.next(), so c stops being drawn; only a and b
        // must stay in step.
        differs = differs || x != c.next();
        seen.insert(x);
    }
    EXPECT_TRUE(differs);
    EXPECT_GT(seen.size(), 990u);
    EXPECT_EQ(a.drawCount(), 1000u);
    // Seeding again restarts both the sequence and the draw count.
    a.seed(42);
    EXPECT_EQ(a.drawCount(), 0u);
    Random fresh(42);
    EXPECT_EQ(a.next(), fresh.next());
}

TEST(Random, CoversTheWholeRange) {
    Random r(7);
    uint32_t lo = UINT32_MAX, hi = 0;
    int buckets[4] = {};
    for (int i = 0; i < 40000; ++i) {
        const uint32_t x = r.next();
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        ++buckets[x % 4];
    }
    // With 40000 draws over 32 bits the lowest is expected near 2^32 / 40000, about 107000, so a
    // limit of 2^20 leaves roughly a tenfold margin; the upper end mirrors it.
    EXPECT_LT(lo, 1u << 20);
    EXPECT_GT(hi, UINT32_MAX - (1u << 20));
    // The remainder by 4 looks at the lowest two bits, each value of which should come up about
    // 10000 times.
    for (int b : buckets) EXPECT_NEAR(b, 10000, 400);
}

TEST(Log, EverySinkGetsEveryLineUntilRemoved) {
    Log log;
    std::vector<std::string> first;
    const int h = log.addSink([&](std::string_view tag, std::string_view text) {
        first.push_back(std::string(tag) + "|" + std::string(text));
    });
    {
        LogCapture capture(log);
        log.write("main", "started");
        log.printf("pos[%d]=Vec2(%0.2f,%0.2f);", 0, 12.345, 600.0);
        EXPECT_EQ(capture.lines(), (std::vector<std::string>{"started", "pos[0]=Vec2(12.35,600.00);"}));
        EXPECT_TRUE(capture.contains("Vec2(12.35"));
        EXPECT_EQ(capture.count("Vec2"), 1u);
    }
    log.removeSink(h);
    log.write("gone");  // neither sink is left; nothing may reach the destroyed capture
    // printf takes no tag, so its line arrives under "petal".
    EXPECT_EQ(first, (std::vector<std::string>{"main|started", "petal|pos[0]=Vec2(12.35,600.00);"}));
}

TEST(Log, ASinkMayLeaveOutDebugLines) {
    Log log;
    std::vector<std::string> terminal;
    log.addSink([&](std::string_view, std::string_view text) { terminal.emplace_back(text); }, false);
    LogCapture everything(log);
    log.printf("pos[%d]=Vec2(%0.2f,%0.2f);", 0, 1.0, 2.0);  // the game's diagnostic lines are debug lines
    log.debug("host", "no host method openURL()V");
    log.write("texture", "image not found: a.png");
    EXPECT_EQ(terminal, (std::vector<std::string>{"image not found: a.png"}));
    EXPECT_EQ(everything.lines().size(), 3u);
}

TEST(Log, PrintfHandlesLongLines) {
    Log log;
    LogCapture capture(log);
    const std::string big(5000, 'x');
    // The 5001 characters must arrive as one uncut line.
    log.printf("%s!", big.c_str());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], big + "!");
}

}  // namespace
