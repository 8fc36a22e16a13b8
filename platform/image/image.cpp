// The image object: reads a picture file whole, hands it to the reader its format code names
// and, when that reader refuses it, to the others. Never throws; a failure is an empty image.
// The readers themselves live in one file per format.
#include "platform/crt.h"
#include "platform/image/image_decoders.h"
#include "platform/imagekit.h"

namespace plat {

namespace {

using Reader = bool (*)(const uint8_t*, size_t, image::Decoded&);

struct FormatReader {
    int format;
    Reader read;
};

// The order the readers are tried in after the named one: those that check a signature first,
// TGA (which has none) last, so a file in another format is never taken for a TGA.
constexpr FormatReader kReaders[] = {
    {CXIMAGE_FORMAT_PNG, image::DecodePng},  {CXIMAGE_FORMAT_JPG, image::DecodeJpeg},
    {CXIMAGE_FORMAT_TIF, image::DecodeTiff}, {CXIMAGE_FORMAT_BMP, image::DecodeBmp},
    {CXIMAGE_FORMAT_PCX, image::DecodePcx},  {CXIMAGE_FORMAT_TGA, image::DecodeTga},
};

bool Acceptable(const image::Decoded& d) {
    return image::SizeAllowed(d.width, d.height) &&
           d.rgba.size() == static_cast<size_t>(d.width) * static_cast<size_t>(d.height) * 4;
}

}  // namespace

namespace image {

bool SizeAllowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kImageMaxSide && height <= kImageMaxSide &&
           width * height <= kImageMaxPixels;
}

bool Allocate(Decoded& out, int64_t width, int64_t height) {
    if (!SizeAllowed(width, height)) return false;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    return true;
}

}  // namespace image

Image::Image(const char* path, int format) {
    // Through the program's one file boundary: '\' paths and case-blind names are found there.
    std::vector<uint8_t> bytes;
    if (path && ReadFile(path, bytes)) Decode(bytes.data(), bytes.size(), format);
}

Image Image::FromMemory(const uint8_t* data, size_t size, int format) {
    Image img;
    img.Decode(data, size, format);
    return img;
}

bool Image::Decode(const uint8_t* data, size_t size, int format) {
    width = height = 0;
    hasAlpha = false;
    pixels.clear();
    if (!data || size == 0) return false;
    auto attempt = [&](Reader read) {
        image::Decoded d;
        if (!read(data, size, d) || !Acceptable(d)) return false;
        width = d.width;
        height = d.height;
        hasAlpha = d.hasAlpha;
        pixels = std::move(d.rgba);
        return true;
    };
    for (const FormatReader& r : kReaders) {
        if (r.format == format && attempt(r.read)) return true;
    }
    for (const FormatReader& r : kReaders) {
        if (r.format != format && attempt(r.read)) return true;
    }
    return false;
}

int Image::GetBpp() const {
    if (!IsValid()) return 0;
    return hasAlpha ? 32 : 24;
}

int Image::GetColorType() const {
    if (!IsValid()) return 0;
    return hasAlpha ? 4 : 2;
}

RGBQUAD Image::GetPixelColor(int x, int y, bool withAlpha) const {
    RGBQUAD q{0, 0, 0, 0};
    if (x < 0 || y < 0 || x >= width || y >= height) return q;
    const size_t row = static_cast<size_t>(height - 1 - y);
    const uint8_t* p = pixels.data() + (row * static_cast<size_t>(width) + x) * 4;
    q.rgbRed = p[0];
    q.rgbGreen = p[1];
    q.rgbBlue = p[2];
    q.rgbReserved = withAlpha ? p[3] : 0;
    return q;
}

}  // namespace plat
