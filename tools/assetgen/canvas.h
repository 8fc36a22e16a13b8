// Pictures for the asset generator: a cairo drawing surface, the plain straight-alpha RGBA
// picture it turns into, and the PNG and TGA writers. Nothing here knows what a picture shows.
#pragma once

#include <cairo/cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// 8-bit RGBA with straight (not premultiplied) alpha, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Picture() = default;
    Picture(int w, int h) : width(w), height(h), rgba(size_t(w) * h * 4, 0) {}
    uint8_t* At(int x, int y) { return &rgba[(size_t(y) * width + x) * 4]; }
    const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

// A cairo ARGB32 surface with its context; antialiased drawing, cleared to transparent.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* Cr() { return cr; }
    cairo_surface_t* Surface() { return surface; }
    int Width() const { return width; }
    int Height() const { return height; }

    // Unpremultiplied copy of the surface.
    Picture ToPicture();
    // Paints a picture at (x, y) with its alpha, optionally scaled (nearest neighbour).
    void Blit(const Picture& pic, double x, double y, double scale = 1.0);

private:
    int width;
    int height;
    cairo_surface_t* surface;
    cairo_t* cr;
};

// Gives fully transparent texels the colour of their nearest inked neighbours, so that any
// filtering at an object's edge blends towards the object's own colour rather than black.
void BleedTransparent(Picture& pic);

// Copies a rectangle out of a picture (parts outside stay transparent).
Picture Crop(const Picture& pic, int x, int y, int w, int h);

// 8-bit RGBA PNG, no colour-space chunks. False when the file could not be written whole.
bool WritePng(const std::string& path, const Picture& pic);
// 32-bit uncompressed true-colour TGA, bottom-left origin (descriptor 0x08), BGRA.
bool WriteTga(const std::string& path, const Picture& pic);

}  // namespace assetgen
