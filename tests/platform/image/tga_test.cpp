// The TGA reader on pictures written here in every layout the game's files may use: plain and
// run-length coded, true colour, grey and colour-mapped, both origins and both directions.
#include <gtest/gtest.h>

#include <map>

#include "tests/platform/image/image_fixtures.h"

namespace {

using sqtest::Picture;
using sqtest::Px;

struct TgaLayout {
    const char* name;
    int type;        // 1, 2, 3, 9, 10, 11
    int bits;        // bits a pixel
    int descriptor;  // origin bits 0x20 (top) and 0x10 (right to left), plus alpha bits
    int mapBits;     // colour map entry size for types 1 and 9
    bool alpha;      // the picture's alpha must come through
};

void PrintTo(const TgaLayout& s, std::ostream* os) {
    *os << s.name;
}

std::vector<uint8_t> EncodeColor(const Px& c, int bits) {
    if (bits == 15 || bits == 16) {
        const unsigned v = ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3);
        return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    }
    if (bits == 24) return {c.b, c.g, c.r};
    return {c.b, c.g, c.r, c.a};
}

// Writes a TGA file of the picture, with a 3-byte id field and a colour map that starts at
// index 5, so the reader must honour both offsets.
std::vector<uint8_t> WriteTga(const Picture& p, const TgaLayout& s) {
    const int base = s.type & 7;
    const bool rle = (s.type & 8) != 0;
    std::vector<Px> order;
    for (int r = 0; r < p.height; ++r) {
        const int y = (s.descriptor & 0x20) ? r : p.height - 1 - r;
        for (int c = 0; c < p.width; ++c) {
            const int x = (s.descriptor & 0x10) ? p.width - 1 - c : c;
            order.push_back(p.At(x, y));
        }
    }
    std::vector<Px> palette;
    std::map<uint32_t, int> indexOf;
    auto key = [](const Px& c) { return (uint32_t(c.r) << 24) | (c.g << 16) | (c.b << 8) | c.a; };
    if (base == 1) {
        for (const Px& c : order) {
            if (indexOf.count(key(c)) == 0) {
                indexOf[key(c)] = static_cast<int>(palette.size());
                palette.push_back(c);
            }
        }
    }
    const int mapFirst = 5;
    std::vector<std::vector<uint8_t>> encoded;
    for (const Px& c : order) {
        if (base == 1) {
            encoded.push_back({static_cast<uint8_t>(indexOf[key(c)] + mapFirst)});
        } else if (base == 3) {
            encoded.push_back(s.bits == 16 ? std::vector<uint8_t>{c.r, c.a}
                                           : std::vector<uint8_t>{c.r});
        } else {
            encoded.push_back(EncodeColor(c, s.bits));
        }
    }

    std::vector<uint8_t> out = {3, uint8_t(base == 1 ? 1 : 0), uint8_t(s.type)};
    sqtest::PutLe16(out, base == 1 ? mapFirst : 0);
    sqtest::PutLe16(out, static_cast<unsigned>(palette.size()));
    out.push_back(uint8_t(base == 1 ? s.mapBits : 0));
    sqtest::PutLe16(out, 0);
    sqtest::PutLe16(out, 0);
    sqtest::PutLe16(out, p.width);
    sqtest::PutLe16(out, p.height);
    out.push_back(uint8_t(s.bits));
    out.push_back(uint8_t(s.descriptor));
    out.insert(out.end(), {'i', 'd', '!'});
    for (const Px& c : palette) {
        const auto e = EncodeColor(c, s.mapBits);
        out.insert(out.end(), e.begin(), e.end());
    }
    if (!rle) {
        for (const auto& e : encoded) out.insert(out.end(), e.begin(), e.end());
        return out;
    }
    // Greedy packets: a repeat packet for two or more equal pixels, raw packets between.
    // Packets run on across rows, as most writers let them.
    size_t i = 0;
    while (i < encoded.size()) {
        size_t same = 1;
        while (i + same < encoded.size() && same < 128 && encoded[i + same] == encoded[i]) ++same;
        if (same >= 2) {
            out.push_back(static_cast<uint8_t>(0x80 | (same - 1)));
            out.insert(out.end(), encoded[i].begin(), encoded[i].end());
            i += same;
            continue;
        }
        size_t raw = 1;
        while (i + raw < encoded.size() && raw < 128 &&
               !(i + raw + 1 < encoded.size() && encoded[i + raw] == encoded[i + raw + 1]))
            ++raw;
        out.push_back(static_cast<uint8_t>(raw - 1));
        for (size_t k = 0; k < raw; ++k)
            out.insert(out.end(), encoded[i + k].begin(), encoded[i + k].end());
        i += raw;
    }
    return out;
}

