// The generator's own file writers: PNG keeps straight alpha exactly as drawn, TGA stores the
// bottom row first, files are written whole (no temporary left), and transparent texels take
// their neighbours' colour so filtering never pulls in black.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "tests/assetgen/picture_reader.h"
#include "tests/support/temp_folder.h"
#include "tools/assetgen/canvas.h"

namespace sqtest {
namespace {

// Writes tiny pictures into a temporary folder and compares what comes back, either through the
// test readers or byte by byte. Each fixture test gets its own fixture object, hence its own
// TempFolder, and the fatal check in SetUp keeps a body from running without a folder. The two
// Canvas tests work in memory and need no fixture.
class WriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp.Path().empty());
        dir = temp.Path();
    }
    const TempFolder temp{"sq-assetgen-writer"};
    std::string dir;
};

// The texels are chosen to expose damage. Colours under alpha 1 and alpha 0 would be lost if the
// writer premultiplied them, and since no two texels are equal, a swapped row or column shows.
assetgen::Picture Sample() {
    assetgen::Picture pic(3, 2);
    const uint8_t px[6][4] = {{255, 0, 0, 255}, {0, 255, 0, 128},   {0, 0, 255, 1},
                              {10, 20, 30, 0},  {200, 100, 50, 77}, {255, 255, 255, 255}};
    for (int i = 0; i < 6; ++i) std::memcpy(pic.At(i % 3, i / 3), px[i], 4);
    return pic;
}

TEST_F(WriterTest, PngRoundTripKeepsEveryValue) {
    assetgen::Picture pic = Sample();
    ASSERT_TRUE(assetgen::WritePng(dir + "/a.png", pic));
    Rgba back = ReadPng(dir + "/a.png");
    ASSERT_TRUE(back.ok);
    EXPECT_FALSE(back.hasColourSpaceChunk);
    ASSERT_EQ(back.px, pic.rgba);
    EXPECT_FALSE(std::filesystem::exists(dir + "/a.png.tmp"));
}

TEST_F(WriterTest, TgaIsStoredBottomRowFirst) {
    assetgen::Picture pic = Sample();
    ASSERT_TRUE(assetgen::WriteTga(dir + "/a.tga", pic));
    std::vector<uint8_t> d = ReadBytes(dir + "/a.tga");
    // An 18-byte header plus six texels of four bytes makes 42, which leaves no room for an id
    // field or a footer.
    ASSERT_EQ(d.size(), 18u + 6 * 4);
    // First stored texel: bottom-left (10, 20, 30, 0) as BGRA.
    EXPECT_EQ(d[18], 30);
    EXPECT_EQ(d[19], 20);
    EXPECT_EQ(d[20], 10);
    EXPECT_EQ(d[21], 0);
    // ReadTga orders rows by the origin bit, so equality here also proves that the header agrees
    // with the stored order.
    Rgba back = ReadTga(dir + "/a.tga");
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.px, pic.rgba);
}

TEST_F(WriterTest, AFileThatCannotBeWrittenIsReportedAndLeavesNothing) {
    assetgen::Picture pic = Sample();
    EXPECT_FALSE(assetgen::WritePng(dir + "/missing/folder/a.png", pic));
    EXPECT_FALSE(assetgen::WriteTga(dir + "/missing/folder/a.tga", pic));
    // The folder exists this time, so the refusal comes from the default-made picture and not from
    // the path.
    EXPECT_FALSE(assetgen::WritePng(dir + "/empty.png", assetgen::Picture()));
    EXPECT_FALSE(std::filesystem::exists(dir + "/empty.png"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/empty.png.tmp"));
}

TEST(Canvas, SurfaceComesOutUnpremultiplied) {
    assetgen::Canvas c(2, 1);
    // Cairo keeps colour multiplied by alpha, so half-opaque orange is held as roughly (128, 64,
    // 0, 128). Dividing by alpha brings back 255 and 128. The division also enlarges the 8-bit
    // rounding, hence the wider tolerance on colour than on alpha.
    cairo_set_source_rgba(c.Cr(), 1.0, 0.5, 0.0, 0.5);
    cairo_rectangle(c.Cr(), 0, 0, 1, 1);
    cairo_fill(c.Cr());
    assetgen::Picture pic = c.ToPicture();
    EXPECT_NEAR(pic.At(0, 0)[0], 255, 2);
    EXPECT_NEAR(pic.At(0, 0)[1], 128, 3);
    EXPECT_EQ(pic.At(0, 0)[2], 0);
    EXPECT_NEAR(pic.At(0, 0)[3], 128, 1);
    EXPECT_EQ(pic.At(1, 0)[3], 0);
}

TEST(Canvas, TransparentTexelsTakeTheNeighbouringInk) {
    assetgen::Picture pic(5, 1);
    const uint8_t red[4] = {220, 10, 10, 255};
    // Ink goes into the leftmost texel alone, so red found at x = 1 and x = 2 can have come from
    // nowhere but the bleeding.
    std::memcpy(pic.At(0, 0), red, 4);
    assetgen::BleedTransparent(pic);
    EXPECT_EQ(pic.At(1, 0)[0], 220);
    EXPECT_EQ(pic.At(1, 0)[3], 0) << "alpha must stay untouched";
    EXPECT_EQ(pic.At(2, 0)[0], 220) << "bleeding reaches a few texels";
    EXPECT_EQ(pic.At(0, 0)[0], 220);
}

}  // namespace
}  // namespace sqtest
