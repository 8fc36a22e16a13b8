// Blits read back from the frame: position, size, flips, zoom about the centre, the blending
// and colour each operation leaves behind, the bind cache and the view.
#include <GL/gl.h>

#include <string>
#include <vector>

#include "tests/engine/gl/gl_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

using sqtest::Rgba;

// Draws a four-coloured test picture into a real window and reads single pixels back to pin down
// where and how it lands. SetUp opens the window first, then writes and loads the picture, then
// resets the view and clears, so each test starts from a black frame. Beyond pixels, the tests
// watch state that outlives a call: the blend switch, the current GL colour and g_boundTexture.
// Drawing calls depend on what the previous one left there, so the order of calls inside a test
// matters.
class BlitTest : public sqtest::WindowTest {
protected:
    void SetUp() override {
        sqtest::WindowTest::SetUp();
        // 32 x 32 in four quadrants: red top-left, green top-right, blue bottom-left, white.
        std::vector<uint8_t> rgba(32 * 32 * 4);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                uint8_t* p = &rgba[(static_cast<size_t>(y) * 32 + x) * 4];
                const bool right = x >= 16;
                const bool bottom = y >= 16;
                // White needs all three channels, so the bottom-right quadrant appears in each
                // condition: texel (20, 20) gets 255 three times, while (20, 5) gets it in green
                // alone.
                p[0] = (!right && !bottom) || (right && bottom) ? 255 : 0;
                p[1] = (right && !bottom) || (right && bottom) ? 255 : 0;
                p[2] = (!right && bottom) || (right && bottom) ? 255 : 0;
                p[3] = 255;
            }
        }
        const std::string path = folder.File("quadrants.png");
        ASSERT_TRUE(plat::test::WritePng(path, rgba.data(), 32, 32));
        ASSERT_TRUE(picture.LoadPicture(path.c_str(), 1, 1));
        KGraphic::ResetView();
        Clear();
    }
    sqtest::TempFolder folder;
    KGraphic picture;  // made before the window: its screen-size warning is only recorded
};

