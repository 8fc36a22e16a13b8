// A picture grid's cells: the picture is cut by the cell size at every load and every change
// of size, and a size of no pixels is refused, so a later load never divides by it.
#include "game/drawing/picture_grid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/headless_harness.h"

namespace {

// An uncompressed 32-bit TGA picture of the given size, all one colour.
void WriteTga(const std::string& path, int width, int height) {
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = 2;  // true colour, no compression
    bytes[12] = static_cast<uint8_t>(width);
    bytes[13] = static_cast<uint8_t>(width >> 8);
    bytes[14] = static_cast<uint8_t>(height);
    bytes[15] = static_cast<uint8_t>(height >> 8);
    bytes[16] = 32;
    bytes[17] = 8;  // eight alpha bits
    bytes.resize(bytes.size() + static_cast<size_t>(width) * height * 4, 0x80);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

}  // namespace

TEST(PictureGrid, ASizeOfNoPixelsIsRefusedBeforeAndAfterTheLoad) {
    sqtest::HeadlessGame game;
    WriteTga(game.folder + "/sheet.tga", 64, 32);
    const struct { int width, height; } refused[] = {{0, 0}, {0, 16}, {16, 0}, {-8, 16}};
    for (const auto& size : refused) {
        CPictureGrid grid;
        grid.SetCellSize(size.width, size.height);
        EXPECT_EQ(grid.cellWidth, 32) << size.width << "x" << size.height;
        EXPECT_EQ(grid.cellHeight, 32) << size.width << "x" << size.height;
        grid.LoadPictureGridFile("sheet.tga");
        EXPECT_EQ(grid.columns, 2);
        EXPECT_EQ(grid.rows, 1);
        grid.SetCellSize(size.width, size.height);
        EXPECT_EQ(grid.columns, 2);
        grid.SetCellSize(16, 8);
        EXPECT_EQ(grid.columns, 4);
        EXPECT_EQ(grid.rows, 4);
    }
}
