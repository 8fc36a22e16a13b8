// The BMP and PCX readers on pictures written here: every depth, palettes, run-length coding,
// bit-field masks, top-down rows and planar PCX lines; plus cut and damaged copies.
#include <gtest/gtest.h>

#include "tests/platform/image/image_fixtures.h"

namespace {

using sqtest::Picture;
using sqtest::PutLe16;
using sqtest::PutLe32;
using sqtest::Px;

// A picture drawn from a palette of n colours (for indexed formats).
Picture PalettePicture(int w, int h, int n, std::vector<Px>& palette) {
    // The palette is refilled in the same order on each call, so a writer given it straight
    // afterwards can recover each pixel's index with IndexOf.
    palette.clear();
    // Red steps by 37, which is odd, so it takes 256 different values before it repeats modulo
    // 256. With n at most 256 no two entries are equal, and a colour leads back to exactly one
    // index.
    for (int i = 0; i < n; ++i)
        palette.push_back({uint8_t(i * 37 + 5), uint8_t(255 - i * 16), uint8_t(i * 91), 255});
    Picture p;
    p.width = w;
    p.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Runs of one colour at the start of each row, then a changing pattern.
            const int k = x < w / 3 ? y : x * 5 + y * 3;
            // k is never negative, so k % n is a valid index. With w = 23 and n = 40, columns 0 to
            // 6 of row 2 all get entry 2, while column 7 gets (35 + 6) % 40 = 1.
            p.px.push_back(palette[static_cast<size_t>(k % n)]);
        }
    return p;
}

// Linear search for the first equal entry, alpha included.
int IndexOf(const std::vector<Px>& palette, const Px& c) {
    for (size_t i = 0; i < palette.size(); ++i)
        if (palette[i] == c) return static_cast<int>(i);
    // Colours that are not in the palette give 0. WriteBmp relies on this for the deeper formats:
    // it looks up every pixel even when the palette is empty, and then leaves the result unused.
    return 0;
}

// ---- BMP ---------------------------------------------------------------------------------

enum class BmpKind { Rgb, Rle8, Rle4, Fields565, Fields32Alpha, Core24 };

// One way of storing the same kind of picture. WriteBmp turns it into bytes, BmpPicture picks
// pixels that it can hold exactly, and the alpha flag also tells ExpectMatches which depth and
// colour type to demand.
struct BmpLayout {
    const char* name;
    int bits;
    BmpKind kind;
    bool topDown;
    bool alpha;  // the decoded image must carry alpha
};

// GoogleTest finds this overload by argument-dependent lookup and prints the layout's name in
// failure messages instead of its raw bytes.
void PrintTo(const BmpLayout& s, std::ostream* os) {
    *os << s.name;
}

// Encodes one row without its end-of-line code, which WriteBmp adds. Indexes 5 5 5 1 2 3 become 3
// 5 (a run), then 0 3 1 2 3 0 (three literals and a pad byte), so both packet kinds can occur in
// one row.
std::vector<uint8_t> EncodeRle8Row(const std::vector<int>& idx) {
    std::vector<uint8_t> out;
    size_t i = 0;
    while (i < idx.size()) {
        // A run's length is stored in one byte, hence the cap of 255. A longer stretch simply
        // continues in the next packet.
        size_t run = 1;
        while (i + run < idx.size() && run < 255 && idx[i + run] == idx[i]) ++run;
        if (run >= 2) {
            out.push_back(uint8_t(run));
            out.push_back(uint8_t(idx[i]));
            i += run;
            continue;
        }
        // The literal stretch grows until the next two pixels are equal, which leaves that pair to
        // start a run packet on the next pass.
        size_t lit = 1;
        while (i + lit < idx.size() && lit < 255 &&
               !(i + lit + 1 < idx.size() && idx[i + lit] == idx[i + lit + 1]))
            ++lit;
        // After a zero byte, the values 0, 1 and 2 mean end of line, end of bitmap and delta, so
        // an absolute packet cannot hold fewer than three pixels. Shorter stretches go out as runs
        // of length one.
        if (lit < 3) {
            for (size_t k = 0; k < lit; ++k) out.insert(out.end(), {1, uint8_t(idx[i + k])});
        } else {
            out.insert(out.end(), {0, uint8_t(lit)});
            for (size_t k = 0; k < lit; ++k) out.push_back(uint8_t(idx[i + k]));
            // Absolute packets are padded to an even number of bytes. The pad is not part of the
            // count, so a reader that does not skip it would take it for the start of the next
            // packet.
            if (lit & 1) out.push_back(0);
        }
        i += lit;
    }
    return out;
}

