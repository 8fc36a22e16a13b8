// Pictures as textures: opening an image file through the image kit, the texel layout, the
// upload and freeing. Needs the GL context for everything but construction; without one a load
// only measures the picture and no GL call is made.
#include "engine/k_graphic.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <string>

#include "engine/k_misc_tools.h"
#include "engine/k_window.h"
#include "platform/imagekit.h"

uint16_t g_graphicScreenWidth = 0;
uint16_t g_graphicScreenHeight = 0;
uint16_t g_graphicScreenDepth = 0;
uint32_t g_boundTexture = 0xFFFFFFFFu;
uint8_t g_textureFilterLinear = 0;

namespace {

// The largest texture side a load asks for. The game's pictures need at most 1024; a picture
// file claiming more (a few bytes can describe a 16384-pixel-wide strip, whose square texture
// would take a gigabyte) is refused.
constexpr int kMaxTextureSide = 4096;

int MaxTextureSide() {
    if (g_hglrc == nullptr) return kMaxTextureSide;
    GLint side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    return side > 0 && side < kMaxTextureSide ? side : kMaxTextureSide;
}

// Extensions in the order they are tested; the last one found decides the format.
struct ExtensionFormat {
    const char* text;
    int format;
};
constexpr ExtensionFormat kExtensionFormats[] = {
    {".tga", plat::CXIMAGE_FORMAT_TGA}, {".jpg", plat::CXIMAGE_FORMAT_JPG},
    {".bmp", plat::CXIMAGE_FORMAT_BMP}, {".png", plat::CXIMAGE_FORMAT_PNG},
    {".pcx", plat::CXIMAGE_FORMAT_PCX}, {".tif", plat::CXIMAGE_FORMAT_TIF},
};

}  // namespace

KGraphic::KGraphic() {
    SetBlendMode(1);
    if (g_graphicScreenWidth == 0) {
        KMiscTools::MessageBox("Screen Dimensions not specified, you will not see anything",
                               "KGraphic::SetScreenSize Not Called!");
    }
}

KGraphic::~KGraphic() {
    FreePicture();
}

void KGraphic::SetColorKey(uint8_t on, uint8_t red, uint8_t green, uint8_t blue) {
    colorKeyOn = on;
    colorKeyRed = red;
    colorKeyGreen = green;
    colorKeyBlue = blue;
}

void KGraphic::SetBlendMode(uint8_t normal) {
    blendSource = GL_SRC_ALPHA;
    blendDestination = normal != 0 ? GL_ONE_MINUS_SRC_ALPHA : GL_DST_ALPHA;
}

std::unique_ptr<plat::Image> KGraphic::OpenImageFile(const char* path) {
    if (path == nullptr) return nullptr;
    // The lower-cased copy is opened; the caller's text stays as it was.
    std::string lower(path);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    int format = 0;
    for (const ExtensionFormat& e : kExtensionFormats) {
        if (lower.find(e.text) != std::string::npos) format = e.format;
    }
    if (format == 0) return nullptr;
    return std::make_unique<plat::Image>(lower.c_str(), format);
}

bool KGraphic::LoadPicture(const char* path, uint8_t sized, uint8_t alpha) {
    FreePicture();
    std::unique_ptr<plat::Image> image = OpenImageFile(path);
    if (!image) return false;

    const uint16_t w = static_cast<uint16_t>(image->GetWidth());
    const uint16_t h = static_cast<uint16_t>(image->GetHeight());
    const bool alphaPath = image->GetColorType() == 4 || image->GetBpp() == 32;
    const bool hasContext = g_hglrc != nullptr;

    if (hasContext) {
        glLoadIdentity();
        glFlush();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }

    int side = 2;
    do {
        side *= 2;
    } while (side < std::max<int>(w, h));
    if (KWindow::HasTextureRectangle()) {
        textureTarget = kTextureRectangleTarget;
        textureWidth = w;
        textureHeight = h;
    } else {
        textureTarget = kTexture2DTarget;
        textureWidth = static_cast<float>(side);
        textureHeight = static_cast<float>(side);
    }
    if (textureWidth == side && textureWidth == textureHeight) {
        textureTarget = kTexture2DTarget;
        textureWidth = static_cast<float>(side);
        textureHeight = static_cast<float>(side);
    }
    // A texture the driver cannot hold would fail anyway; refuse it before asking for memory.
    if (textureWidth > MaxTextureSide() || textureHeight > MaxTextureSide()) return false;

    const size_t tw = static_cast<size_t>(textureWidth);
    const size_t th = static_cast<size_t>(textureHeight);
    pixelBuffer = new (std::nothrow) uint8_t[tw * th * 4]();
    if (pixelBuffer == nullptr) return false;
    width = w;
    height = h;

    const uint8_t* rgba = image->Rgba();
    for (size_t y = 0; rgba != nullptr && y < h; ++y) {
        for (size_t x = 0; x < w; ++x) {
            const uint8_t* src = rgba + 4 * (y * w + x);
            uint8_t* dst = pixelBuffer + 4 * (tw * y + x);
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            dst[3] = alphaPath ? src[3] : 255;
            if (colorKeyOn && src[0] == colorKeyRed && src[1] == colorKeyGreen &&
                src[2] == colorKeyBlue) {
                dst[3] = 0;
            }
        }
    }
    image.reset();

    if (hasContext) {
        glLoadIdentity();
        GLuint name = 0;
        glGenTextures(1, &name);
        textureName = name;
        glDisable(GL_TEXTURE_2D);
        if (KWindow::HasTextureRectangle()) glDisable(kTextureRectangleTarget);
        glEnable(textureTarget);
        glBindTexture(textureTarget, textureName);
        g_boundTexture = textureName;
        GLint internalFormat =
            alpha == 1 ? (sized == 1 ? GL_RGBA8 : GL_RGBA) : (sized == 1 ? GL_RGB8 : GL_RGB);
        glTexImage2D(textureTarget, 0, internalFormat, static_cast<GLsizei>(tw),
                     static_cast<GLsizei>(th), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixelBuffer);
        SetTextureFilter(g_textureFilterLinear);
        glTexParameteri(textureTarget, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(textureTarget, GL_TEXTURE_WRAP_T, GL_CLAMP);
    }
    delete[] pixelBuffer;
    pixelBuffer = nullptr;
    return true;
}

void KGraphic::FreePicture() {
    delete[] pixelBuffer;
    pixelBuffer = nullptr;
    if (textureName != 0) {
        if (g_hglrc != nullptr) {
            GLuint name = textureName;
            glDeleteTextures(1, &name);
        }
        // The name may be handed out again; the next bind must not be skipped.
        if (g_boundTexture == textureName) g_boundTexture = 0xFFFFFFFFu;
        textureName = 0;
    }
    width = 0;
    height = 0;
}
