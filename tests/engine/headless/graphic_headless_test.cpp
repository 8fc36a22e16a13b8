// Pictures without a GL context: construction, the missing-screen-size warning, measuring a
// load, texture shapes with and without rectangle textures, and extensions by file name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/k_graphic.h"
#include "engine/k_window.h"
#include "platform/test_mode.h"
#include "platform/test_system.h"
#include "platform/test_video.h"
#include "tests/support/temp_folder.h"

namespace {

// Works without a window, so nothing fills in g_hasTextureRectangle; the tests set it by hand. It
// is global, hence the reset both before and after a test.
class GraphicHeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::test::Enable();
        plat::test::ResetSystem();
        g_hasTextureRectangle = 0;
    }
    void TearDown() override { g_hasTextureRectangle = 0; }

    // A picture of the given size, written by the test, with its top-left pixel red.
    std::string WritePicture(const std::string& name, int w, int h) {
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0x80);
        // A width or height of 0 leaves the vector empty, and there would be no first pixel to
        // colour.
        if (!rgba.empty()) {
            rgba[0] = 255;
            rgba[1] = 0;
            rgba[2] = 0;
            rgba[3] = 255;
        }
        const std::string path = folder.File(name);
        EXPECT_TRUE(plat::test::WritePng(path, rgba.data(), w, h));
        return path;
    }

    sqtest::TempFolder folder;
};

TEST_F(GraphicHeadlessTest, ConstructingBeforeTheScreenSizeWarnsOnce) {
    // Forced to 0 because another test in the same process may already have set a screen size,
    // which would suppress the warning.
    g_graphicScreenWidth = 0;
    plat::test::ClearMessageBoxes();
    {
        // The picture goes out of scope before the boxes are counted, so the single box covers its
        // construction, the two getters and its destruction.
        KGraphic picture;
        EXPECT_EQ(picture.GetWidth(), 0.0f);
        EXPECT_EQ(picture.GetHeight(), 0.0f);
    }
    const auto boxes = plat::test::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Screen Dimensions not specified, you will not see anything");
    EXPECT_EQ(boxes[0].text, "KGraphic::SetScreenSize Not Called!");

    KGraphic::SetScreenSize(480, 415, 0xFFFF);
    plat::test::ClearMessageBoxes();
    KGraphic afterwards;
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    EXPECT_EQ(g_graphicScreenWidth, 480);
    EXPECT_EQ(g_graphicScreenHeight, 415);
}

TEST_F(GraphicHeadlessTest, NewPictureIsEmptyWithNormalBlending) {
    KGraphic::SetScreenSize(640, 480, 32);
    KGraphic picture;
    EXPECT_EQ(picture.textureTarget, kTexture2DTarget);
    EXPECT_EQ(picture.blendSource, 0x0302);       // source alpha
    EXPECT_EQ(picture.blendDestination, 0x0303);  // one minus source alpha
    EXPECT_EQ(picture.colorKeyOn, 0);
    EXPECT_EQ(picture.textureWidth, 0.0f);
    // Mode 0 switches the destination factor to destination alpha; mode 1 restores the factor a
    // new picture starts with.
    picture.SetBlendMode(0);
    EXPECT_EQ(picture.blendDestination, 0x0304);  // destination alpha
    picture.SetBlendMode(1);
    EXPECT_EQ(picture.blendDestination, 0x0303);
}

struct ShapeCase {
    int w, h;
    bool rectangles;
    uint32_t target;
    float textureW, textureH;
};

TEST_F(GraphicHeadlessTest, TextureShapeFollowsTheRectangleExtension) {
    KGraphic::SetScreenSize(640, 480, 32);
    // Without rectangle textures the shape is a square whose side is the next power of two from
    // the longer side, at least 4: 640 x 480 gives 1024 x 1024, 33 x 7 gives 64 x 64 and 1 x 1
    // gives 4 x 4. With them, a picture such as 50 x 50 keeps its exact size, while 32 x 32 and
    // 256 x 256, already square powers of two, stay on the ordinary target.
    const ShapeCase cases[] = {
        {50, 50, false, kTexture2DTarget, 64, 64},
        {50, 50, true, kTextureRectangleTarget, 50, 50},
        {32, 32, false, kTexture2DTarget, 32, 32},
        {32, 32, true, kTexture2DTarget, 32, 32},
        {1, 1, false, kTexture2DTarget, 4, 4},
        {2, 2, false, kTexture2DTarget, 4, 4},
        {640, 480, true, kTextureRectangleTarget, 640, 480},
        {640, 480, false, kTexture2DTarget, 1024, 1024},
        {256, 256, true, kTexture2DTarget, 256, 256},
        {33, 7, false, kTexture2DTarget, 64, 64},
    };
    for (const ShapeCase& c : cases) {
        g_hasTextureRectangle = c.rectangles ? 1 : 0;
        const std::string path =
            WritePicture("p" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png", c.w, c.h);
        KGraphic picture;
        ASSERT_TRUE(picture.LoadPicture(path.c_str(), 1, 1));
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) +
                     (c.rectangles ? " with rectangles" : " without"));
        EXPECT_EQ(picture.GetWidth(), static_cast<float>(c.w));
        EXPECT_EQ(picture.GetHeight(), static_cast<float>(c.h));
        EXPECT_EQ(picture.textureTarget, c.target);
        EXPECT_EQ(picture.textureWidth, c.textureW);
        EXPECT_EQ(picture.textureHeight, c.textureH);
        EXPECT_EQ(picture.textureName, 0u) << "no texture without a context";
        // The decoded pixels are not kept after a load, even when no texture could be made from
        // them.
        EXPECT_EQ(picture.pixelBuffer, nullptr);
    }
}