// RLE4: the whole row in absolute mode when it is long enough, else two-colour runs.
std::vector<uint8_t> EncodeRle4Row(const std::vector<int>& idx) {
    std::vector<uint8_t> out;
    // The pixel count must fit in one byte, so this branch holds for rows of 3 to 255 pixels. The
    // 23-pixel rows used here take it.
    if (idx.size() >= 3) {
        out.insert(out.end(), {0, uint8_t(idx.size())});
        std::vector<uint8_t> packed((idx.size() + 1) / 2, 0);
        // The even pixel goes in the high nibble and the odd one in the low nibble, so indexes 3,
        // 7 pack to 0x37.
        for (size_t i = 0; i < idx.size(); ++i)
            packed[i / 2] |= uint8_t(idx[i] << ((i & 1) ? 0 : 4));
        out.insert(out.end(), packed.begin(), packed.end());
        // Padding depends on the packed byte count, not on the pixel count: 5 pixels take 3 bytes
        // and need a pad, 23 pixels take 12 and need none.
        if (packed.size() & 1) out.push_back(0);
        return out;
    }
    // An RLE4 run alternates between its two nibbles, so a count of 2 with 0x37 draws pixel 3 and
    // then 7. A lone last pixel has count 1 and its low nibble is not drawn.
    for (size_t i = 0; i < idx.size(); i += 2) {
        const size_t n = idx.size() - i >= 2 ? 2 : 1;
        const int b = n == 2 ? idx[i + 1] : 0;
        out.insert(out.end(), {uint8_t(n), uint8_t((idx[i] << 4) | b)});
    }
    return out;
}

