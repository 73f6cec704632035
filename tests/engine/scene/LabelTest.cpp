#include <gtest/gtest.h>

#include "engine/scene/Label.h"
#include "tests/engine/render/RenderFixture.h"

namespace petal::test {
namespace {

using LabelTest = RenderTest;

TEST_F(LabelTest, TypedByteByByteAnEllipsisShowsOnlyWithItsThirdByte) {
    auto label = Label::create("", "font.ttf", 30);
    const std::string text = "Hi\xE2\x80\xA6";  // "Hi…"
    std::vector<std::string> shown;
    std::vector<uint64_t> revisions;
    std::string typed;
    for (char b : text) {
        typed += b;
        label->setString(typed);
        EXPECT_EQ(label->string(), typed);  // the bytes are always kept
        shown.push_back(label->displayedText());
        revisions.push_back(label->revision());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"H", "Hi", "Hi", "Hi", "Hi\xE2\x80\xA6"}));
    EXPECT_LT(revisions[1], revisions[4]);
    EXPECT_EQ(revisions[1], revisions[2]);
    EXPECT_EQ(revisions[2], revisions[3]);

    // Invalid bytes in the middle keep the display too.
    label->setString("bad \xC0\xAF");
    EXPECT_EQ(label->displayedText(), "Hi\xE2\x80\xA6");
}

TEST_F(LabelTest, StyleSettersBumpTheRevisionOnlyWhenSomethingChanges) {
    auto label = Label::create("Hello", "font.ttf", 30);
    uint64_t rev = label->revision();
    auto changedBy = [&](auto&& change) {
        change();
        const bool bumped = label->revision() != rev;
        rev = label->revision();
        return bumped;
    };
    EXPECT_TRUE(changedBy([&] { label->setTextColor({100, 0, 0, 255}); }));
    EXPECT_FALSE(changedBy([&] { label->setTextColor({100, 0, 0, 255}); }));
    EXPECT_TRUE(changedBy([&] { label->enableOutline({255, 255, 255, 255}, 2); }));
    EXPECT_FALSE(changedBy([&] { label->enableOutline({255, 255, 255, 255}, 2); }));
    EXPECT_TRUE(changedBy([&] { label->enableShadow({0, 0, 0, 255}, {2, -2}, 0); }));
    EXPECT_FALSE(changedBy([&] { label->enableShadow({0, 0, 0, 255}, {2, -2}, 0); }));
    EXPECT_TRUE(changedBy([&] { label->setDimensions({331, 184}); }));
    EXPECT_FALSE(changedBy([&] { label->setDimensions({331, 184}); }));
    EXPECT_TRUE(changedBy([&] { label->setOverflow(TextOverflow::Shrink); }));
    EXPECT_FALSE(changedBy([&] { label->setOverflow(TextOverflow::Shrink); }));
    EXPECT_FALSE(changedBy([&] { label->setAlignment(TextHAlign::Left, TextVAlign::Top); }));
    EXPECT_TRUE(changedBy([&] { label->setAlignment(TextHAlign::Center, TextVAlign::Top); }));
    EXPECT_FALSE(changedBy([&] { label->setString("Hello"); }));
    EXPECT_TRUE(changedBy([&] { label->setString("Hello!"); }));
    EXPECT_TRUE(changedBy([&] { label->disableOutline(); }));
    EXPECT_FALSE(changedBy([&] { label->disableOutline(); }));
    const LabelStyle& st = label->style();
    EXPECT_EQ(st.textColor, (Color4B{100, 0, 0, 255}));
    EXPECT_EQ(st.shadowOffset, Vec2(2, -2));
    EXPECT_EQ(st.fontFile, "font.ttf");
}

TEST_F(LabelTest, SizeComesFromTheBoxOrTheMeasuredTextAndDrawsOneTextCommand) {
    auto label = Label::create("abc\nxy", "font.ttf", 20);
    // Without a font renderer: 0.55 * size per character of the longest line, 1.2 * size a line.
    EXPECT_NEAR(label->contentSize().width, 3 * 0.55f * 20, 1e-4);
    EXPECT_NEAR(label->contentSize().height, 2 * 1.2f * 20, 1e-4);
    label->setString("\xE2\x80\xA6\xE2\x80\xA6");  // two code points, six bytes
    EXPECT_NEAR(label->contentSize().width, 2 * 0.55f * 20, 1e-4);

    label->setDimensions({200, 100});
    EXPECT_EQ(label->contentSize(), Size(200, 100));
    label->setPosition(100, 50);
    label->setOpacity(200);
    const auto cmds = drawCommands(*label);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].op, DrawOp::Text);
    ASSERT_TRUE(cmds[0].text);
    EXPECT_EQ(cmds[0].text->id, label->id());
    EXPECT_EQ(cmds[0].v[0].pos, Vec2(0, 0));
    EXPECT_EQ(cmds[0].v[2].pos, Vec2(200, 100));
    EXPECT_EQ(cmds[0].v[0].color.a, 200);

    label->setString("");
    EXPECT_TRUE(drawCommands(*label).empty());
}

}  // namespace
}  // namespace petal::test
