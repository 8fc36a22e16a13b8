// Pictures as real textures: target and size with and without rectangle textures, texel
// layout, alpha and the colour key, and a second load replacing the first texture.
#include <GL/gl.h>
#include <GL/glext.h>

#include <string>
#include <vector>

#include "tests/engine/gl/gl_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

// A picture whose pixel (x, y) is (4x, 4y, 7, 200): every texel says where it came from.
std::vector<uint8_t> Gradient(int w, int h) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            // The cast keeps the low eight bits, so columns stay distinct only while 4 * x is
            // below 256, that is up to x = 63. The widest gradient here is 50, whose last column
            // holds 196.
            p[0] = static_cast<uint8_t>(4 * x);
            p[1] = static_cast<uint8_t>(4 * y);
            p[2] = 7;
            p[3] = 200;
        }
    }
    return rgba;
}

// An uncompressed 24-bit TGA (no alpha channel), rows stored bottom first.
std::vector<uint8_t> Tga24(int w, int h, const std::vector<uint8_t>& rgba) {
    // The zeroed header bytes carry meaning too: no identification field, no colour map, and a
    // descriptor of 0, which puts the first stored row at the bottom of the picture.
    std::vector<uint8_t> out(18, 0);
    out[2] = 2;
    // TGA sizes are little-endian 16-bit values, low byte first: a width of 8 gives the bytes 8
    // and 0.
    out[12] = static_cast<uint8_t>(w);
    out[13] = static_cast<uint8_t>(w >> 8);
    out[14] = static_cast<uint8_t>(h);
    out[15] = static_cast<uint8_t>(h >> 8);
    out[16] = 24;
    // The last picture row goes out first to match the bottom-left origin declared by the header;
    // written top first, the picture would load upside down.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            // TGA stores blue, green, red. The fourth byte of the source pixel is dropped, so an
            // alpha seen after a load cannot come from the file.
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
        }
    }
    return out;
}

// Reads level 0 of the picture's texture back as RGBA bytes, including any padding beyond the
// picture itself. It needs the window's context to be current and a picture that has been loaded,
// as it relies on the target, name and size the load left behind.
std::vector<uint8_t> TextureTexels(const KGraphic& picture) {
    std::vector<uint8_t> texels(
        static_cast<size_t>(picture.textureWidth * picture.textureHeight * 4));
    glBindTexture(picture.textureTarget, picture.textureName);
    // With an alignment of 1, GL writes the rows without gaps, so the bytes fill exactly width *
    // height * 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(picture.textureTarget, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // The direct bind above bypasses g_boundTexture, where a load records its texture. Setting it
    // to a value that names no texture here keeps a stale name from passing for the bound one when
    // a test holds two pictures.
    g_boundTexture = 0xFFFFFFFFu;
    return texels;
}

class PictureTest : public sqtest::WindowTest {
protected:
    sqtest::TempFolder folder;
};

class PictureWithoutRectanglesTest : public PictureTest {
protected:
    // Runs before CreateGameWindow, so the three names are already hidden when the window and its
    // context come up; hiding them later would not affect what creation found.
    void BeforeWindow() override {
        plat::test::HideGlExtension("GL_EXT_texture_rectangle");
        plat::test::HideGlExtension("GL_NV_texture_rectangle");
        plat::test::HideGlExtension("GL_ARB_texture_rectangle");
    }
};