// Builds the pixel data first, because the headers written after it must state its size. The
// picture has its top row first; the palette must hold every colour in it when the depth is 8 bits
// or less.
std::vector<uint8_t> WriteBmp(const Picture& p, const BmpLayout& s,
                              const std::vector<Px>& palette) {
    const bool core = s.kind == BmpKind::Core24;
    const bool fields = s.kind == BmpKind::Fields565 || s.kind == BmpKind::Fields32Alpha;
    // The header size is also what tells a reader which header it has: 12 for the core header, 40
    // for the info header, 108 for version 4.
    const uint32_t headerBytes = core ? 12 : (s.kind == BmpKind::Fields32Alpha ? 108 : 40);
    const size_t paletteBytes = s.bits <= 8 ? palette.size() * 4 : 0;
    // With a 40-byte header the three masks follow it as separate words, whereas the 108-byte
    // header has room for them inside. Only the first case moves the palette and pixels along.
    const size_t maskBytes = s.kind == BmpKind::Fields565 ? 12 : 0;
    // For example, fields_565 starts its pixels at 14 + 40 + 12 = 66, and rle4 with 16 colours at
    // 14 + 40 + 64 = 118.
    const uint32_t pixelStart = uint32_t(14 + headerBytes + maskBytes + paletteBytes);

    // Rows in file order: bottom row first unless top-down.
    std::vector<uint8_t> pixels;
    // Uncompressed rows are padded to a multiple of four bytes. At 24 bits, 23 pixels need 69
    // bytes, and (552 + 31) / 32 * 4 gives 72.
    const size_t stride = ((size_t(p.width) * s.bits + 31) / 32) * 4;
    for (int r = 0; r < p.height; ++r) {
        const int y = s.topDown ? r : p.height - 1 - r;
        std::vector<int> idx;
        for (int x = 0; x < p.width; ++x) idx.push_back(IndexOf(palette, p.At(x, y)));
        if (s.kind == BmpKind::Rle8 || s.kind == BmpKind::Rle4) {
            const auto enc = s.kind == BmpKind::Rle8 ? EncodeRle8Row(idx) : EncodeRle4Row(idx);
            pixels.insert(pixels.end(), enc.begin(), enc.end());
            // End-of-line code. Compressed rows vary in length and have no stride padding, so this
            // marks where each one stops.
            pixels.insert(pixels.end(), {0, 0});
            continue;
        }
        std::vector<uint8_t> row(stride, 0);
        for (int x = 0; x < p.width; ++x) {
            const Px& c = p.At(x, y);
            switch (s.bits) {
                case 1:
                case 4:
                case 8: {
                    const int perByte = 8 / s.bits;
                    // The leftmost pixel takes the highest bits of the byte. At 4 bits the shifts
                    // are 4 then 0; at 1 bit they go from 7 down to 0.
                    row[x / perByte] |= uint8_t(idx[x] << (8 - s.bits * (x % perByte + 1)));
                    break;
                }
                case 16: {
                    // 5-6-5 uses all sixteen bits and needs its masks in the file. The plain
                    // layout is 5-5-5 with the top bit clear, which is the meaning of 16 bits
                    // without masks.
                    const unsigned v = s.kind == BmpKind::Fields565
                                           ? ((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3)
                                           : ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3);
                    row[x * 2] = uint8_t(v);
                    row[x * 2 + 1] = uint8_t(v >> 8);
                    break;
                }
                case 24:
                    row[x * 3] = c.b;
                    row[x * 3 + 1] = c.g;
                    row[x * 3 + 2] = c.r;
                    break;
                case 32:
                    if (s.kind == BmpKind::Fields32Alpha) {
                        // Masks: red in the low byte, alpha in the top one.
                        row[x * 4] = c.r;
                        row[x * 4 + 1] = c.g;
                        row[x * 4 + 2] = c.b;
                        row[x * 4 + 3] = c.a;
                    } else {
                        row[x * 4] = c.b;
                        row[x * 4 + 1] = c.g;
                        row[x * 4 + 2] = c.r;
                        // The two plain 32-bit layouts have identical headers and differ only
                        // here. With zero in every fourth byte the test expects an opaque 24-bit
                        // image, so a reader has to look at the data before it decides that there
                        // is alpha.
                        row[x * 4 + 3] = s.alpha ? c.a : 0;
                    }
                    break;
            }
        }
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    // End-of-bitmap code, needed once after the last row. The truncation test also expects a copy
    // that lacks its final byte to be refused.
    if (s.kind == BmpKind::Rle8 || s.kind == BmpKind::Rle4) pixels.insert(pixels.end(), {0, 1});

    std::vector<uint8_t> out = {'B', 'M'};
    PutLe32(out, uint32_t(pixelStart + pixels.size()));
    PutLe32(out, 0);
    PutLe32(out, pixelStart);
    PutLe32(out, headerBytes);
    if (core) {
        // The core header stores 16-bit sizes and has no compression field or signed height, so
        // the Core24 layout must be bottom-up.
        PutLe16(out, p.width);
        PutLe16(out, p.height);
        PutLe16(out, 1);
        PutLe16(out, s.bits);
    } else {
        PutLe32(out, uint32_t(p.width));
        // A negative height marks top-down rows. For 7 rows the field holds 0xFFFFFFF9, the two's
        // complement of 7.
        PutLe32(out, uint32_t(s.topDown ? -p.height : p.height));
        PutLe16(out, 1);
        PutLe16(out, s.bits);
        const uint32_t compression = s.kind == BmpKind::Rle8   ? 1
                                     : s.kind == BmpKind::Rle4 ? 2
                                     : fields                  ? 3
                                                               : 0;
        PutLe32(out, compression);
        PutLe32(out, uint32_t(pixels.size()));
        PutLe32(out, 2835);
        PutLe32(out, 2835);
        // The palette may be shorter than the depth allows: the 8-bit layouts store 40 entries. A
        // zero here would stand for the full 256, and the reader would look for the pixels'
        // colours in the wrong place.
        PutLe32(out, uint32_t(s.bits <= 8 ? palette.size() : 0));
        PutLe32(out, 0);
        if (headerBytes == 108) {
            // The order is red, green, blue, alpha and must agree with the byte order used for
            // Fields32Alpha rows above.
            for (uint32_t m : {0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0xFF000000u}) PutLe32(out, m);
            // The header has 40 bytes of common fields and 16 of masks by now, so 52 zero bytes
            // bring it to 108.
            out.resize(out.size() + 108 - 56, 0);
        }
    }
    if (maskBytes) {
        for (uint32_t m : {0xF800u, 0x07E0u, 0x001Fu}) PutLe32(out, m);
    }
    // Palette entries are stored blue, green, red and one unused byte, which is why paletteBytes
    // counts four for each.
    for (size_t i = 0; s.bits <= 8 && i < palette.size(); ++i)
        out.insert(out.end(), {palette[i].b, palette[i].g, palette[i].r, 0});
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// The names become the suffixes of the generated tests, so they must be unique and use only
// letters, digits and underscores.
const BmpLayout kBmpLayouts[] = {
    {"bits1", 1, BmpKind::Rgb, false, false},
    {"bits4", 4, BmpKind::Rgb, false, false},
    {"bits8", 8, BmpKind::Rgb, false, false},
    {"bits8_top_down", 8, BmpKind::Rgb, true, false},
    {"bits16_555", 16, BmpKind::Rgb, false, false},
    {"bits24", 24, BmpKind::Rgb, false, false},
    {"bits24_top_down", 24, BmpKind::Rgb, true, false},
    {"bits32_no_alpha", 32, BmpKind::Rgb, false, false},
    {"bits32_alpha", 32, BmpKind::Rgb, false, true},
    {"rle8", 8, BmpKind::Rle8, false, false},
    {"rle4", 4, BmpKind::Rle4, false, false},
    {"fields_565", 16, BmpKind::Fields565, false, false},
    {"fields_32_alpha_v4_header", 32, BmpKind::Fields32Alpha, true, true},
    {"core_header_24", 24, BmpKind::Core24, false, false},
};

Picture BmpPicture(const BmpLayout& s, std::vector<Px>& palette) {
    // The odd width of 23 leaves a part-filled last byte at 1 and 4 bits and forces row padding at
    // 8 and 24, so a wrong stride shows as shifted rows.
    if (s.bits <= 8)
        return PalettePicture(23, 7, s.bits == 1 ? 2 : (s.bits == 4 ? 16 : 40), palette);
    Picture p = sqtest::MakePicture(23, 7, s.alpha);
    if (s.bits == 16) {
        // Only the ends of each channel survive every 16-bit packing exactly.
        for (Px& c : p.px) {
            // 0x42 becomes 0 and 0x84 becomes 255. The six green bits are the obstacle: 0x42 is
            // stored as 16, and repeating its top bits to fill eight gives 0x41.
            c.r = c.r >= 0x80 ? 255 : 0;
            c.g = c.g >= 0x80 ? 255 : 0;
            c.b = c.b >= 0x80 ? 255 : 0;
        }
    }
    return p;
}

class BmpLayouts : public ::testing::TestWithParam<BmpLayout> {};

TEST_P(BmpLayouts, DecodesEveryPixelInPlace) {
    const BmpLayout& s = GetParam();
    std::vector<Px> palette;
    const Picture p = BmpPicture(s, palette);
    // Row order is checked through the pixels: the same picture must come back whether the file is
    // bottom-up or top-down.
    sqtest::ExpectMatches(sqtest::Decode(WriteBmp(p, s, palette), plat::CXIMAGE_FORMAT_BMP), p,
                          s.alpha);
}

TEST_P(BmpLayouts, TruncatedCopiesGiveEmptyImages) {
    const BmpLayout& s = GetParam();
    std::vector<Px> palette;
    // The palette is passed by reference, and BmpPicture fills it before the body of WriteBmp
    // runs, so the writer sees the finished palette.
    sqtest::ExpectTruncationsEmpty(WriteBmp(BmpPicture(s, palette), s, palette));
}

INSTANTIATE_TEST_SUITE_P(Bmp, BmpLayouts, ::testing::ValuesIn(kBmpLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BmpReader, Rle8DeltaSkipsPixelsAndRunsStopAtTheRowEnd) {
    // 4 x 2, RLE8, palette {black, white, red}. Bottom row: a run of 9 white (cut at 4). Then
    // a delta of (2, 0) on the top row and one red pixel at x = 2.
    std::vector<uint8_t> b = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0};
    // The pixel data starts at 66, after the two headers and three palette entries. The file size
    // field above stays 0, and the picture must decode all the same.
    PutLe32(b, 14 + 40 + 12);
    PutLe32(b, 40);
    PutLe32(b, 4);
    PutLe32(b, 2);
    PutLe16(b, 1);
    PutLe16(b, 8);
    PutLe32(b, 1);
    for (int i = 0; i < 3; ++i) PutLe32(b, 0);
    PutLe32(b, 3);
    PutLe32(b, 0);
    b.insert(b.end(), {0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0});
    // In order: 9 pixels of index 1, end of line, delta 2 right and 0 up, 1 pixel of index 2, end
    // of bitmap.
    b.insert(b.end(), {9, 1, 0, 0, 0, 2, 2, 0, 1, 2, 0, 1});
    const plat::Image img = sqtest::Decode(b, plat::CXIMAGE_FORMAT_BMP);
    ASSERT_TRUE(img.IsValid());
    // GetPixelColor counts rows from the bottom, so y = 0 is the first row in the file.
    for (int x = 0; x < 4; ++x) EXPECT_EQ(img.GetPixelColor(x, 0).rgbGreen, 255) << x;
    // Pixels that were skipped read as palette entry 0, black. This also shows that the overlong
    // white run did not spill into the next row.
    EXPECT_EQ(img.GetPixelColor(0, 1).rgbRed, 0);
    EXPECT_EQ(img.GetPixelColor(1, 1).rgbRed, 0);
    EXPECT_EQ(img.GetPixelColor(2, 1).rgbRed, 255);
    EXPECT_EQ(img.GetPixelColor(2, 1).rgbGreen, 0);
    EXPECT_EQ(img.GetPixelColor(3, 1).rgbRed, 0);
}

TEST(BmpReader, RefusesBadHeaders) {
    std::vector<Px> palette;
    const BmpLayout s{"bits24", 24, BmpKind::Rgb, false, false};
    const auto good = WriteBmp(sqtest::MakePicture(3, 3, false), s, palette);
    // The untouched file must decode, otherwise the refusals below would prove nothing about the
    // patched field.
    ASSERT_TRUE(sqtest::Decode(good, plat::CXIMAGE_FORMAT_BMP).IsValid());
    struct Broken {
        const char* what;
        size_t offset;
        std::vector<uint8_t> bytes;
    };
    // Offsets count from the start of the file and values are little-endian: A0 86 01 00 is
    // 0x186A0 = 100000, and FD FF FF FF is -3. The height of minus 2^31 matters because negating
    // it does not fit in 32 bits.
    const Broken cases[] = {
        {"pixel data offset past the end", 10, {0xFF, 0xFF, 0, 0}},
        {"header larger than the file", 14, {0xFF, 0xFF, 0, 0}},
        {"width of 100000", 18, {0xA0, 0x86, 0x01, 0}},
        {"negative width", 18, {0xFD, 0xFF, 0xFF, 0xFF}},
        {"height of minus 2^31", 22, {0, 0, 0, 0x80}},
        {"zero width", 18, {0, 0, 0, 0}},
        {"7 bits a pixel", 28, {7, 0}},
        {"JPEG compression", 30, {4, 0, 0, 0}},
        {"run-length coding on 24 bits", 30, {1, 0, 0, 0}},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.what);
        auto bytes = good;
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + c.offset);
        sqtest::ExpectEmpty(sqtest::Decode(bytes, plat::CXIMAGE_FORMAT_BMP));
    }
}

