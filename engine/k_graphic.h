// KGraphic: one picture held as one OpenGL texture, its loading and its drawing, plus the
// engine's static screen settings and 2-D view. A picture can be made, queried and destroyed
// without a GL context; nothing here calls GL unless a texture exists or a draw is asked for.
#pragma once

#include <cstdint>
#include <memory>

namespace plat {
class Image;
}

// Screen size and depth given to KGraphic::SetScreenSize; 0 until it runs.
extern uint16_t g_graphicScreenWidth;
extern uint16_t g_graphicScreenHeight;
extern uint16_t g_graphicScreenDepth;
// Name of the texture bound last by the engine; all bits set when none is known.
extern uint32_t g_boundTexture;
// Filter of textures made from now on: 1 linear, else nearest.
extern uint8_t g_textureFilterLinear;

// The rectangle-texture target (GL_TEXTURE_RECTANGLE_EXT, the same as the NV form).
constexpr uint32_t kTextureRectangleTarget = 0x84F5;
// GL_TEXTURE_2D.
constexpr uint32_t kTexture2DTarget = 0x0DE1;

class KGraphic {
public:
    KGraphic();
    ~KGraphic();
    KGraphic(const KGraphic&) = delete;
    KGraphic& operator=(const KGraphic&) = delete;

    // Static screen settings and the 2-D view.
    static void SetScreenSize(uint16_t width, uint16_t height, uint16_t depth);
    // Gives the pages the heap holds free back to the system (with a GL context only). Loading
    // pictures and the renderer's first draws free memory amid what stays: call it once a load
    // is done, never per frame.
    static void ReleaseFreedMemory();
    static void SetClearColor(float red, float green, float blue, float alpha);
    static void SetView(float x, float y, float angle, float zoom, uint8_t clear);
    static void ResetView();
    static void SetTextureFilter(uint8_t linear);
    static void DrawRect(float x1, float y1, float x2, float y2, float red, float green, float blue,
                         float alpha);
    static void DrawLine(float x1, float y1, float x2, float y2, float red, float green, float blue,
                         float alpha);

    // Loading.
    void SetColorKey(uint8_t on, uint8_t red, uint8_t green, uint8_t blue);
    void SetBlendMode(uint8_t normal);
    // The decoded image for a path, or none when the path names no known picture format.
    // The caller's text is never changed.
    std::unique_ptr<plat::Image> OpenImageFile(const char* path);
    bool LoadPicture(const char* path, uint8_t sized, uint8_t alpha);
    void FreePicture();
    float GetWidth() const { return width; }
    float GetHeight() const { return height; }

    // Drawing; positions in screen pixels from the top-left, source rectangles in picture
    // pixels from the picture's top-left, (sx2, sy2) exclusive.
    void Bind();
    void Blit(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, uint8_t flipX,
              uint8_t flipY);
    void BlitAlpha(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy,
                   uint8_t flipX, uint8_t flipY);
    void BlitRotoZoom(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy,
                      float angle, float zoom, uint8_t flipX, uint8_t flipY);
    void BlitAlphaRotoZoom(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy,
                           float angle, float zoom, float alpha, uint8_t flipX, uint8_t flipY);
    void BlitQuad(float s1, float t1, float s2, float t2, float s3, float t3, float s4, float t4,
                  float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);

    // The picture's state, in the order the engine keeps it. Read by tests; the game uses the
    // operations above.
    uint32_t textureName = 0;
    uint8_t* pixelBuffer = nullptr;
    uint16_t blendSource = 0;
    uint16_t blendDestination = 0;
    float textureWidth = 0;
    float textureHeight = 0;
    uint32_t textureTarget = kTexture2DTarget;
    uint8_t colorKeyOn = 0;
    uint8_t colorKeyRed = 0;
    uint8_t colorKeyGreen = 0;
    uint8_t colorKeyBlue = 0;
    float width = 0;
    float height = 0;

private:
    void DrawSourceRect(float sx1, float sy1, float sx2, float sy2, int x, int y, uint8_t flipX,
                        uint8_t flipY);
    void TexCoord(float s, float t) const;
};
