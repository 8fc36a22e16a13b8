// Font metrics without a display: glyph lookup and text widths from the game's tables. A font
// whose picture is missing still measures its texts.
#include <gtest/gtest.h>

#include "engine/k_graphic.h"
#include "engine/k_text.h"
#include "platform/test_mode.h"
#include "platform/test_system.h"

namespace {

// Checks KText's glyph search and its width sums against the 8 and 16 point tables and a tiny
// hand-made one. A text's width adds up the records found for its characters plus the spacing, and
// characters without a record add nothing. SetUp enters test mode and sets a screen size before a
// font is made.
class TextWidthTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::test::Enable();
        plat::test::ResetSystem();
        KGraphic::SetScreenSize(640, 480, 32);
    }
};

struct WidthCase {
    const char* text;
    int spacing;
    int width;
};

TEST_F(TextWidthTest, SixteenPointWidths) {
    KText font("/no/such/folder/standard16pt.tga", g_glyphs16pt);
    // Spacing also follows the last character: "Hi" is 16 wide, and 16 + 2 * 2 = 20. A text of
    // unknown characters measures 0, but an empty one gives -1.
    const WidthCase cases[] = {
        {"Hi", 0, 16},
        {"Hi", 2, 20},
        {":", 0, 0},
        {"a:b", 0, 20},
        {"", 0, -1},
        {"play", 0, 34},
        {"options", 0, 60},
        {"resume", 0, 62},
        {"You have failed to complete your mission.", 0, 332},
        {"Mission Complete!   Good job Soldier.", 0, 292},
        {"23. Jack in the Box", 0, 156},
        {"\"';:`~", 0, 0},
        {"\xA9", 0, 16},
        // A UTF-8 copyright sign: its lead byte has no glyph and is skipped.
        {"\xC2\xA9", 0, 16},
    };
    for (const WidthCase& c : cases) {
        EXPECT_EQ(font.GetStringWidth(c.text, c.spacing), c.width) << '"' << c.text << '"';
    }
    EXPECT_EQ(font.GetStringWidth(nullptr, 0), -1);
}

TEST_F(TextWidthTest, EightPointWidths) {
    KText font("/no/such/folder/standard8pt.tga", g_glyphs8pt);
    const WidthCase cases[] = {
        {"Click to continue...", 0, 79},
        {"Careful Release", 0, 66},
        {"next soldier", 0, 50},
        {"x12", 1, 3 * 1 + 5 + 3 + 6},
    };
    for (const WidthCase& c : cases) {
        EXPECT_EQ(font.GetStringWidth(c.text, c.spacing), c.width) << '"' << c.text << '"';
    }
}

TEST_F(TextWidthTest, FindGlyphTakesTheFirstRecordOfACode) {
    KText font("/no/such/folder/standard16pt.tga", g_glyphs16pt);
    // The result is a record index, so 0 is a hit and -1 means not found.
    EXPECT_EQ(font.FindGlyph('('), 2);
    EXPECT_EQ(font.FindGlyph(')'), 3);
    EXPECT_EQ(font.FindGlyph('{'), 0);
    EXPECT_EQ(font.FindGlyph(' '), 91);
    // Where char is signed this value is negative, so the search has to compare it as a byte.
    EXPECT_EQ(font.FindGlyph(static_cast<char>(0xA9)), 18);
    EXPECT_EQ(font.FindGlyph('"'), -1);
    EXPECT_EQ(font.FindGlyph('\0'), -1);
}

TEST_F(TextWidthTest, SearchUsesTheLowByteAndStopsAtAnEndRecord) {
    static const short table[4][7] = {
        {0x141, 0, 0, 4, 4, 5, 5},  // 'A' in its low byte
        {'b', 0, 0, 3, 4, 4, 5},
        {0x200, 0, 0, 0, 0, 0, 0},  // low byte 0: the table ends here
        {'c', 0, 0, 9, 4, 10, 5},
    };
    // The count of 4 includes the records behind the end record, which the search must not reach.
    KText font("/no/such/folder/tiny.tga", table, 4);
    EXPECT_EQ(font.FindGlyph('A'), 0);
    EXPECT_EQ(font.FindGlyph('b'), 1);
    EXPECT_EQ(font.FindGlyph('c'), -1);
    // 'A' adds 5 and 'b' adds 4; 'c' lies behind the end record and adds nothing.
    EXPECT_EQ(font.GetStringWidth("Abc", 0), 9);
}

TEST_F(TextWidthTest, AFontWithoutATableMeasuresNothing) {
    KText font("/no/such/folder/standard8pt.tga", nullptr);
    EXPECT_EQ(font.FindGlyph('A'), -1);
    EXPECT_EQ(font.GetStringWidth("A", 0), -1);
    // The draw calls have no result to check: they only have to return without a table to read.
    font.DrawString("A", 0, 0, 0);
    font.DrawStringCentered("A", 0, 100, 0, 0);
}

}  // namespace