// ---- PCX ---------------------------------------------------------------------------------

struct PcxLayout {
    const char* name;
    int bits;
    int planes;
    bool rle;
};

void PrintTo(const PcxLayout& s, std::ostream* os) {
    *os << s.name;
}

// Appends one line of one plane. Runs end with the line because each call sees only that line.
void EncodePcxLine(const std::vector<uint8_t>& line, bool rle, std::vector<uint8_t>& out) {
    if (!rle) {
        out.insert(out.end(), line.begin(), line.end());
        return;
    }
    size_t i = 0;
    while (i < line.size()) {
        // A run byte keeps its count in the low six bits, so 63 is the longest run.
        size_t run = 1;
        while (i + run < line.size() && run < 63 && line[i + run] == line[i]) ++run;
        // A byte with its two top bits set reads as a run marker, so even a single 0xC7 is written
        // as C1 C7. A single 0x42 goes out bare, and three of them as C3 42.
        if (run > 1 || line[i] >= 0xC0) out.push_back(uint8_t(0xC0 | run));
        out.push_back(line[i]);
        i += run;
    }
}

std::vector<uint8_t> WritePcx(const Picture& p, const PcxLayout& s,
                              const std::vector<Px>& palette) {
    std::vector<uint8_t> out(128, 0);
    out[0] = 0x0A;
    out[1] = 5;
    out[2] = s.rle ? 1 : 0;
    out[3] = uint8_t(s.bits);
    // A window that does not start at 0: the size is max - min + 1.
    out[4] = 3;
    out[6] = 9;
    // Both window edges are inclusive: a width of 21 gives xmax 23 and a height of 6 gives ymax
    // 14. Only the low bytes are written, so the edges must stay below 256.
    out[8] = uint8_t(3 + p.width - 1);
    out[10] = uint8_t(9 + p.height - 1);
    // At 8 bits a 21-pixel line takes 22 bytes, and the reader must drop the last one instead of
    // drawing it.
    const size_t bpl = ((size_t(p.width) * s.bits + 15) / 16) * 2;  // even, as writers do
    out[65] = uint8_t(s.planes);
    out[66] = uint8_t(bpl);
    out[67] = uint8_t(bpl >> 8);
    // The 16-colour palette sits in the header from byte 16, three bytes an entry, so the caller
    // must supply at least 16 colours.
    if (s.planes == 4 && s.bits == 1)
        for (size_t i = 0; i < 16; ++i) {
            out[16 + i * 3] = palette[i].r;
            out[17 + i * 3] = palette[i].g;
            out[18 + i * 3] = palette[i].b;
        }
    for (int y = 0; y < p.height; ++y) {
        // Each picture row is stored as one whole line per plane, not as interleaved pixels.
        for (int plane = 0; plane < s.planes; ++plane) {
            std::vector<uint8_t> line(bpl, 0);
            for (int x = 0; x < p.width; ++x) {
                const Px& c = p.At(x, y);
                if (s.bits == 8 && s.planes == 1) {
                    line[x] = uint8_t(IndexOf(palette, c));
                } else if (s.bits == 8) {
                    const uint8_t v[4] = {c.r, c.g, c.b, c.a};
                    line[x] = v[plane];
                } else {
                    const int idx = IndexOf(palette, c);
                    // Each plane holds one bit of the index. Index 5 is binary 0101, so it sets
                    // its pixel's bit in planes 0 and 2; pixel 0 is bit 7 of the byte.
                    line[x / 8] |= uint8_t(((idx >> plane) & 1) << (7 - x % 8));
                }
            }
            EncodePcxLine(line, s.rle, out);
        }
    }
    // The 256-colour palette follows the pixels: the marker 0x0C and 768 bytes, so 769 in all.
    // Unused entries are filled with black to keep that length fixed.
    if (s.bits == 8 && s.planes == 1) {
        out.push_back(0x0C);
        for (size_t i = 0; i < 256; ++i) {
            const Px c = i < palette.size() ? palette[i] : Px{0, 0, 0, 255};
            out.insert(out.end(), {c.r, c.g, c.b});
        }
    }
    return out;
}

