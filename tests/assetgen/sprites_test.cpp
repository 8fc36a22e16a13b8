// The soldier frames line up with the game's positions: feet on the floor line y 45 about the
// centre x 25, muzzles where the flash is drawn, the marker and flashes symmetric (they are
// never mirrored), and the pointers' tips on their hotspots.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/assetgen/generated_folder.h"
#include "tests/assetgen/picture_reader.h"

namespace sqtest {
namespace {

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};

// Bounding box of texels with alpha above the threshold inside a rectangle (cell coordinates).
Box InkBox(const Rgba& pic, int x0, int y0, int w, int h, int threshold = 128) {
    Box b;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (pic.Alpha(x0 + x, y0 + y) <= threshold) continue;
            b.left = std::min(b.left, x);
            b.right = std::max(b.right, x);
            b.top = std::min(b.top, y);
            b.bottom = std::max(b.bottom, y);
        }
    }
    return b;
}

Box SoldierCell(const Rgba& pic, int n, int threshold = 128) {
    return InkBox(pic, (n % 5) * 50, (n / 5) * 50, 50, 50, threshold);
}

struct Standing {
    const char* sheet;
    int cell;
};

// Frames in which the soldier stands with his feet on the floor: stand (also the falling
// pose), the two foot strikes of the walk, the push cycle, take-off, landing, aiming.
const Standing kStanding[] = {
    {"soldier1", 8},  {"soldier1", 0},  {"soldier1", 5},  {"soldier1", 9},
    {"soldier1", 13}, {"soldier1", 17}, {"soldier1", 24}, {"soldier2", 10},
    {"soldier2", 13}, {"soldier2", 14}, {"soldier2", 15}, {"soldier2", 16},
    {"soldier2", 17}, {"soldier2", 22}, {"soldier2", 0},  {"soldier3", 0},
};

TEST(Soldiers, FeetRestOnTheFloorLineAroundTheCentre) {
    const std::string& dir = GeneratedDir();
    ASSERT_FALSE(dir.empty());
    for (const Standing& s : kStanding) {
        SCOPED_TRACE(std::string(s.sheet) + " cell " + std::to_string(s.cell));
        Rgba pic = ReadPng(dir + "/images/" + s.sheet + ".png");
        ASSERT_TRUE(pic.ok);
        Box b = SoldierCell(pic, s.cell);
        ASSERT_FALSE(b.Empty());
        EXPECT_GE(b.bottom, 44);
        EXPECT_LE(b.bottom, 45);
        // The feet: the ink of the lowest three rows sits around the centre line.
        Box feet = InkBox(pic, (s.cell % 5) * 50, (s.cell / 5) * 50 + 42, 50, 4);
        ASSERT_FALSE(feet.Empty());
        EXPECT_NEAR((feet.left + feet.right) / 2.0, 25, 4);
    }
}

TEST(Soldiers, StandingFigureIsSoldierSizedInsideItsOwnCell) {
    Rgba pic = ReadPng(GeneratedDir() + "/images/soldier1.png");
    ASSERT_TRUE(pic.ok);
    Box b = SoldierCell(pic, 8);
    ASSERT_FALSE(b.Empty());
    int height = b.bottom - b.top + 1, width = b.right - b.left + 1;
    EXPECT_GE(height, 26);
    EXPECT_LE(height, 33);
    EXPECT_GE(width, 12);
    EXPECT_LE(width, 20);
    EXPECT_GE(b.left, 9);
    EXPECT_LE(b.right, 40);
}

struct Muzzle {
    int cell;  // soldier2 aim frame
    int x, y;  // where the muzzle must be (within 3 px)
};

// The flash pictures (38 x 38, centred) are drawn so that their centres fall at sprite
// (47, 29), (31, -13), (47, 6) and (47, 47): the muzzles sit just inside the cell there.
const Muzzle kMuzzles[] = {{14, 45, 28}, {15, 31, 1}, {16, 44, 9}, {17, 44, 41}};

TEST(Soldiers, RifleMuzzlesMeetTheFlash) {
    Rgba pic = ReadPng(GeneratedDir() + "/images/soldier2.png");
    ASSERT_TRUE(pic.ok);
    for (const Muzzle& m : kMuzzles) {
        SCOPED_TRACE("soldier2 cell " + std::to_string(m.cell));
        int x0 = (m.cell % 5) * 50, y0 = (m.cell / 5) * 50;
        Box around = InkBox(pic, x0 + m.x - 3, y0 + std::max(0, m.y - 3), 7, 7);
        EXPECT_FALSE(around.Empty()) << "no rifle at the muzzle point";
        // Nothing of the rifle reaches beyond the muzzle in its direction.
        Box all = SoldierCell(pic, m.cell);
        if (m.cell == 15) {
            EXPECT_GE(all.top, 0);
            EXPECT_LE(all.top, m.y + 2);
        } else {
            EXPECT_LE(all.right, m.x + 3);
            EXPECT_GE(all.right, m.x - 1);
        }
    }
}