const TgaLayout kTgaLayouts[] = {
    {"true24_bottom_left", 2, 24, 0x00, 0, false},
    {"true24_top_left", 2, 24, 0x20, 0, false},
    {"true32_bottom_left_alpha", 2, 32, 0x08, 0, true},
    {"true32_top_left_alpha", 2, 32, 0x28, 0, true},
    {"true32_top_right_alpha", 2, 32, 0x38, 0, true},
    {"true24_bottom_right", 2, 24, 0x10, 0, false},
    {"true16", 2, 16, 0x00, 0, false},
    {"true15_top", 2, 15, 0x20, 0, false},
    {"rle24_bottom_left", 10, 24, 0x00, 0, false},
    {"rle24_top_left", 10, 24, 0x20, 0, false},
    {"rle32_bottom_left_alpha", 10, 32, 0x08, 0, true},
    {"rle32_top_left_alpha", 10, 32, 0x28, 0, true},
    {"rle16_top_right", 10, 16, 0x30, 0, false},
    {"grey8", 3, 8, 0x00, 0, false},
    {"grey16_alpha_top", 3, 16, 0x28, 0, true},
    {"rle_grey8_top", 11, 8, 0x20, 0, false},
    {"mapped8_map24", 1, 8, 0x00, 24, false},
    {"mapped8_map32_alpha_top", 1, 8, 0x20, 32, true},
    {"mapped8_map16", 1, 8, 0x00, 16, false},
    {"rle_mapped8_map24_top", 9, 8, 0x20, 24, false},
};

class TgaLayouts : public ::testing::TestWithParam<TgaLayout> {};

TEST_P(TgaLayouts, DecodesEveryPixelInPlace) {
    const TgaLayout& s = GetParam();
    const bool grey = (s.type & 7) == 3;
    // Odd sizes, wider than tall, and more than 128 pixels so run-length packets hit their limit.
    const Picture p = sqtest::MakePicture(37, 9, s.alpha, grey);
    const auto bytes = WriteTga(p, s);
    sqtest::ExpectMatches(sqtest::Decode(bytes, plat::CXIMAGE_FORMAT_TGA), p, s.alpha);
}

TEST_P(TgaLayouts, EveryTruncationGivesAnEmptyImage) {
    const TgaLayout& s = GetParam();
    const Picture p = sqtest::MakePicture(5, 4, s.alpha, (s.type & 7) == 3);
    sqtest::ExpectTruncationsEmpty(WriteTga(p, s));
}