const PcxLayout kPcxLayouts[] = {
    {"palette8_rle", 8, 1, true}, {"palette8_plain", 8, 1, false}, {"rgb24_rle", 8, 3, true},
    {"rgba32_rle", 8, 4, true},   {"ega16_rle", 1, 4, true},
};

Picture PcxPicture(const PcxLayout& s, std::vector<Px>& palette) {
    if (s.planes == 1) return PalettePicture(21, 6, 200, palette);
    if (s.bits == 1) return PalettePicture(21, 6, 16, palette);
    // Bright values too, so run bytes and literal bytes at or above 0xC0 are both written.
    Picture p = sqtest::MakePicture(21, 6, s.planes == 4);
    // The width is a multiple of 3, so the same columns are hit in every row. 0xC7 is not one of
    // MakePicture's levels, so in the green line it stands alone and needs the one-byte run form.
    for (size_t i = 0; i < p.px.size(); i += 3) p.px[i].g = 0xC7;
    return p;
}

class PcxLayouts : public ::testing::TestWithParam<PcxLayout> {};

TEST_P(PcxLayouts, DecodesEveryPixelInPlace) {
    const PcxLayout& s = GetParam();
    std::vector<Px> palette;
    const Picture p = PcxPicture(s, palette);
    // ega16 also has four planes, but they carry index bits, so only the 8-bit layout yields
    // alpha.
    const bool alpha = s.planes == 4 && s.bits == 8;
    sqtest::ExpectMatches(sqtest::Decode(WritePcx(p, s, palette), plat::CXIMAGE_FORMAT_PCX), p,
                          alpha);
}

