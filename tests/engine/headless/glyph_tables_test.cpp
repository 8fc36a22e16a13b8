// The two glyph tables keep the font format's character set, record order, advances, heights,
// row tops and sample records.
#include "engine/glyph_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Kept unsigned, because where char is signed the same byte reads as -87 and would not match the
// code in a record.
constexpr unsigned char kCopyright = 169;

// Record order of each table, as characters; '\xA9' is the copyright sign.
const std::string k8ptOrder =
    "{}()[]0123456789()\xA9!#$%^&*@+-_ABbCDdEFf=aceGHhIiJjKkLlMgmNOPQRSTtnopqrs/"
    "UVXYZ?uvxyz<>,.\\|Ww ";

// Expected advance for a character of the 16-point table. Each string lists the characters of one
// width, and what is in none of them, such as 'A' or '0', is 12 wide. The digit 1 is the exception
// among the digits, at 6.
int Advance16(unsigned char c) {
    const std::string a3 = " ", a4 = "Il.|!i", a6 = "[]1f,j", a8 = "{}()trs<>",
                      a10 = "abcdeghknopquvxyzL/\\-", a14 = "&_", a16 = "@MmWw%";
    auto in = [c](const std::string& s) {
        return s.find(static_cast<char>(c)) != std::string::npos;
    };
    if (c == kCopyright) return 16;
    if (in(a3)) return 3;
    if (in(a4)) return 4;
    if (in(a6)) return 6;
    if (in(a8)) return 8;
    if (in(a10)) return 10;
    if (in(a14)) return 14;
    if (in(a16)) return 16;
    return 12;
}

// Each width is half its 16-point one, 12 becoming 6 and 14 becoming 7, except the space, which
// goes from 3 to 4.
int Advance8(unsigned char c) {
    const std::string a2 = "!Iil.|", a3 = "[]1fj,", a4 = "{}()trs<> ",
                      a5 = "abcdeghknopquvxyzL/\\-", a7 = "&_", a8 = "%@MmWw";
    auto in = [c](const std::string& s) {
        return s.find(static_cast<char>(c)) != std::string::npos;
    };
    if (c == kCopyright) return 8;
    if (in(a2)) return 2;
    if (in(a3)) return 3;
    if (in(a4)) return 4;
    if (in(a5)) return 5;
    if (in(a7)) return 7;
    if (in(a8)) return 8;
    return 6;
}

TEST(GlyphTables, SixteenPointRecordsFollowTheFontRules) {
    const std::string order =
        "{}()[]0123456789()\xA9#$^&*@_ABbCDdEFfaceGHhIJKkLlMgmNOPQRSTtnopqrs/"
        "UVXYZuvxyz<>,.\\|Ww!ij%-+=? ";
    // Checked with ASSERT because the loop indexes order up to 91. The 92 records cover 90
    // characters, since both parentheses come twice.
    ASSERT_EQ(order.size(), 92u);
    const std::set<int> rowTops = {3, 25, 49, 71, 95, 119, 141};
    for (int i = 0; i < 92; ++i) {
        const short* g = g_glyphs16pt[i];
        const unsigned char c = static_cast<unsigned char>(order[i]);
        SCOPED_TRACE("record " + std::to_string(i));
        EXPECT_EQ(g[0], c);
        EXPECT_EQ(g[5], Advance16(c));
        // Top and bottom are both part of the glyph, so rows 3 to 23 count as 23 - 3 + 1 = 21.
        EXPECT_EQ(g[4] - g[2] + 1, 21);
        EXPECT_EQ(g[6], 21);
        EXPECT_EQ(g[3] - g[1] + 1, g[5]) << "glyph as wide as its advance";
        EXPECT_TRUE(rowTops.count(g[2]));
    }
}

TEST(GlyphTables, EightPointRecordsFollowTheFontRules) {
    ASSERT_EQ(k8ptOrder.size(), 92u);
    const std::set<int> rowTops = {1, 2, 12, 24, 35, 47, 59, 70};
    for (int i = 0; i < 92; ++i) {
        const short* g = g_glyphs8pt[i];
        const unsigned char c = static_cast<unsigned char>(k8ptOrder[i]);
        SCOPED_TRACE("record " + std::to_string(i));
        EXPECT_EQ(g[0], c);
        EXPECT_EQ(g[5], Advance8(c));
        // Braces start one row lower and are one row shorter: rows 2 to 11, where the others of
        // that line have 1 to 11. The test on g[2] below works both ways, so no other glyph may
        // start at row 2.
        const bool brace = c == '{' || c == '}';
        EXPECT_EQ(g[4] - g[2] + 1, brace ? 10 : 11);
        EXPECT_EQ(g[6], brace ? 10 : 11);
        EXPECT_EQ(g[2] == 2, brace);
        EXPECT_TRUE(rowTops.count(g[2]));
    }
}

// A record holds code, left, top, right, bottom, advance and height. For '0' in 16 points, columns
// 5 to 16 make the advance of 12 and rows 3 to 23 the height of 21.
TEST(GlyphTables, SampleRecordsAreExact) {
    const short zero16[7] = {48, 5, 3, 16, 23, 12, 21};
    const short a16[7] = {65, 23, 49, 34, 69, 12, 21};
    const short a8[7] = {65, 12, 24, 17, 34, 6, 11};
    const short brace8[7] = {123, 90, 2, 93, 11, 4, 10};
    // Returns the first record with the code, so '(' below gives record 2 and not its repeat at
    // 16. A code without a record gives null.
    auto find = [](const short(*table)[7], int code) -> const short* {
        for (int i = 0; i < 92; ++i) {
            if (table[i][0] == code) return table[i];
        }
        return nullptr;
    };
    auto same = [](const short* a, const short* b) {
        for (int i = 0; i < 7; ++i) {
            if (a[i] != b[i]) return false;
        }
        return true;
    };
    ASSERT_NE(find(g_glyphs16pt, '0'), nullptr);
    EXPECT_TRUE(same(find(g_glyphs16pt, '0'), zero16));
    EXPECT_TRUE(same(find(g_glyphs16pt, 'A'), a16));
    EXPECT_TRUE(same(find(g_glyphs8pt, 'A'), a8));
    EXPECT_TRUE(same(find(g_glyphs8pt, '{'), brace8));
    const short* paren = find(g_glyphs16pt, '(');
    EXPECT_EQ(paren[1], 207);
    EXPECT_EQ(paren[3], 214);
    EXPECT_EQ(paren[2], 3);
    EXPECT_EQ(paren[4], 23);
}

TEST(GlyphTables, NoTwoDifferentGlyphsOverlapInTheirPicture) {
    for (const short(*table)[7] : {g_glyphs16pt, g_glyphs8pt}) {
        for (int i = 0; i < 92; ++i) {
            // Starting at i + 1 compares each pair once and never a glyph with itself.
            for (int j = i + 1; j < 92; ++j) {
                const short* a = table[i];
                const short* b = table[j];
                if (a[0] == b[0]) continue;  // the second ( and ) reuse the first rectangles
                // The edges are inclusive, so the comparison has to be strict: after a glyph
                // ending at column 16, a neighbour in the same rows may start at 17 but not at 16.
                // Being apart in one direction is enough.
                const bool apart = a[3] < b[1] || b[3] < a[1] || a[4] < b[2] || b[4] < a[2];
                EXPECT_TRUE(apart) << "records " << i << " and " << j;
            }
        }
    }
}

}  // namespace