INSTANTIATE_TEST_SUITE_P(Tga, TgaLayouts, ::testing::ValuesIn(kTgaLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TgaReader, BottomRowIsRowZeroOfGetPixelColor) {
    // 1 x 2: red on top, blue at the bottom, stored bottom row first.
    const std::vector<uint8_t> bytes = {0, 0, 2,   0, 0, 0,  0, 0,    0, 0, 0,
                                        0, 1, 0,   2, 0, 24, 0, 0xFF, 0, 0,  // bottom: blue
                                        0, 0, 0xFF};                         // top: red
    const plat::Image img = sqtest::Decode(bytes, plat::CXIMAGE_FORMAT_TGA);
    ASSERT_TRUE(img.IsValid());
    EXPECT_EQ(img.GetPixelColor(0, 0).rgbBlue, 0xFF);
    EXPECT_EQ(img.GetPixelColor(0, 0).rgbRed, 0);
    EXPECT_EQ(img.GetPixelColor(0, 1).rgbRed, 0xFF);
    EXPECT_EQ(img.GetPixelColor(0, 1).rgbReserved, 0xFF);
    EXPECT_EQ(img.GetPixelColor(0, 1, false).rgbReserved, 0);
    // Outside the picture: all zero, no read out of bounds.
    for (auto xy : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{1, 0}, std::pair{0, 2}}) {
        const plat::RGBQUAD q = img.GetPixelColor(xy.first, xy.second);
        EXPECT_EQ(q.rgbRed | q.rgbGreen | q.rgbBlue | q.rgbReserved, 0);
    }
}

TEST(TgaReader, RunPastTheLastPixelIsCutAtThePicture) {
    // 2 x 1 picture, one repeat packet claiming 128 pixels: only two are written.
    std::vector<uint8_t> bytes = {0, 0, 10, 0, 0, 0,  0,    0,    0, 0, 0,
                                  0, 2, 0,  1, 0, 24, 0x20, 0xFF, 1, 2, 3};
    const plat::Image img = sqtest::Decode(bytes, plat::CXIMAGE_FORMAT_TGA);
    ASSERT_TRUE(img.IsValid());
    EXPECT_EQ(img.GetWidth(), 2);
    EXPECT_EQ(img.GetPixelColor(1, 0).rgbRed, 3);
    EXPECT_EQ(img.GetPixelColor(1, 0).rgbBlue, 1);
}

TEST(TgaReader, RefusesBrokenHeadersAndIndices) {
    const std::vector<uint8_t> good = {0, 1, 1, 0, 0, 2, 0,  24, 0,  0,  0,  0,
                                       1, 0, 1, 0, 8, 0, 10, 20, 30, 40, 50, 60,  // two map entries
                                       1};
    ASSERT_TRUE(sqtest::Decode(good, plat::CXIMAGE_FORMAT_TGA).IsValid());
    EXPECT_EQ(sqtest::Decode(good, plat::CXIMAGE_FORMAT_TGA).GetPixelColor(0, 0).rgbRed, 60);
    struct Broken {
        const char* what;
        size_t offset;
        uint8_t value;
    };
    const Broken cases[] = {
        {"index beyond the map", 24, 2}, {"unknown image type", 2, 4},
        {"colour map type 2", 1, 2},     {"mapped picture of 24 bits", 16, 24},
        {"map entries of 8 bits", 7, 8}, {"zero width", 12, 0},
        {"zero height", 14, 0},          {"empty map", 5, 0},
    };
    for (const Broken& b : cases) {
        std::vector<uint8_t> bytes = good;
        bytes[b.offset] = b.value;
        SCOPED_TRACE(b.what);
        sqtest::ExpectEmpty(sqtest::Decode(bytes, plat::CXIMAGE_FORMAT_TGA));
    }
}

TEST(TgaReader, HugeSizeWithFewBytesIsRefusedBeforeAllocating) {
    // 65535 x 65535 plain, and 4096 x 4096 run-length coded from 30 bytes.
    std::vector<uint8_t> plain = {0, 0,    2,    0,    0,    0,  0, 0, 0, 0, 0,
                                  0, 0xFF, 0xFF, 0xFF, 0xFF, 24, 0, 1, 2, 3};
    sqtest::ExpectEmpty(sqtest::Decode(plain, plat::CXIMAGE_FORMAT_TGA));
    std::vector<uint8_t> rle = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x10, 0x00, 0x10, 24, 0};
    for (int i = 0; i < 3; ++i) rle.insert(rle.end(), {0xFF, 1, 2, 3});
    sqtest::ExpectEmpty(sqtest::Decode(rle, plat::CXIMAGE_FORMAT_TGA));
}

}  // namespace
