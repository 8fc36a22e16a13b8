// Text drawn from a font picture made by the test: glyph placement, centring, colour and the
// font's own transparency.
#include <GL/gl.h>

#include <string>
#include <vector>

#include "engine/k_text.h"
#include "tests/engine/gl/gl_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

// Draws with a font whose glyphs are solid white boxes, so the ink measured on screen is exactly
// the rectangle in the glyph table and does not depend on letter shapes.
class TextDrawTest : public sqtest::WindowTest {
protected:
    void SetUp() override {
        // The base set-up comes first: ResetView and Clear below need the window and its context.
        sqtest::WindowTest::SetUp();
        // Every glyph rectangle of the 16-point table filled white, opaque.
        std::vector<uint8_t> rgba(256 * 256 * 4, 0);
        // Elements 1 to 4 of a record are left, top, right and bottom, both ends inclusive;
        // stopping one short would lose the last row and column that the tests measure.
        for (const auto& g : g_glyphs16pt) {
            for (int y = g[2]; y <= g[4]; ++y) {
                for (int x = g[1]; x <= g[3]; ++x) {
                    uint8_t* p = &rgba[(static_cast<size_t>(y) * 256 + x) * 4];
                    p[0] = p[1] = p[2] = p[3] = 255;
                }
            }
        }
        path = folder.File("standard16pt.tga.png");
        ASSERT_TRUE(plat::test::WritePng(path, rgba.data(), 256, 256));
        KGraphic::ResetView();
        Clear();
    }
    // The first and last inked columns of row y between x0 and x1.
    static std::pair<int, int> InkSpan(int y, int x0, int x1) {
        // Both ends stay -1 when the row holds no ink, which the centring test uses to show that
        // nothing was drawn.
        int first = -1;
        int last = -1;
        for (int x = x0; x < x1; ++x) {
            // Only red is tested, which suits white or red text on black. Each Pixel call reads
            // back the whole frame, so wide spans are slow.
            if (Pixel(x, y).r > 128) {
                if (first < 0) first = x;
                last = x;
            }
        }
        return {first, last};
    }
    sqtest::TempFolder folder;
    std::string path;
};

TEST_F(TextDrawTest, GlyphsFollowEachOtherByTheirAdvance) {
    KText font(path.c_str(), g_glyphs16pt);
    font.DrawString("Hi", 10, 30, 0);
    // H is 12 wide, i 4: ink from 10 to 25, on rows 30 to 50.
    EXPECT_EQ(InkSpan(40, 0, 60), std::make_pair(10, 25));
    EXPECT_TRUE(Near(Pixel(12, 30), 255, 255, 255));
    EXPECT_TRUE(Near(Pixel(12, 50), 255, 255, 255));
    EXPECT_TRUE(Near(Pixel(12, 51), 0, 0, 0));
    EXPECT_TRUE(Near(Pixel(12, 29), 0, 0, 0));
    // Without this the i drawn above, on columns 22 to 25, would fill the gap checked below.
    Clear();
    // H covers 10 to 21, the spacing 22 and 23, and i 24 to 27. The colon adds neither width nor
    // spacing of its own.
    font.DrawString("H:i", 10, 30, 2);
    EXPECT_EQ(InkSpan(40, 0, 60), std::make_pair(10, 27));
    EXPECT_TRUE(Near(Pixel(23, 40), 0, 0, 0)) << "the spacing gap after H";
}

TEST_F(TextDrawTest, CentringTruncatesTowardZero) {
    KText font(path.c_str(), g_glyphs16pt);
    // "Hi" is 16 wide: drawn at x1 + (x2 - 16 - x1) / 2, the half truncated toward zero.
    struct Case {
        // For {20, 35} the offset is (35 - 16 - 20) / 2 = -1 / 2 = 0, so the text starts at 20;
        // rounding down would give 19. For {21, 100} it is 63 / 2 = 31, giving 52.
        int x1, x2, left;
    } cases[] = {{0, 100, 42}, {0, 15, 0}, {50, 150, 92}, {20, 35, 20}, {21, 100, 52}};
    for (const Case& c : cases) {
        font.DrawStringCentered("Hi", c.x1, c.x2, 30, 0);
        EXPECT_EQ(InkSpan(40, 0, 160).first, c.left) << c.x1 << " to " << c.x2;
        Clear();
    }
    font.DrawStringCentered(":", 0, 100, 30, 0);
    font.DrawStringCentered("", 0, 100, 30, 0);
    EXPECT_EQ(InkSpan(40, 0, 120).first, -1);
}

TEST_F(TextDrawTest, TextTakesTheCallersColourUnlessTheFontFades) {
    KText font(path.c_str(), g_glyphs16pt);
    glColor3f(1, 0, 0);
    font.DrawString("M", 10, 30, 0);
    EXPECT_TRUE(Near(Pixel(15, 40), 255, 0, 0));
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[1], 1.0f) << "white afterwards";

    font.SetAlpha(0.5f);
    // Red is set again because drawing text left the current colour white.
    glColor3f(1, 0, 0);
    KGraphic::DrawRect(100, 20, 200, 60, 0, 0, 1, 1);
    glColor3f(1, 0, 0);
    font.DrawString("M", 110, 30, 0);
    // Half of white over blue gives 127.5, 127.5, 255. Had the fading font taken the caller's red,
    // green would be 0.
    EXPECT_TRUE(Near(Pixel(115, 40), 128, 128, 255, 4)) << "half white over blue";
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[3], 1.0f);
}

TEST_F(TextDrawTest, OpeningParenthesisComesFromItsFirstRecord) {
    KText font(path.c_str(), g_glyphs16pt);
    const int index = font.FindGlyph('(');
    ASSERT_EQ(index, 2);
    EXPECT_EQ(g_glyphs16pt[index][1], 207);
    font.DrawString("(", 50, 100, 0);
    // The box spans 8 columns, 50 to 57, inside a search range wide enough to show ink on either
    // side of it.
    EXPECT_EQ(InkSpan(110, 40, 80), std::make_pair(50, 57));
}

}  // namespace
