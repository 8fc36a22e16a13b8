// Small pictures made by the image tests themselves, and the checks that compare a decoded
// image with the picture it was written from. No picture here comes from outside the tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/imagekit.h"

namespace sqtest {

struct Px {
    uint8_t r, g, b, a;
    bool operator==(const Px& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// A picture, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Px> px;
    const Px& At(int x, int y) const { return px[static_cast<size_t>(y) * width + x]; }
};

// Channel values that survive 5-bit storage unchanged ((c << 3) | (c >> 2)).
constexpr uint8_t kLevels[] = {0x00, 0x42, 0x84, 0xFF};
constexpr uint8_t kAlphas[] = {0x00, 0x80, 0xFF, 0x33};

// A w x h picture whose pixels differ from their neighbours (so a flipped row or column
// shows), with runs of equal pixels in its first row (so run-length packets are exercised).
// grey: red = green = blue. alpha: varied alpha, else 255. colours: how many distinct ones.
inline Picture MakePicture(int w, int h, bool alpha, bool grey = false) {
    Picture p;
    p.width = w;
    p.height = h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int k = (y == 0 && x < w / 2) ? 1 : x * 3 + y * 7;
            Px c{kLevels[k % 4], kLevels[(k / 4) % 4], kLevels[(k / 2 + y) % 4],
                 alpha ? kAlphas[(k + y) % 4] : uint8_t{0xFF}};
            if (grey) c.g = c.b = c.r;
            p.px.push_back(c);
        }
    }
    return p;
}

inline void PutLe16(std::vector<uint8_t>& v, unsigned x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
inline void PutLe32(std::vector<uint8_t>& v, uint32_t x) {
    PutLe16(v, x & 0xFFFF);
    PutLe16(v, x >> 16);
}

// Compares an image with the picture: size, depth, colour type, every pixel through both the
// bottom-up GetPixelColor and the top-down Rgba buffer. alphaExpected: the picture's alpha
// must come through (colour type 4, 32 bpp); otherwise the image must be opaque type 2, 24 bpp.
inline void ExpectMatches(const plat::Image& img, const Picture& p, bool alphaExpected) {
    ASSERT_TRUE(img.IsValid());
    ASSERT_EQ(img.GetWidth(), p.width);
    ASSERT_EQ(img.GetHeight(), p.height);
    EXPECT_EQ(img.GetColorType(), alphaExpected ? 4 : 2);
    EXPECT_EQ(img.GetBpp(), alphaExpected ? 32 : 24);
    const uint8_t* rgba = img.Rgba();
    ASSERT_NE(rgba, nullptr);
    int bad = 0;
    for (int y = 0; y < p.height && bad < 5; ++y) {
        for (int x = 0; x < p.width && bad < 5; ++x) {
            const Px want = p.At(x, y);
            const uint8_t wantA = alphaExpected ? want.a : 0xFF;
            const plat::RGBQUAD q = img.GetPixelColor(x, p.height - 1 - y, true);
            const uint8_t* t = rgba + (static_cast<size_t>(y) * p.width + x) * 4;
            const bool same = q.rgbRed == want.r && q.rgbGreen == want.g && q.rgbBlue == want.b &&
                              q.rgbReserved == wantA && t[0] == want.r && t[1] == want.g &&
                              t[2] == want.b && t[3] == wantA;
            if (!same) {
                ++bad;
                ADD_FAILURE() << "pixel (" << x << "," << y << " from top): want " << int(want.r)
                              << "," << int(want.g) << "," << int(want.b) << "," << int(wantA)
                              << " got " << int(q.rgbRed) << "," << int(q.rgbGreen) << ","
                              << int(q.rgbBlue) << "," << int(q.rgbReserved) << " / rgba "
                              << int(t[0]) << "," << int(t[1]) << "," << int(t[2]) << ","
                              << int(t[3]);
            }
        }
    }
}

inline void ExpectEmpty(const plat::Image& img) {
    EXPECT_FALSE(img.IsValid());
    EXPECT_EQ(img.GetWidth(), 0);
    EXPECT_EQ(img.GetHeight(), 0);
    EXPECT_EQ(img.Rgba(), nullptr);
    EXPECT_EQ(img.GetColorType(), 0);
    EXPECT_EQ(img.GetBpp(), 0);
}

inline plat::Image Decode(const std::vector<uint8_t>& bytes, int format) {
    return plat::Image::FromMemory(bytes.data(), bytes.size(), format);
}

constexpr int kAllFormats[] = {plat::CXIMAGE_FORMAT_BMP, plat::CXIMAGE_FORMAT_JPG,
                               plat::CXIMAGE_FORMAT_PNG, plat::CXIMAGE_FORMAT_TIF,
                               plat::CXIMAGE_FORMAT_TGA, plat::CXIMAGE_FORMAT_PCX};

// Every strict prefix of a file must decode to nothing, under every format code, without a
// crash (the sanitizer build catches reads past the end). Picks a spread of lengths for
// large files so the check stays quick.
inline void ExpectTruncationsEmpty(const std::vector<uint8_t>& bytes) {
    const size_t step = bytes.size() > 600 ? bytes.size() / 300 : 1;
    for (size_t len = 0; len < bytes.size(); len += step) {
        for (int f : kAllFormats) {
            const plat::Image img = plat::Image::FromMemory(bytes.data(), len, f);
            if (img.IsValid()) {
                ADD_FAILURE() << "prefix of " << len << " of " << bytes.size()
                              << " bytes decoded under format " << f;
                return;
            }
        }
    }
}

}  // namespace sqtest