TEST_F(BlitTest, PlainBlitCoversItsRectangle) {
    // A 32-pixel blit at (10, 20) covers columns 10 to 41 and rows 20 to 51. The checks take the
    // four corners inside, then neighbours just outside.
    picture.Blit(0, 0, 32, 32, 10, 20, 0, 0);
    EXPECT_TRUE(Near(Pixel(10, 20), 255, 0, 0));
    EXPECT_TRUE(Near(Pixel(41, 20), 0, 255, 0));
    EXPECT_TRUE(Near(Pixel(10, 51), 0, 0, 255));
    EXPECT_TRUE(Near(Pixel(41, 51), 255, 255, 255));
    EXPECT_TRUE(Near(Pixel(42, 51), 0, 0, 0));
    EXPECT_TRUE(Near(Pixel(41, 52), 0, 0, 0));
    EXPECT_TRUE(Near(Pixel(9, 20), 0, 0, 0));
    EXPECT_TRUE(Near(Pixel(10, 19), 0, 0, 0));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(BlitTest, FractionalSourceSizeDrawsWholePixels) {
    // A width of 32.7 taken literally would end at 132.7 and cover the centre of column 132, at
    // 132.5. That column must stay black, so the fraction has to be dropped before drawing.
    picture.Blit(0, 0, 32.7f, 32.2f, 100, 100, 0, 0);
    EXPECT_FALSE(Near(Pixel(131, 131), 0, 0, 0));
    EXPECT_TRUE(Near(Pixel(132, 131), 0, 0, 0));
    EXPECT_TRUE(Near(Pixel(131, 132), 0, 0, 0));
}

// The fourth value of these colours plays no part, because the test hands just r, g and b to Near.
struct FlipCase {
    uint8_t flipX, flipY;
    Rgba topLeft, bottomRight;
};

TEST_F(BlitTest, FlipsMirrorAndTurn) {
    const FlipCase cases[] = {
        {0, 0, {255, 0, 0, 0}, {255, 255, 255, 0}},
        {1, 0, {0, 255, 0, 0}, {0, 0, 255, 0}},
        {0, 1, {0, 0, 255, 0}, {0, 255, 0, 0}},
        {1, 1, {255, 255, 255, 0}, {255, 0, 0, 0}},
    };
    for (const FlipCase& c : cases) {
        // Without this, a case that drew nothing would be judged on the previous case's pixels.
        Clear();
        picture.Blit(0, 0, 32, 32, 200, 200, c.flipX, c.flipY);
        // The picture covers 200 to 231, so both samples sit one pixel inside opposite corners.
        // Two corners are enough to tell the four flip combinations apart, as each gives a
        // different pair of colours.
        const Rgba tl = Pixel(201, 201);
        const Rgba br = Pixel(230, 230);
        EXPECT_TRUE(Near(tl, c.topLeft.r, c.topLeft.g, c.topLeft.b))
            << int(c.flipX) << int(c.flipY);
        EXPECT_TRUE(Near(br, c.bottomRight.r, c.bottomRight.g, c.bottomRight.b))
            << int(c.flipX) << int(c.flipY);
    }
}

TEST_F(BlitTest, ZoomScalesAboutTheCentre) {
    // The position names the top-left corner at zoom 1, so the centre is 100 + 16 = 116. Zoom 2
    // makes the half-size 32, and the picture covers 84 to 147 both ways.
    picture.BlitRotoZoom(0, 0, 32, 32, 100, 100, 0, 2, 0, 0);
    EXPECT_TRUE(Near(Pixel(84, 84), 255, 0, 0));
    EXPECT_TRUE(Near(Pixel(147, 147), 255, 255, 255));
    EXPECT_TRUE(Near(Pixel(83, 84), 0, 0, 0));
    EXPECT_TRUE(Near(Pixel(148, 147), 0, 0, 0));
    EXPECT_TRUE(Near(Pixel(147, 148), 0, 0, 0));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    Clear();
    picture.BlitAlphaRotoZoom(0, 0, 32, 32, 100, 100, 0, 2, 1, 0, 0);
    EXPECT_TRUE(Near(Pixel(84, 84), 255, 0, 0));
    EXPECT_TRUE(Near(Pixel(83, 84), 0, 0, 0));
}

TEST_F(BlitTest, PositiveAngleTurnsCounterClockwise) {
    picture.BlitRotoZoom(0, 0, 32, 32, 100, 100, 90, 1, 0, 0);
    // A quarter turn to the left: the red top-left quadrant ends up bottom-left.
    EXPECT_TRUE(Near(Pixel(104, 127), 255, 0, 0));
    // The samples lie four pixels inside the corners of the 100 to 131 square, clear of its edges
    // and of the seams between quadrants, where rounding in the rotation could change a pixel.
    EXPECT_TRUE(Near(Pixel(104, 104), 0, 255, 0));
    EXPECT_TRUE(Near(Pixel(127, 127), 0, 0, 255));
    EXPECT_TRUE(Near(Pixel(127, 104), 255, 255, 255));
}

TEST_F(BlitTest, NothingIsDrawnAtZoomZeroOrWithoutAlpha) {
    // An unusual colour serves as a marker. Finding it unchanged afterwards shows that the calls
    // with zoom 0 or alpha 0 and below leave the colour state alone as well as the frame.
    glColor4f(0.5f, 0.25f, 1, 1);
    picture.BlitRotoZoom(0, 0, 32, 32, 100, 100, 0, 0, 0, 0);
    picture.BlitAlphaRotoZoom(0, 0, 32, 32, 100, 100, 0, 0, 1, 0, 0);
    picture.BlitAlphaRotoZoom(0, 0, 32, 32, 100, 100, 0, 1, 0, 0, 0);
    picture.BlitAlphaRotoZoom(0, 0, 32, 32, 100, 100, 0, 1, -1, 0, 0);
    EXPECT_TRUE(Near(Pixel(116, 116), 0, 0, 0));
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.5f);
    EXPECT_FLOAT_EQ(colour[1], 0.25f);
}

TEST_F(BlitTest, BlendedRotoZoomAtRestDrawsLikeBlitAlphaInTheCallersColour) {
    // Texture and current colour are multiplied, so with red set, white texels come out red and
    // green ones black.
    glColor4f(1, 0, 0, 1);
    picture.BlitAlphaRotoZoom(0, 0, 32, 32, 10, 20, 0, 1, 1, 0, 0);
    EXPECT_TRUE(Near(Pixel(10, 20), 255, 0, 0));
    EXPECT_TRUE(Near(Pixel(41, 51), 255, 0, 0)) << "white tinted red";
    EXPECT_TRUE(Near(Pixel(41, 20), 0, 0, 0)) << "green tinted red is black";
    EXPECT_TRUE(Near(Pixel(42, 51), 0, 0, 0));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    // Green was 0 when the call was made, so 1 here shows that the blit leaves white behind and
    // the caller's tint does not carry over to later drawing.
    EXPECT_FLOAT_EQ(colour[1], 1.0f);
    EXPECT_FLOAT_EQ(colour[3], 1.0f);
}

TEST_F(BlitTest, HalfTransparentBlitBlendsWithTheFrame) {
    KGraphic::DrawRect(0, 0, 640, 480, 0, 0, 1, 1);
    picture.BlitAlphaRotoZoom(0, 0, 32, 32, 10, 20, 0, 1, 0.5f, 0, 0);
    // Half of red 255 over half of blue 255 gives about 128 in each; the tolerance of 4 absorbs
    // rounding in the blend.
    EXPECT_TRUE(Near(Pixel(10, 20), 128, 0, 128, 4));
}

