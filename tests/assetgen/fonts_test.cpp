// The font pictures match the engine's glyph tables: every glyph's ink lies inside its
// rectangle and within its advance less the gap, every character but the space has ink, the
// ink is white with coverage as alpha, and both 8-pt pictures serve the same table.
#include <gtest/gtest.h>

#include <vector>

#include "engine/glyph_tables.h"
#include "tests/assetgen/generated_folder.h"
#include "tests/assetgen/picture_reader.h"

namespace sqtest {
namespace {

struct FontCase {
    const char* path;
    const short (*table)[7];
    int size;
    int gap;  // columns at the right of the advance that stay blank
};

const FontCase kFonts[] = {
    {"images/standard16pt.tga", g_glyphs16pt, 256, 2},
    {"images/standard8pt.tga", g_glyphs8pt, 128, 1},
    {"images/standard8pt2.tga", g_glyphs8pt, 128, 1},
};

TEST(Fonts, GlyphInkStaysInsideItsRectangleAndAdvance) {
    for (const FontCase& f : kFonts) {
        SCOPED_TRACE(f.path);
        Rgba pic = ReadTga(GeneratedDir() + "/" + f.path);
        ASSERT_TRUE(pic.ok) << "not a 32-bit uncompressed TGA";
        ASSERT_EQ(pic.width, f.size);
        ASSERT_EQ(pic.height, f.size);
        std::vector<bool> covered(size_t(f.size) * f.size, false);
        for (int i = 0; i < 92; ++i) {
            const short* r = f.table[i];
            int ink = 0;
            for (int y = r[2]; y <= r[4]; ++y) {
                for (int x = r[1]; x <= r[3]; ++x) {
                    covered[size_t(y) * f.size + x] = true;
                    if (pic.Alpha(x, y) == 0) continue;
                    ++ink;
                    EXPECT_LT(x - r[1], r[5] - f.gap) << "glyph " << r[0] << " ink in its gap";
                }
            }
            if (r[0] == ' ')
                EXPECT_EQ(ink, 0) << "the space has ink";
            else
                EXPECT_GT(ink, 0) << "glyph " << r[0] << " is empty";
        }
        int stray = 0, nonWhite = 0;
        for (int y = 0; y < f.size; ++y) {
            for (int x = 0; x < f.size; ++x) {
                const uint8_t* p = pic.At(x, y);
                if (p[3] != 0 && !covered[size_t(y) * f.size + x]) ++stray;
                if (p[0] != 255 || p[1] != 255 || p[2] != 255) ++nonWhite;
            }
        }
        EXPECT_EQ(stray, 0) << "ink outside every glyph rectangle";
        EXPECT_EQ(nonWhite, 0) << "glyphs must be white so the text colour tints them";
    }
}

TEST(Fonts, StoredBottomRowFirstWithEightAlphaBits) {
    for (const FontCase& f : kFonts) {
        std::vector<uint8_t> d = ReadBytes(GeneratedDir() + "/" + f.path);
        ASSERT_GE(d.size(), 18u) << f.path;
        EXPECT_EQ(d[2], 2) << f.path;      // uncompressed true colour
        EXPECT_EQ(d[16], 32) << f.path;    // bits per pixel
        EXPECT_EQ(d[17], 0x08) << f.path;  // 8 alpha bits, bottom-left origin
        EXPECT_EQ(d.size(), 18u + size_t(f.size) * f.size * 4) << f.path;
    }
}

// The two sizes are one design: every 16-pt glyph is its 8-pt glyph at twice the size (with
// the diagonals smoothed), so a word reads the same in the dialogs and in the labels.
TEST(Fonts, SixteenPointIsTheEightPointDesignDoubled) {
    Rgba big = ReadTga(GeneratedDir() + "/images/standard16pt.tga");
    Rgba small = ReadTga(GeneratedDir() + "/images/standard8pt.tga");
    ASSERT_TRUE(big.ok && small.ok);
    for (int i = 0; i < 92; ++i) {
        const short* b = g_glyphs16pt[i];
        const short* s = nullptr;
        for (int k = 0; k < 92; ++k) {
            if (g_glyphs8pt[k][0] == b[0]) {
                s = g_glyphs8pt[k];
                break;
            }
        }
        ASSERT_NE(s, nullptr);
        if (s[4] - s[2] != 10) continue;  // the shorter braces are placed a row apart
        // A straight 8-pt pixel doubles to a full 2 x 2 block; compare the block centres'
        // coverage: an 8-pt ink pixel has at least one inked texel in its 16-pt block.
        for (int y = 0; y <= 10; ++y) {
            for (int x = 0; x < s[5] - 1; ++x) {
                bool inked8 = small.Alpha(s[1] + x, s[2] + y) > 0;
                int by = b[2] + 2 * y;
                if (by + 1 > b[4]) continue;
                int n = 0;
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) n += big.Alpha(b[1] + 2 * x + dx, by + dy) > 0;
                }
                if (inked8) {
                    EXPECT_GE(n, 2) << "glyph " << b[0] << " at " << x << "," << y;
                } else {
                    EXPECT_LE(n, 2) << "glyph " << b[0] << " at " << x << "," << y;
                }
            }
        }
    }
}

}  // namespace
}  // namespace sqtest