TEST_P(PcxLayouts, TruncatedCopiesGiveEmptyImages) {
    const PcxLayout& s = GetParam();
    std::vector<Px> palette;
    sqtest::ExpectTruncationsEmpty(WritePcx(PcxPicture(s, palette), s, palette));
}

INSTANTIATE_TEST_SUITE_P(Pcx, PcxLayouts, ::testing::ValuesIn(kPcxLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PcxReader, RunsPastThePictureAreCutAndBadHeadersRefused) {
    // 2 x 1, 24-bit planes, one run of 63 bytes covers all three lines and more.
    std::vector<uint8_t> b(128, 0);
    b[0] = 0x0A;
    b[1] = 5;
    b[2] = 1;
    b[3] = 8;
    // xmin, ymin and ymax stay 0, so the window is 2 wide and 1 high, with three planes of 2
    // bytes: 6 bytes in total.
    b[8] = 1;
    b[65] = 3;
    b[66] = 2;
    // 0xFF is 0xC0 | 63, a run far longer than the 6 bytes needed.
    b.insert(b.end(), {0xFF, 0x7A});
    const plat::Image img = sqtest::Decode(b, plat::CXIMAGE_FORMAT_PCX);
    ASSERT_TRUE(img.IsValid());
    EXPECT_EQ(img.GetWidth(), 2);
    // Blue is the third plane, so this value shows that one run carried on across the plane lines.
    EXPECT_EQ(img.GetPixelColor(1, 0).rgbBlue, 0x7A);

    struct Broken {
        const char* what;
        size_t offset;
        uint8_t value;
    };
    // Each case changes a single byte of the file that has just decoded. For instance, byte 4 is
    // xmin: set to 5, it passes the xmax of 1.
    const Broken cases[] = {
        {"line shorter than the picture", 66, 1},
        {"not a PCX", 0, 0x0B},
        {"encoding 2", 2, 2},
        {"xmax below xmin", 4, 5},
        {"two planes of 8 bits", 65, 2},
        {"version 1", 1, 1},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.what);
        auto bytes = b;
        bytes[c.offset] = c.value;
        sqtest::ExpectEmpty(sqtest::Decode(bytes, plat::CXIMAGE_FORMAT_PCX));
    }
}

}  // namespace
