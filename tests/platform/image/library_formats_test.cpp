// PNG, JPEG and TIFF pictures written here with libpng, libjpeg and libtiff, decoded by the
// kit: every colour type of PNG (with transparency chunks), grey and colour JPEG, TIFF with
// and without alpha; plus cut and damaged copies of each.
#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "tests/platform/image/image_fixtures.h"

namespace {

using sqtest::Picture;
using sqtest::Px;

// ---- PNG ---------------------------------------------------------------------------------

struct PngLayout {
    const char* name;
    int colorType;  // PNG_COLOR_TYPE_*
    int bitDepth;
    bool trns;  // a tRNS chunk (palette alpha, or one transparent colour)
    bool interlaced;
    bool alpha;  // the decoded image must carry alpha
};

// Lets GoogleTest show the layout by name in its messages.
void PrintTo(const PngLayout& s, std::ostream* os) {
    *os << s.name;
}

// libpng hands over its output piece by piece; the io pointer is the vector that WritePng
// registered, so the file grows in memory.
void WriteToVector(png_structp png, png_bytep data, png_size_t n) {
    auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    v->insert(v->end(), data, data + n);
}
// Nothing is buffered, so there is nothing to flush. The function must still be given, since with
// a null one libpng falls back to its own flush, which treats the io pointer as a FILE.
void FlushNothing(png_structp) {}

// The picture as its PNG colour type stores it, and the picture the kit must give back.
std::vector<uint8_t> WritePng(const Picture& p, const PngLayout& s, Picture& expected) {
    // The expected picture differs from the input only when a transparent colour is used, further
    // down.
    expected = p;
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here. The empty result lets the decoding test stop at
    // its own assertion.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the fixture";
        return {};
    }
    png_set_write_fn(png, &out, WriteToVector, FlushNothing);
    png_set_IHDR(png, info, p.width, p.height, s.bitDepth, s.colorType,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;
    std::vector<uint8_t> index(p.px.size());
    if (s.colorType == PNG_COLOR_TYPE_PALETTE) {
        for (size_t i = 0; i < p.px.size(); ++i) {
            const Px& c = p.px[i];
            size_t k = 0;
            // Alpha is part of the match, so one colour with two alphas gets two entries. The
            // pictures here have at most 13 x 7 = 91 pixels, well inside the 256 entries that a
            // palette and a one-byte index allow.
            while (k < palette.size() && !(palette[k].red == c.r && palette[k].green == c.g &&
                                           palette[k].blue == c.b && paletteAlpha[k] == c.a))
                ++k;
            if (k == palette.size()) {
                palette.push_back({c.r, c.g, c.b});
                paletteAlpha.push_back(c.a);
            }
            index[i] = static_cast<uint8_t>(k);
        }
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        // One alpha byte for each palette entry, in the same order. Without this chunk the
        // entries' alphas are lost, and the decoded image is expected to be opaque.
        if (s.trns)
            png_set_tRNS(png, info, paletteAlpha.data(), static_cast<int>(paletteAlpha.size()),
                         nullptr);
    }
    // One colour of an RGB or grey picture made transparent by tRNS: the first pixel's.
    png_color_16 key{};
    if (s.trns && s.colorType != PNG_COLOR_TYPE_PALETTE) {
        const Px& c = p.px[0];
        // 257 repeats an 8-bit value in both bytes of a 16-bit sample (0x42 becomes 0x4242), the
        // same widening that the pixel loop below applies, so the key would still match its
        // pixels.
        const int scale = s.bitDepth == 16 ? 257 : 1;
        key.red = static_cast<png_uint_16>(c.r * scale);
        key.green = static_cast<png_uint_16>(c.g * scale);
        key.blue = static_cast<png_uint_16>(c.b * scale);
        key.gray = static_cast<png_uint_16>(c.r * scale);
        png_set_tRNS(png, info, nullptr, 0, &key);
        // The key applies to every pixel of that colour, not just the first. Grey files store only
        // the red value, so it alone decides the match there.
        for (Px& e : expected.px)
            e.a = (e.r == c.r && (s.colorType == PNG_COLOR_TYPE_GRAY || (e.g == c.g && e.b == c.b)))
                      ? 0
                      : 255;
    }
    png_write_info(png, info);
    // libpng picks the pixels of each Adam7 pass itself, so png_write_image still takes the
    // complete rows.
    if (s.interlaced) png_set_interlace_handling(png);
    const int channels = s.colorType == PNG_COLOR_TYPE_PALETTE      ? 1
                         : s.colorType == PNG_COLOR_TYPE_GRAY       ? 1
                         : s.colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                         : s.colorType == PNG_COLOR_TYPE_RGB        ? 3
                                                                    : 4;
    const int bytes = s.bitDepth == 16 ? 2 : 1;
    std::vector<uint8_t> image(p.px.size() * channels * bytes);
    for (size_t i = 0; i < p.px.size(); ++i) {
        const Px& c = p.px[i];
        uint8_t vals[4] = {c.r, c.g, c.b, c.a};
        // The first sample becomes the palette index. For grey it stays the red value, which
        // stands for all three channels.
        if (s.colorType == PNG_COLOR_TYPE_PALETTE) vals[0] = index[i];
        // In grey with alpha the second sample is alpha, so it replaces green.
        if (s.colorType == PNG_COLOR_TYPE_GRAY_ALPHA) vals[1] = c.a;
        for (int ch = 0; ch < channels; ++ch) {
            for (int b = 0; b < bytes; ++b)
                image[(i * channels + ch) * bytes + b] = vals[ch];  // 16-bit: v * 257, big end
        }
    }
    // These pointers refer into the image buffer, which must stay alive and keep its size until
    // the picture has been written.
    std::vector<png_bytep> rows(p.height);
    for (int y = 0; y < p.height; ++y)
        rows[y] = image.data() + static_cast<size_t>(y) * p.width * channels * bytes;
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// palette and palette_trns store the same kind of picture; only the tRNS chunk decides whether
// alpha must come back. The two key layouts get alpha although their colour type has none.
const PngLayout kPngLayouts[] = {
    {"rgb", PNG_COLOR_TYPE_RGB, 8, false, false, false},
    {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, true},
    {"rgba_interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, true, true},
    {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false, true},
    {"rgb16", PNG_COLOR_TYPE_RGB, 16, false, false, false},
    {"grey", PNG_COLOR_TYPE_GRAY, 8, false, false, false},
    {"grey_alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false, true},
    {"palette", PNG_COLOR_TYPE_PALETTE, 8, false, false, false},
    {"palette_trns", PNG_COLOR_TYPE_PALETTE, 8, true, false, true},
    {"rgb_trns_key", PNG_COLOR_TYPE_RGB, 8, true, false, true},
    {"grey_trns_key", PNG_COLOR_TYPE_GRAY, 8, true, false, true},
};

class PngColorTypes : public ::testing::TestWithParam<PngLayout> {};

TEST_P(PngColorTypes, DecodesToRgbaWithAlphaOnlyWhereStored) {
    const PngLayout& s = GetParam();
    const bool grey =
        s.colorType == PNG_COLOR_TYPE_GRAY || s.colorType == PNG_COLOR_TYPE_GRAY_ALPHA;
    // Palette pictures are given varied alpha even when no tRNS chunk is written, so the plain
    // palette case shows that it does not leak through. The key layouts start opaque, and their
    // alpha comes from the key alone.
    const bool storedAlpha =
        (s.colorType & PNG_COLOR_MASK_ALPHA) || s.colorType == PNG_COLOR_TYPE_PALETTE;
    const Picture p = sqtest::MakePicture(13, 7, storedAlpha, grey);
    Picture expected;
    const auto bytes = WritePng(p, s, expected);
    ASSERT_FALSE(bytes.empty());
    sqtest::ExpectMatches(sqtest::Decode(bytes, plat::CXIMAGE_FORMAT_PNG), expected, s.alpha);
}

TEST_P(PngColorTypes, TruncatedCopiesGiveEmptyImages) {
    const PngLayout& s = GetParam();
    Picture expected;
    // A tiny picture keeps the file short: above 600 bytes ExpectTruncationsEmpty starts to skip
    // lengths.
    sqtest::ExpectTruncationsEmpty(WritePng(sqtest::MakePicture(4, 3, true), s, expected));
}

INSTANTIATE_TEST_SUITE_P(Png, PngColorTypes, ::testing::ValuesIn(kPngLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PngReader, DamagedImageDataGivesAnEmptyImage) {
    Picture expected;
    const PngLayout s{"rgb", PNG_COLOR_TYPE_RGB, 8, false, false, false};
    auto bytes = WritePng(sqtest::MakePicture(16, 16, false), s, expected);
    ASSERT_GT(bytes.size(), 80u);
    // Inside the IDAT chunk: its CRC no longer matches.
    bytes[bytes.size() - 20] ^= 0x55;
    sqtest::ExpectEmpty(sqtest::Decode(bytes, plat::CXIMAGE_FORMAT_PNG));
}

// ---- JPEG --------------------------------------------------------------------------------

// A solid-colour JPEG (lossy coding keeps a flat colour within a step or two).
std::vector<uint8_t> WriteJpeg(int w, int h, bool grey, Px colour) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    // The error handler must be in place before jpeg_create_compress, which may already report
    // through it.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    // Starting from a null buffer makes libjpeg allocate one and enlarge it as needed. It then
    // belongs to this function, which frees it at the end.
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    jpeg_mem_dest(&cinfo, &mem, &memSize);
    cinfo.image_width = w;
    cinfo.image_height = h;
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults are derived from the input colour space, so that must be set first; the quality
    // comes afterwards because the defaults would overwrite it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // The row is sized for three channels in both modes. For grey, libjpeg reads just the first w
    // bytes as samples, so the line is flat only if red, green and blue are equal, as in the grey
    // test case.
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
    for (int x = 0; x < w; ++x) {
        row[x * 3] = colour.r;
        row[x * 3 + 1] = colour.g;
        row[x * 3 + 2] = colour.b;
    }
    // jpeg_write_scanlines advances next_scanline, which ends the loop. The same row is sent each
    // time.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, r, 1);
    }
    // Finishing writes the remaining data and updates mem and memSize, so the copy below must come
    // after it.
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> out(mem, mem + memSize);
    jpeg_destroy_compress(&cinfo);
    // jpeg_destroy_compress does not release the output buffer.
    std::free(mem);
    return out;
}

TEST(JpegReader, ColourAndGreyDecodeOpaqueAtTheirColour) {
    struct Case {
        bool grey;
        Px colour;
    };
    const Case cases[] = {{false, {200, 40, 90, 255}}, {true, {120, 120, 120, 255}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grey ? "grey" : "colour");
        const auto bytes = WriteJpeg(19, 11, c.grey, c.colour);
        const plat::Image img = sqtest::Decode(bytes, plat::CXIMAGE_FORMAT_JPG);
        ASSERT_TRUE(img.IsValid());
        EXPECT_EQ(img.GetWidth(), 19);
        EXPECT_EQ(img.GetHeight(), 11);
        EXPECT_EQ(img.GetColorType(), 2);
        EXPECT_EQ(img.GetBpp(), 24);
        // Two opposite corners and the centre. 19 x 11 is not a multiple of the 8 x 8 block, so
        // the far corner lies in a block that is only partly picture.
        for (auto xy : {std::pair{0, 0}, std::pair{18, 10}, std::pair{9, 5}}) {
            const plat::RGBQUAD q = img.GetPixelColor(xy.first, xy.second);
            EXPECT_NEAR(q.rgbRed, c.colour.r, 3);
            EXPECT_NEAR(q.rgbGreen, c.colour.g, 3);
            EXPECT_NEAR(q.rgbBlue, c.colour.b, 3);
            EXPECT_EQ(q.rgbReserved, 255);
        }
    }
}

TEST(JpegReader, TruncatedCopiesGiveEmptyImages) {
    // libjpeg by itself only warns when data ends early and fills in the rest, so the reader has
    // to turn that into a failure for this test to hold.
    sqtest::ExpectTruncationsEmpty(WriteJpeg(16, 16, false, {10, 200, 30, 255}));
}

// ---- TIFF --------------------------------------------------------------------------------

std::vector<uint8_t> WriteTiff(const Picture& p, bool alpha) {
    // mkstemp replaces the X characters in place, so the name must be a writable array.
    char name[] = "/tmp/sq_tiff_XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return {};
    // TIFFOpen opens the file again by name, so the descriptor is not needed.
    close(fd);
    TIFF* tif = TIFFOpen(name, "w");
    if (!tif) return {};
    const int channels = alpha ? 4 : 3;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, p.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, p.height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, channels);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    // Samples are interleaved pixel by pixel, which matches how the row buffer is filled below.
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    // Two rows a strip splits even these small pictures into several strips, so 6 rows make 3.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2);
    if (alpha) {
        // Declares the fourth sample as alpha that has not been multiplied into the colours, which
        // is how Px holds it.
        uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    std::vector<uint8_t> row(static_cast<size_t>(p.width) * channels);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const Px& c = p.At(x, y);
            const uint8_t v[4] = {c.r, c.g, c.b, c.a};
            for (int ch = 0; ch < channels; ++ch) row[x * channels + ch] = v[ch];
        }
        TIFFWriteScanline(tif, row.data(), y, 0);
    }
    // Closing writes out the remaining data and the tag directory, so the file is complete only
    // after this and must not be read back earlier.
    TIFFClose(tif);
    std::vector<uint8_t> out;
    if (FILE* f = std::fopen(name, "rb")) {
        // An int keeps EOF apart from a data byte of 0xFF.
        int ch;
        while ((ch = std::fgetc(f)) != EOF) out.push_back(static_cast<uint8_t>(ch));
        std::fclose(f);
    }
    std::remove(name);
    return out;
}

TEST(TiffReader, RgbDecodesTopRowFirst) {
    const Picture p = sqtest::MakePicture(11, 6, false);
    const auto bytes = WriteTiff(p, false);
    ASSERT_FALSE(bytes.empty());
    sqtest::ExpectMatches(sqtest::Decode(bytes, plat::CXIMAGE_FORMAT_TIF), p, false);
}

TEST(TiffReader, RgbaComesBackWithStraightAlpha) {
    // libtiff multiplies colours by alpha on the way out; the kit must undo it, so a
    // half-transparent pixel keeps (within rounding) its stored colour, not half of it.
    const Picture p = sqtest::MakePicture(11, 6, true);
    const auto bytes = WriteTiff(p, true);
    ASSERT_FALSE(bytes.empty());
    const plat::Image img = sqtest::Decode(bytes, plat::CXIMAGE_FORMAT_TIF);
    ASSERT_TRUE(img.IsValid());
    EXPECT_EQ(img.GetColorType(), 4);
    EXPECT_EQ(img.GetBpp(), 32);
    int checked = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const Px& want = p.At(x, y);
            const plat::RGBQUAD q = img.GetPixelColor(x, p.height - 1 - y);
            // Alpha must come back exactly; only the colours lose precision through the
            // multiplication.
            ASSERT_EQ(q.rgbReserved, want.a) << x << "," << y;
            // At alpha 0x33, a fifth of full, one step of the multiplied colour is worth five
            // after dividing, more than the tolerance of 2. At 0x80 it is worth about two, so
            // rounding stays within it.
            if (want.a < 0x80) continue;  // too few steps left to carry the colour back
            EXPECT_NEAR(q.rgbRed, want.r, 2) << x << "," << y;
            EXPECT_NEAR(q.rgbGreen, want.g, 2) << x << "," << y;
            EXPECT_NEAR(q.rgbBlue, want.b, 2) << x << "," << y;
            ++checked;
        }
    }
    // Guards against the skip above leaving almost nothing compared out of the 66 pixels.
    EXPECT_GT(checked, 20);
}

TEST(TiffReader, TruncatedCopiesGiveEmptyImages) {
    sqtest::ExpectTruncationsEmpty(WriteTiff(sqtest::MakePicture(9, 9, true), true));
}

}  // namespace
