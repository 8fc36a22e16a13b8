// The image kit: decodes one picture file (PNG, JPEG, TIFF, TGA, BMP, PCX) into RGBA pixels
// and answers its size, depth, alpha flag and per-pixel colour. A file that is missing or does
// not decode gives an empty 0 x 0 image; nothing here throws, and no file is ever written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

// One pixel as the kit hands it out: blue, green, red, then alpha.
struct RGBQUAD {
    uint8_t rgbBlue;
    uint8_t rgbGreen;
    uint8_t rgbRed;
    uint8_t rgbReserved;
};

// Format codes, as the engine picks them from a file name's extension.
enum ImageFormat {
    CXIMAGE_FORMAT_BMP = 1,
    CXIMAGE_FORMAT_JPG = 3,
    CXIMAGE_FORMAT_PNG = 4,
    CXIMAGE_FORMAT_TIF = 6,
    CXIMAGE_FORMAT_TGA = 7,
    CXIMAGE_FORMAT_PCX = 8,
};

// Pictures wider or taller than kImageMaxSide, or with more pixels than kImageMaxPixels
// (64 MB of RGBA), are refused before any pixel memory is allocated. Both are far above any
// picture of the game, and keep a small hostile file from costing seconds and gigabytes.
constexpr int kImageMaxSide = 16384;
constexpr int64_t kImageMaxPixels = int64_t{4096} * 4096;

class Image {
public:
    // An empty 0 x 0 image.
    Image() = default;
    // Opens the file through the program's file boundary and decodes it. The format code says
    // which reader to try first; when the file does not decode as that format, the other
    // readers are tried. A missing or undecodable file leaves the image empty.
    Image(const char* path, int format);

    // Decodes a picture held in memory, with the same rules as the file constructor.
    static Image FromMemory(const uint8_t* data, size_t size, int format);

    // True when a picture was decoded (width and height both above 0).
    bool IsValid() const { return width > 0 && height > 0; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    // 32 when the picture has an alpha channel, 24 otherwise; 0 for an empty image.
    int GetBpp() const;
    // 4 when the picture has an alpha channel, 2 (plain colour) otherwise; 0 for an empty image.
    int GetColorType() const;
    // The pixel at column x, row y, where row 0 is the picture's BOTTOM row. With withAlpha the
    // last byte is the pixel's alpha (255 for a picture without alpha); without it, 0. A point
    // outside the picture answers all zero.
    RGBQUAD GetPixelColor(int x, int y, bool withAlpha = true) const;
    // The decoded pixels: width x height x 4 bytes, red, green, blue, alpha, top row first.
    // Null for an empty image.
    const uint8_t* Rgba() const { return pixels.empty() ? nullptr : pixels.data(); }

private:
    bool Decode(const uint8_t* data, size_t size, int format);

    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::vector<uint8_t> pixels;
};

// The same as Image::FromMemory.
inline Image FromMemory(const uint8_t* data, size_t size, int format) {
    return Image::FromMemory(data, size, format);
}

}  // namespace plat