TEST_F(GraphicHeadlessTest, FileNamesChooseTheFormatWithoutChangingTheCallersText) {
    KGraphic::SetScreenSize(640, 480, 32);
    WritePicture("ammopickaxe.png", 8, 4);
    std::string path = folder.File("AmmoPickaxe.PNG");
    const std::string asGiven = path;
    KGraphic picture;
    EXPECT_TRUE(picture.LoadPicture(path.c_str(), 1, 1));
    EXPECT_EQ(path, asGiven);
    // The return value alone would not prove that the lower-case file was found, since a missing
    // .png also returns true. The width of 8 does; a missing file would give 0.
    EXPECT_EQ(picture.GetWidth(), 8.0f);

    EXPECT_FALSE(picture.LoadPicture(folder.File("picture.gif").c_str(), 1, 1));
    // A refused load also clears the picture loaded before it, so the earlier width of 8 is gone.
    EXPECT_EQ(picture.GetWidth(), 0.0f);
    EXPECT_FALSE(picture.LoadPicture(nullptr, 1, 1));
}

TEST_F(GraphicHeadlessTest, MissingFileWithAKnownExtensionGivesAnEmptyPicture) {
    KGraphic::SetScreenSize(640, 480, 32);
    KGraphic picture;
    EXPECT_TRUE(picture.LoadPicture(folder.File("missing.png").c_str(), 1, 1));
    EXPECT_EQ(picture.GetWidth(), 0.0f);
    EXPECT_EQ(picture.textureTarget, kTexture2DTarget);
    EXPECT_EQ(picture.textureWidth, 4.0f);
    // The same empty picture takes the other path now: the rectangle texture has the picture's own
    // width, 0, where the power-of-two path has a minimum of 4.
    g_hasTextureRectangle = 1;
    EXPECT_TRUE(picture.LoadPicture(folder.File("missing.tga").c_str(), 1, 1));
    EXPECT_EQ(picture.textureTarget, kTextureRectangleTarget);
    EXPECT_EQ(picture.textureWidth, 0.0f);
}

TEST_F(GraphicHeadlessTest, PictureTooLargeForATextureIsRefused) {
    KGraphic::SetScreenSize(640, 480, 32);
    // A width of 5000 would need 8192 as the next power of two and is refused, while 4096 is still
    // accepted.
    const std::string strip = WritePicture("strip.png", 5000, 1);
    const std::string fits = WritePicture("fits.png", 4096, 1);
    KGraphic picture;
    EXPECT_FALSE(picture.LoadPicture(strip.c_str(), 1, 1));
    EXPECT_EQ(picture.GetWidth(), 0.0f);
    EXPECT_EQ(picture.pixelBuffer, nullptr);
    // The object that has just refused a picture must still be able to load a valid one.
    EXPECT_TRUE(picture.LoadPicture(fits.c_str(), 1, 1));
    EXPECT_EQ(picture.textureWidth, 4096.0f);
}

TEST_F(GraphicHeadlessTest, DrawingWithoutAContextDoesNothing) {
    KGraphic::SetScreenSize(640, 480, 32);
    KGraphic picture;
    picture.Blit(0, 0, 32, 32, 10, 10, 0, 0);
    picture.BlitAlpha(0, 0, 32, 32, 10, 10, 1, 1);
    picture.BlitRotoZoom(0, 0, 32, 32, 10, 10, 45, 2, 0, 0);
    picture.BlitAlphaRotoZoom(0, 0, 32, 32, 10, 10, 0, 1, 0.5f, 0, 0);
    picture.BlitQuad(0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1);
    KGraphic::DrawRect(0, 0, 10, 10, 1, 0, 0, 1);
    KGraphic::DrawLine(0, 0, 10, 10, 1, 0, 0, 1);
    KGraphic::SetView(0, 0, 0, 1, 1);
    KGraphic::SetTextureFilter(1);
    // The filter choice is recorded even without a context. g_boundTexture staying at its "none"
    // value shows that none of the draws above bound a texture.
    EXPECT_EQ(g_textureFilterLinear, 1);
    EXPECT_EQ(g_boundTexture, 0xFFFFFFFFu);
}

}  // namespace