// A 50 x 50 picture needs a 64 x 64 texture, the next power of two. Texel (49, 49) must be (196,
// 196, 7, 200), while (50, 0), the first one past the right edge, must be all zero.
TEST_F(PictureWithoutRectanglesTest, PowerOfTwoTextureHoldsThePictureTopLeft) {
    EXPECT_FALSE(KWindow::HasTextureRectangle());
    const std::vector<uint8_t> pixels = Gradient(50, 50);
    const std::string path = folder.File("gradient.png");
    ASSERT_TRUE(plat::test::WritePng(path, pixels.data(), 50, 50));
    KGraphic picture;
    ASSERT_TRUE(picture.LoadPicture(path.c_str(), 1, 1));
    EXPECT_EQ(picture.textureTarget, static_cast<uint32_t>(GL_TEXTURE_2D));
    EXPECT_EQ(picture.textureWidth, 64.0f);
    EXPECT_NE(picture.textureName, 0u);
    EXPECT_EQ(g_boundTexture, picture.textureName);
    const std::vector<uint8_t> texels = TextureTexels(picture);
    // Mismatches are counted and checked once, so a broken layout gives one failure instead of up
    // to 4096. A texel adds at most 1, however many of its bytes differ.
    int wrong = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const uint8_t* t = &texels[(static_cast<size_t>(y) * 64 + x) * 4];
            if (x < 50 && y < 50) {
                wrong += t[0] != 4 * x || t[1] != 4 * y || t[2] != 7 || t[3] != 200;
            } else {
                wrong += t[0] != 0 || t[1] != 0 || t[2] != 0 || t[3] != 0;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(PictureTest, RectangleTextureIsExactlyThePicture) {
    // The test needs a driver that offers rectangle textures; it stops here otherwise, as the
    // sizes below would not apply.
    ASSERT_TRUE(KWindow::HasTextureRectangle());
    const std::vector<uint8_t> pixels = Gradient(50, 30);
    const std::string path = folder.File("wide.png");
    ASSERT_TRUE(plat::test::WritePng(path, pixels.data(), 50, 30));
    KGraphic picture;
    ASSERT_TRUE(picture.LoadPicture(path.c_str(), 1, 1));
    EXPECT_EQ(picture.textureTarget, kTextureRectangleTarget);
    EXPECT_EQ(picture.textureWidth, 50.0f);
    EXPECT_EQ(picture.textureHeight, 30.0f);
    // With no padding, the read-back is the same 50 * 30 * 4 = 6000 bytes as the source, so
    // comparing whole vectors checks size, row order and content at once.
    EXPECT_EQ(TextureTexels(picture), pixels);
}

TEST_F(PictureTest, PictureWithoutAlphaIsOpaqueExceptWhereTheKeyMatches) {
    std::vector<uint8_t> pixels = Gradient(8, 8);
    // In an 8 x 8 picture these indices are (0, 0), (1, 1) and (7, 7). Loaded upside down, they
    // would land on 56, 49 and 7, so the check also catches flipped rows. The other pixels have
    // blue 7 and cannot match the key.
    for (int i : {0, 9, 63}) {  // three magenta pixels
        pixels[i * 4] = 255;
        pixels[i * 4 + 1] = 0;
        pixels[i * 4 + 2] = 255;
    }
    const std::string path = folder.Write("keyed.tga", Tga24(8, 8, pixels));
    KGraphic plain;
    ASSERT_TRUE(plain.LoadPicture(path.c_str(), 1, 1));
    // The gradient's alpha of 200 was lost in Tga24, so the 255 expected here is supplied by the
    // load. At 8 x 8 the texture has no padding, and texel i is pixel i.
    const std::vector<uint8_t> opaque = TextureTexels(plain);
    for (size_t i = 0; i < 64; ++i) EXPECT_EQ(opaque[i * 4 + 3], 255) << i;

    KGraphic keyed;
    // The key is set before the load because its effect is looked for in the loaded texels: a
    // match gets alpha 0 but keeps its 255, 0, 255.
    keyed.SetColorKey(1, 255, 0, 255);
    ASSERT_TRUE(keyed.LoadPicture(path.c_str(), 1, 1));
    const std::vector<uint8_t> texels = TextureTexels(keyed);
    for (size_t i = 0; i < 64; ++i) {
        const bool magenta = i == 0 || i == 9 || i == 63;
        EXPECT_EQ(texels[i * 4 + 3], magenta ? 0 : 255) << i;
        EXPECT_EQ(texels[i * 4 + 0], pixels[i * 4 + 0]) << "colour bytes are kept";
        EXPECT_EQ(texels[i * 4 + 2], pixels[i * 4 + 2]);
    }
}

// The alpha of 200 is neither 0 nor 255, so a load that forced pixels opaque or transparent would
// show up in the comparison.
TEST_F(PictureTest, PictureWithAlphaKeepsIt) {
    const std::vector<uint8_t> pixels = Gradient(16, 16);
    const std::string path = folder.File("alpha.png");
    ASSERT_TRUE(plat::test::WritePng(path, pixels.data(), 16, 16));
    KGraphic picture;
    ASSERT_TRUE(picture.LoadPicture(path.c_str(), 1, 1));
    EXPECT_EQ(TextureTexels(picture), pixels);
}

TEST_F(PictureTest, LoadingAgainReplacesTheTexture) {
    const std::vector<uint8_t> pixels = Gradient(16, 16);
    const std::string path = folder.File("twice.png");
    ASSERT_TRUE(plat::test::WritePng(path, pixels.data(), 16, 16));
    KGraphic picture;
    ASSERT_TRUE(picture.LoadPicture(path.c_str(), 1, 1));
    const GLuint first = picture.textureName;
    ASSERT_TRUE(glIsTexture(first));
    ASSERT_TRUE(picture.LoadPicture(path.c_str(), 1, 1));
    // GL hands a name out again only once it has been deleted.
    EXPECT_TRUE(picture.textureName == first || !glIsTexture(first));
    // Read again because the second load may have received a different name. FreePicture must
    // delete this texture and also reset the picture's size.
    const GLuint second = picture.textureName;
    picture.FreePicture();
    EXPECT_FALSE(glIsTexture(second));
    EXPECT_EQ(picture.GetWidth(), 0.0f);
}

TEST_F(PictureTest, InternalFormatFollowsTheTwoFlags) {
    const std::vector<uint8_t> pixels = Gradient(16, 16);
    const std::string path = folder.File("flags.png");
    ASSERT_TRUE(plat::test::WritePng(path, pixels.data(), 16, 16));
    struct FlagCase {
        uint8_t sized, alpha;
        GLint format;
    };
    // The first flag chooses between a sized and an unsized format, the second between RGBA and
    // RGB: {1, 0} asks for GL_RGB8.
    const FlagCase cases[] = {{1, 1, GL_RGBA8}, {0, 1, GL_RGBA}, {1, 0, GL_RGB8}, {0, 0, GL_RGB}};
    for (const FlagCase& c : cases) {
        KGraphic picture;
        ASSERT_TRUE(picture.LoadPicture(path.c_str(), c.sized, c.alpha));
        GLint format = 0;
        // Queries whatever is bound to GL_TEXTURE_2D, so it relies on the load leaving its texture
        // bound and on 16 x 16, a power of two, using that target even when rectangle textures are
        // offered.
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        // The driver may answer the sized form for an unsized request.
        const bool sameFamily = format == c.format || (c.format == GL_RGBA && format == GL_RGBA8) ||
                                (c.format == GL_RGB && format == GL_RGB8);
        // The int casts print the flags as numbers; a uint8_t would be streamed as a character.
        EXPECT_TRUE(sameFamily) << int(c.sized) << int(c.alpha) << " gave " << format;
        EXPECT_EQ(format == GL_RGB8 || format == GL_RGB, c.alpha == 0);
    }
}

TEST_F(PictureTest, NewTexturesTakeTheFilterAndClampToTheirEdge) {
    const std::vector<uint8_t> pixels = Gradient(16, 16);
    const std::string path = folder.File("filter.png");
    ASSERT_TRUE(plat::test::WritePng(path, pixels.data(), 16, 16));
    for (uint8_t linear : {0, 1}) {
        // The filter is a static setting that a load applies to its new texture, so it has to be
        // chosen before LoadPicture.
        KGraphic::SetTextureFilter(linear);
        KGraphic picture;
        ASSERT_TRUE(picture.LoadPicture(path.c_str(), 1, 1));
        GLint minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
        const GLint want = linear ? GL_LINEAR : GL_NEAREST;
        EXPECT_EQ(minFilter, want);
        EXPECT_EQ(magFilter, want);
        EXPECT_EQ(wrapS, GL_CLAMP);
        EXPECT_EQ(wrapT, GL_CLAMP);
    }
    // GL keeps a recorded error until it is read, so this one check covers both passes of the
    // loop.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(PictureTest, MissingFileGivesATransparentTexture) {
    plat::test::HideGlExtension("GL_EXT_texture_rectangle");
    KGraphic picture;
    // The window already exists, so the flag is cleared by hand to take the GL_TEXTURE_2D path.
    // With it set, a missing file gives a rectangle texture of width 0 and there would be no
    // texels to examine.
    g_hasTextureRectangle = 0;
    // A missing file with a known extension still counts as a successful load; the empty picture
    // gets the smallest texture, 4 texels wide.
    ASSERT_TRUE(picture.LoadPicture(folder.File("missing.png").c_str(), 1, 1));
    EXPECT_EQ(picture.textureWidth, 4.0f);
    for (uint8_t b : TextureTexels(picture)) EXPECT_EQ(b, 0);
}

}  // namespace
