// Fuzz entry for the image kit: the same bytes decoded under every format code, and every
// decoded picture read back through both of its pixel views. Must never crash or hang.
#include <cstddef>
#include <cstdint>

#include "platform/imagekit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int kFormats[] = {plat::CXIMAGE_FORMAT_BMP, plat::CXIMAGE_FORMAT_JPG,
                                   plat::CXIMAGE_FORMAT_PNG, plat::CXIMAGE_FORMAT_TIF,
                                   plat::CXIMAGE_FORMAT_TGA, plat::CXIMAGE_FORMAT_PCX};
    volatile unsigned sink = 0;
    for (int format : kFormats) {
        const plat::Image img = plat::Image::FromMemory(data, size, format);
        if (!img.IsValid()) continue;
        const int w = img.GetWidth();
        const int h = img.GetHeight();
        const uint8_t* rgba = img.Rgba();
        // The corners through the bottom-up view, and the last byte of the top-down buffer.
        for (int y : {0, h - 1}) {
            for (int x : {0, w - 1}) {
                const plat::RGBQUAD q = img.GetPixelColor(x, y, true);
                sink = sink + q.rgbRed + q.rgbGreen + q.rgbBlue + q.rgbReserved;
            }
        }
        sink = sink + rgba[static_cast<size_t>(w) * h * 4 - 1];
        sink = sink + static_cast<unsigned>(img.GetBpp() + img.GetColorType());
    }
    return 0;
}
