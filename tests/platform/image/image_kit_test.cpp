// The image object as the engine uses it: opened from a file name and a format code, with
// the other readers tried when the code is wrong, and an empty image for every file that is
// missing, empty, garbage or too large.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/image/image_fixtures.h"
#include "tests/support/temp_folder.h"

namespace {

// A 3 x 2 true-colour TGA with alpha, bottom row first.
std::vector<uint8_t> SmallTga() {
    std::vector<uint8_t> b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 32, 8};
    for (int i = 0; i < 6; ++i) b.insert(b.end(), {uint8_t(i * 10), uint8_t(i * 20), 200, 128});
    return b;
}

// A 2 x 2 24-bit BMP.
std::vector<uint8_t> SmallBmp() {
    std::vector<uint8_t> b = {'B', 'M'};
    sqtest::PutLe32(b, 14 + 40 + 16);
    sqtest::PutLe32(b, 0);
    sqtest::PutLe32(b, 54);
    sqtest::PutLe32(b, 40);
    sqtest::PutLe32(b, 2);
    sqtest::PutLe32(b, 2);
    sqtest::PutLe16(b, 1);
    sqtest::PutLe16(b, 24);
    for (int i = 0; i < 6; ++i) sqtest::PutLe32(b, 0);
    b.insert(b.end(), {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0});
    return b;
}

TEST(ImageKit, OpensAFileByPathThroughTheFileBoundary) {
    const sqtest::TempFolder dir("sq-image");
    ASSERT_FALSE(dir.Path().empty());
    std::filesystem::create_directories(dir.File("Images"));
    dir.Write("Images/Hero.TGA", SmallTga());
    // The engine lower-cases paths and builds them with backslashes.
    const std::string asEngineNamesIt = dir.Path() + "\\images\\hero.tga";
    const plat::Image img(asEngineNamesIt.c_str(), plat::CXIMAGE_FORMAT_TGA);
    ASSERT_TRUE(img.IsValid());
    EXPECT_EQ(img.GetWidth(), 3);
    EXPECT_EQ(img.GetHeight(), 2);
    EXPECT_EQ(img.GetColorType(), 4);
    EXPECT_EQ(img.GetPixelColor(1, 0).rgbGreen, 20);
    EXPECT_EQ(img.GetPixelColor(1, 0).rgbReserved, 128);
    EXPECT_EQ(img.GetPixelColor(2, 1).rgbBlue, 50);
}

TEST(ImageKit, MissingEmptyAndNullFilesGiveEmptyImages) {
    const sqtest::TempFolder dir("sq-image");
    const std::string empty = dir.Write("empty.png", {});
    const std::string missing = dir.File("missing.png");
    for (int f : sqtest::kAllFormats) {
        sqtest::ExpectEmpty(plat::Image(empty.c_str(), f));
        sqtest::ExpectEmpty(plat::Image(missing.c_str(), f));
        sqtest::ExpectEmpty(plat::Image(nullptr, f));
        sqtest::ExpectEmpty(plat::Image::FromMemory(nullptr, 10, f));
    }
    // A folder is not a picture.
    sqtest::ExpectEmpty(plat::Image(dir.Path().c_str(), plat::CXIMAGE_FORMAT_PNG));
    sqtest::ExpectEmpty(plat::Image());
    EXPECT_EQ(plat::Image().GetPixelColor(0, 0).rgbReserved, 0);
}

TEST(ImageKit, AFileInAnotherFormatThanItsCodeStillDecodes) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int width;
    };
    const Case cases[] = {{"tga", SmallTga(), 3}, {"bmp", SmallBmp(), 2}};
    for (const Case& c : cases) {
        for (int f : sqtest::kAllFormats) {
            SCOPED_TRACE(std::string(c.what) + " under code " + std::to_string(f));
            const plat::Image img = sqtest::Decode(c.bytes, f);
            ASSERT_TRUE(img.IsValid());
            EXPECT_EQ(img.GetWidth(), c.width);
            EXPECT_EQ(img.GetHeight(), 2);
        }
    }
    // An unknown code tries every reader.
    EXPECT_TRUE(sqtest::Decode(SmallBmp(), 99).IsValid());
}

TEST(ImageKit, GarbageGivesAnEmptyImageUnderEveryCode) {
    // Deterministic noise, alone and behind each format's signature.
    std::vector<uint8_t> noise(4096);
    uint32_t seed = 12345;
    for (uint8_t& b : noise) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    noise[1] = 0x77;  // not a TGA colour map type, so no reader can claim the bare noise
    const std::vector<std::vector<uint8_t>> signatures = {
        {},
        {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'},
        {0xFF, 0xD8, 0xFF, 0xE0},
        {'I', 'I', 42, 0},
        {'M', 'M', 0, 42},
        {'B', 'M'},
        {0x0A, 5, 1, 8},
    };
    for (const auto& sig : signatures) {
        std::vector<uint8_t> bytes = sig;
        bytes.insert(bytes.end(), noise.begin() + static_cast<long>(sig.size()), noise.end());
        for (size_t len : {sig.size() + 1, size_t{64}, size_t{200}, bytes.size()}) {
            for (int f : sqtest::kAllFormats) {
                SCOPED_TRACE("signature of " + std::to_string(sig.size()) + " bytes, length " +
                             std::to_string(len) + ", code " + std::to_string(f));
                sqtest::ExpectEmpty(plat::Image::FromMemory(bytes.data(), len, f));
            }
        }
    }
}

TEST(ImageKit, SizesBeyondTheLimitAreRefused) {
    // A plain TGA of 16385 x 1 with every byte present: within the pixel count, over the side.
    std::vector<uint8_t> wide = {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x40, 1, 0, 8, 0};
    wide.resize(wide.size() + 16385, 0x80);
    sqtest::ExpectEmpty(sqtest::Decode(wide, plat::CXIMAGE_FORMAT_TGA));
    // The same at the limit decodes.
    wide[12] = 0x00;
    wide.pop_back();
    const plat::Image ok = sqtest::Decode(wide, plat::CXIMAGE_FORMAT_TGA);
    EXPECT_EQ(ok.GetWidth(), plat::kImageMaxSide);
    EXPECT_EQ(ok.GetPixelColor(plat::kImageMaxSide - 1, 0).rgbGreen, 0x80);

    // A run-length BMP may cover any area with a few bytes (its end code alone): one of
    // 5000 x 5000 pixels is over the pixel count and refused; 2000 x 2000 decodes.
    for (int side : {5000, 2000}) {
        std::vector<uint8_t> b = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0};
        sqtest::PutLe32(b, 14 + 40 + 8);
        sqtest::PutLe32(b, 40);
        sqtest::PutLe32(b, static_cast<uint32_t>(side));
        sqtest::PutLe32(b, static_cast<uint32_t>(side));
        sqtest::PutLe16(b, 1);
        sqtest::PutLe16(b, 8);
        sqtest::PutLe32(b, 1);
        for (int i = 0; i < 3; ++i) sqtest::PutLe32(b, 0);
        sqtest::PutLe32(b, 2);
        sqtest::PutLe32(b, 0);
        b.insert(b.end(), {9, 8, 7, 0, 1, 2, 3, 0, 0, 1});
        const plat::Image img = sqtest::Decode(b, plat::CXIMAGE_FORMAT_BMP);
        EXPECT_EQ(img.GetWidth(), side == 2000 ? 2000 : 0);
        if (img.IsValid()) {
            EXPECT_EQ(img.GetPixelColor(1999, 1999).rgbRed, 7);
        }
    }
}

}  // namespace