TEST_F(BlitTest, RectanglesLeaveBlendingOffAndTheColourWhite) {
    // The third and fourth arguments are the far corner, not a size: the rectangle fills 10 to 19,
    // and pixel 20 stays black.
    KGraphic::DrawRect(10, 10, 20, 20, 0, 1, 0, 1);
    EXPECT_TRUE(Near(Pixel(10, 10), 0, 255, 0));
    EXPECT_TRUE(Near(Pixel(19, 19), 0, 255, 0));
    EXPECT_TRUE(Near(Pixel(20, 20), 0, 0, 0));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    // Drawn over the green rectangle from above, so half red and half green remain. Blending has
    // to be on for this and off again afterwards.
    KGraphic::DrawRect(10, 10, 20, 20, 1, 0, 0, 0.5f);
    EXPECT_TRUE(Near(Pixel(15, 15), 128, 128, 0, 4));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    // Four components that each reach at most 1 add up to 4 just when all of them are 1, which is
    // opaque white.
    EXPECT_FLOAT_EQ(colour[0] + colour[1] + colour[2] + colour[3], 4.0f);
    // Turns blending on so that the line below has something to turn off; without it the last
    // check would hold even if DrawLine ignored the switch.
    picture.BlitAlpha(0, 0, 32, 32, 300, 300, 0, 0);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    // At y = 400.5 the line runs through the pixel centres of row 400. A whole number would put it
    // on the border between two rows.
    KGraphic::DrawLine(0, 400.5f, 100, 400.5f, 1, 1, 0, 1);
    EXPECT_TRUE(Near(Pixel(50, 400), 255, 255, 0));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(BlitTest, BindIsSkippedForThePictureBoundLast) {
    picture.Blit(0, 0, 32, 32, 10, 10, 0, 0);
    // The cache holds the texture name of the last picture bound, and a blit compares against it
    // to decide whether to bind.
    EXPECT_EQ(g_boundTexture, picture.textureName);
    // Behind the engine's back: a second blit of the same picture does not bind again, so it
    // draws with whatever is bound (no texture: the plain current colour).
    glBindTexture(picture.textureTarget, 0);
    picture.Blit(0, 0, 32, 32, 100, 10, 0, 0);
    EXPECT_TRUE(Near(Pixel(100, 10), 255, 255, 255));
    // A rectangle drops the cache: the next blit binds and turns texturing on again.
    KGraphic::DrawRect(0, 0, 1, 1, 0, 0, 0, 1);
    // This value stands for no picture bound. Code that changes the texture binding or the texture
    // switch must put the cache back to it, or the next blit of the same picture skips its setup.
    EXPECT_EQ(g_boundTexture, 0xFFFFFFFFu);
    EXPECT_FALSE(glIsEnabled(picture.textureTarget));
    picture.Blit(0, 0, 32, 32, 200, 10, 0, 0);
    EXPECT_TRUE(glIsEnabled(picture.textureTarget));
    EXPECT_TRUE(Near(Pixel(200, 10), 255, 0, 0));
}

TEST_F(BlitTest, QuadMapsSourcePointsToCorners) {
    // The top-left red quadrant stretched over 64 x 64 pixels.
    picture.BlitQuad(0, 0, 0, 16, 16, 16, 16, 0, 300, 100, 300, 164, 364, 164, 364, 100);
    // Source and target points pair up in order: (0, 0) goes to (300, 100), (0, 16) to (300, 164),
    // (16, 16) to (364, 164) and (16, 0) to (364, 100).
    EXPECT_TRUE(Near(Pixel(301, 101), 255, 0, 0));
    EXPECT_TRUE(Near(Pixel(362, 162), 255, 0, 0));
    EXPECT_TRUE(Near(Pixel(365, 165), 0, 0, 0));
}

TEST_F(BlitTest, ViewClearsOnlyWhenAsked) {
    // A white frame makes a clear visible, since the clear colour set next is blue.
    KGraphic::DrawRect(0, 0, 640, 480, 1, 1, 1, 1);
    KGraphic::SetClearColor(0, 0, 1, 1);
    KGraphic::ResetView();
    EXPECT_TRUE(Near(Pixel(5, 5), 255, 255, 255));
    // The last argument asks for the clear; ResetView above kept the white frame although the
    // clear colour was already set.
    KGraphic::SetView(0, 0, 0, 1, 1);
    EXPECT_TRUE(Near(Pixel(5, 5), 0, 0, 255));
    // An offset in view units moves everything up.
    KGraphic::SetView(0, 10, 0, 1, 0);
    // With the offset of 10, a blit at y = 20 starts in row 10. Row 9 still shows blue from the
    // earlier clear, because the second SetView did not ask for one.
    picture.Blit(0, 0, 32, 32, 10, 20, 0, 0);
    EXPECT_TRUE(Near(Pixel(10, 10), 255, 0, 0));
    EXPECT_TRUE(Near(Pixel(10, 9), 0, 0, 255));
}

}  // namespace