bool MirrorSymmetric(const Rgba& pic, int x0, int y0, int w, int h, int tolerance) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w / 2; ++x) {
            int a = pic.Alpha(x0 + x, y0 + y), b = pic.Alpha(x0 + w - 1 - x, y0 + y);
            if (std::abs(a - b) > tolerance) return false;
        }
    }
    return true;
}

TEST(Soldiers, NeverMirroredPicturesAreSymmetric) {
    const std::string& dir = GeneratedDir();
    for (int n = 1; n <= 5; ++n) {
        Rgba flash = ReadPng(dir + "/images/rifle_shot" + std::to_string(n) + ".png");
        ASSERT_TRUE(flash.ok);
        EXPECT_TRUE(MirrorSymmetric(flash, 0, 0, 38, 38, 0)) << "flash " << n;
        Box b = InkBox(flash, 0, 0, 38, 38, 0);
        ASSERT_FALSE(b.Empty());
        EXPECT_NEAR((b.left + b.right) / 2.0, 18.5, 0.6);
    }
    // The selection marker is mirrored with the soldier, so it must look the same both ways;
    // it sits above the head (rows 0..12).
    Rgba s3 = ReadPng(dir + "/images/soldier3.png");
    ASSERT_TRUE(s3.ok);
    for (int cell = 10; cell <= 13; ++cell) {
        int x0 = (cell % 5) * 50, y0 = (cell / 5) * 50;
        // Flipping the 50-wide sprite maps column x to 49 - x.
        EXPECT_TRUE(MirrorSymmetric(s3, x0, y0, 50, 50, 24)) << "marker " << cell;
        Box b = SoldierCell(s3, cell, 0);
        ASSERT_FALSE(b.Empty());
        EXPECT_LE(b.bottom, 12) << "marker " << cell;
    }
}

TEST(Soldiers, LaunchBlastStartsAtTheLeftMiddle) {
    Rgba s3 = ReadPng(GeneratedDir() + "/images/soldier3.png");
    ASSERT_TRUE(s3.ok);
    Box first = SoldierCell(s3, 14, 64);
    ASSERT_FALSE(first.Empty());
    EXPECT_LE(first.left, 12);
    EXPECT_NEAR((first.top + first.bottom) / 2.0, 22, 4);
    Box later = SoldierCell(s3, 18, 32);
    ASSERT_FALSE(later.Empty());
    EXPECT_GT(later.right, first.right + 8) << "the blast should billow to the right";
}

TEST(Pointers, TipsSitOnTheirHotspots) {
    Rgba t2 = ReadPng(GeneratedDir() + "/images/tiles2.png");
    ASSERT_TRUE(t2.ok);
    // Mouse pointers (cells 23 and 33) are drawn mirrored: the tip is the top-right texel.
    for (int cell : {23, 33}) {
        int x0 = (cell % 8) * 32, y0 = (cell / 8) * 32;
        EXPECT_GT(t2.Alpha(x0 + 30, y0 + 1), 128) << "cell " << cell;
        EXPECT_EQ(t2.Alpha(x0 + 1, y0 + 1), 0) << "cell " << cell;
        EXPECT_EQ(t2.Alpha(x0 + 30, y0 + 30), 0) << "cell " << cell;
    }
    // The hint arrow points down-left with its tip at the bottom-left corner in every frame.
    for (int n = 1; n <= 3; ++n) {
        Rgba arrow =
            ReadPng(GeneratedDir() + "/images/clickhere_arrow" + std::to_string(n) + ".png");
        ASSERT_TRUE(arrow.ok);
        Box b = InkBox(arrow, 0, 0, 32, 32, 64);
        ASSERT_FALSE(b.Empty());
        EXPECT_LE(b.left, 2 * (n - 1) + 1) << "arrow " << n;
        EXPECT_GE(b.bottom, 30 - 2 * (n - 1)) << "arrow " << n;
        EXPECT_EQ(arrow.Alpha(31, 0), 0) << "arrow " << n;
    }
}

}  // namespace
}  // namespace sqtest
