// The grid pictures follow the compositing rules of the map: a map cell's frame covers its
// whole 32 x 32 (black would show through a hole), effects, icons and sprites are transparent
// around their object, and item-taken cells are opaque below and transparent above.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/assetgen/generated_folder.h"
#include "tests/assetgen/picture_reader.h"

namespace sqtest {
namespace {

enum class Rule { Opaque, ClearCorners, OpaqueBelowClearAbove, RisingFromTheFloor };

struct CellRule {
    const char* path;
    int cw, ch;
    std::vector<int> cells;
    Rule rule;
};

std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<CellRule>& Rules() {
    static const std::vector<CellRule> rules = {
        // Map cell frames, including items, glints, the exit, the boulder and the built block.
        {"images/tiles1.png", 32, 32, Join(Join(Range(0, 31), Range(38, 40)), Range(43, 62)),
         Rule::Opaque},
        {"images/tiles1.png", 32, 32, {41, 42}, Rule::ClearCorners},
        // The block being built grows from the floor over the old empty cell.
        {"images/tiles1.png", 32, 32, Range(33, 37), Rule::RisingFromTheFloor},
        {"images/tiles2.png", 32, 32, Range(10, 12), Rule::Opaque},
        {"images/tiles2.png", 32, 32, Join(Range(6, 9), Join(Range(13, 22), Range(24, 32))),
         Rule::ClearCorners},
        {"images/tiles2.png", 32, 32, {34}, Rule::ClearCorners},
        {"images/explode1.png", 96, 96, Range(1, 15), Rule::ClearCorners},
        {"images/pickups1.png", 32, 64, Range(0, 39), Rule::OpaqueBelowClearAbove},
        {"images/pickups2.png", 32, 64, Range(0, 7), Rule::OpaqueBelowClearAbove},
        {"images/soldier1.png", 50, 50, Range(0, 24), Rule::ClearCorners},
        {"images/soldier2.png", 50, 50, Range(0, 23), Rule::ClearCorners},
        {"images/soldier3.png", 50, 50, Join({0}, Range(2, 20)), Rule::ClearCorners},
        {"images/tile_corner.png", 32, 32, {0}, Rule::Opaque},
        {"images/tile_wall.png", 32, 32, {0}, Rule::Opaque},
        {"images/tile_wall_2.png", 32, 32, {0}, Rule::Opaque},
        {"images/background.png", 224, 352, {0}, Rule::Opaque},
    };
    return rules;
}

bool AllOpaque(const Rgba& pic, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            if (pic.Alpha(x, y) != 255) return false;
        }
    }
    return true;
}

int InkCount(const Rgba& pic, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) n += pic.Alpha(x, y) > 0;
    }
    return n;
}

bool CornersClear(const Rgba& pic, int x0, int y0, int w, int h) {
    return pic.Alpha(x0, y0) == 0 && pic.Alpha(x0 + w - 1, y0) == 0 &&
           pic.Alpha(x0, y0 + h - 1) == 0 && pic.Alpha(x0 + w - 1, y0 + h - 1) == 0;
}

TEST(Cells, MapFramesAreOpaqueAndOverlaysAreClearAround) {
    const std::string& dir = GeneratedDir();
    ASSERT_FALSE(dir.empty());
    for (const CellRule& r : Rules()) {
        Rgba pic = ReadPng(dir + "/" + r.path);
        ASSERT_TRUE(pic.ok) << r.path;
        int cols = pic.width / r.cw;
        for (int n : r.cells) {
            SCOPED_TRACE(std::string(r.path) + " cell " + std::to_string(n));
            int x = (n % cols) * r.cw, y = (n / cols) * r.ch;
            ASSERT_LE(y + r.ch, pic.height);
            switch (r.rule) {
                case Rule::Opaque:
                    EXPECT_TRUE(AllOpaque(pic, x, y, r.cw, r.ch));
                    break;
                case Rule::ClearCorners:
                    EXPECT_TRUE(CornersClear(pic, x, y, r.cw, r.ch));
                    EXPECT_GT(InkCount(pic, x, y, r.cw, r.ch), 20) << "empty cell";
                    break;
                case Rule::OpaqueBelowClearAbove:
                    EXPECT_TRUE(AllOpaque(pic, x, y + 32, 32, 32));
                    EXPECT_TRUE(CornersClear(pic, x, y, 32, 32));
                    EXPECT_LT(InkCount(pic, x, y, 32, 32), 32 * 32 * 6 / 10);
                    break;
                case Rule::RisingFromTheFloor:
                    EXPECT_EQ(pic.Alpha(x, y), 0);
                    EXPECT_EQ(pic.Alpha(x + 31, y), 0);
                    EXPECT_TRUE(AllOpaque(pic, x, y + 27, 32, 5));
                    break;
            }
        }
    }
}

// The built block keeps the look of its last build frame, and the animation frames that hand
// over to a plain picture end on that picture: the item-taken end cells show the plain stand
// below, like the stand cell the map puts there afterwards.
TEST(Cells, AnimationsHandOverToTheCellThatFollows) {
    const std::string& dir = GeneratedDir();
    Rgba tiles = ReadPng(dir + "/images/tiles1.png");
    Rgba pick = ReadPng(dir + "/images/pickups1.png");
    ASSERT_TRUE(tiles.ok && pick.ok);
    // Stand = tiles1 cell 27 at (96, 96); common end cells 9..12 of pickups1, lower half.
    for (int cell : {9, 10, 11, 12, 13}) {
        int px = (cell % 8) * 32, py = (cell / 8) * 64 + 32;
        int differing = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const uint8_t* a = tiles.At(96 + x, 96 + y);
                const uint8_t* b = pick.At(px + x, py + y);
                differing +=
                    std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24;
            }
        }
        EXPECT_EQ(differing, 0) << "pickups1 cell " << cell;
    }
}

}  // namespace
}  // namespace sqtest
