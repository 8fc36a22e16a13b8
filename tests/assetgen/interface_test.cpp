// Interface pictures keep the properties the screens rely on: black words need light dialog
// slots and a light mission panel, white text needs a dark background and mid-dark frame, and
// the stretched, mirrored background must not seam at the screen's centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tests/assetgen/generated_folder.h"
#include "tests/assetgen/picture_reader.h"

namespace sqtest {
namespace {

// Mean luminance (0..1) of the opaque texels of a rectangle, and the share of opaque texels.
struct Tone {
    double luma = 0;
    double opaque = 0;
};

Tone ToneOf(const Rgba& pic, int x0, int y0, int w, int h) {
    double sum = 0;
    int n = 0, total = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            ++total;
            const uint8_t* p = pic.At(x, y);
            if (p[3] < 250) continue;
            sum += (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) / 255.0;
            ++n;
        }
    }
    return Tone{n ? sum / n : 0, double(n) / total};
}

struct ToneCase {
    const char* path;
    int x, y, w, h;
    double minLuma, maxLuma;
};

const ToneCase kTones[] = {
    // The three word slots of both dialogs: black words on light paper.
    {"images/maindialog.png", 30, 22, 140, 14, 0.8, 1.0},
    {"images/maindialog.png", 30, 42, 140, 14, 0.8, 1.0},
    {"images/maindialog.png", 30, 62, 140, 14, 0.8, 1.0},
    {"images/levelintrodialog.png", 30, 42, 140, 14, 0.8, 1.0},
    // Info lines and the tool row of the mission panel.
    {"images/missioninfo.png", 80, 40, 280, 50, 0.75, 1.0},
    {"images/missioninfo.png", 80, 96, 250, 40, 0.75, 1.0},
    // White text over the top of the menu background and over the frame.
    {"images/background.png", 0, 0, 220, 120, 0.0, 0.22},
    {"images/tile_wall.png", 0, 0, 32, 32, 0.08, 0.4},
    {"images/tile_wall_2.png", 0, 0, 32, 32, 0.08, 0.4},
};

TEST(Interface, TextSitsOnTheContrastItNeeds) {
    for (const ToneCase& c : kTones) {
        SCOPED_TRACE(std::string(c.path) + " at " + std::to_string(c.x) + "," +
                     std::to_string(c.y));
        Rgba pic = ReadPng(GeneratedDir() + "/" + c.path);
        ASSERT_TRUE(pic.ok);
        Tone t = ToneOf(pic, c.x, c.y, c.w, c.h);
        EXPECT_GT(t.opaque, 0.99);
        EXPECT_GE(t.luma, c.minLuma);
        EXPECT_LE(t.luma, c.maxLuma);
    }
}

TEST(Interface, BackgroundPaddingRepeatsItsEdges) {
    Rgba bg = ReadPng(GeneratedDir() + "/images/background.png");
    ASSERT_TRUE(bg.ok);
    for (int y = 0; y < 351; ++y) {
        for (int x = 220; x < 224; ++x) {
            ASSERT_EQ(0, std::memcmp(bg.At(x, y), bg.At(219, y), 4)) << x << "," << y;
        }
    }
    for (int x = 0; x < 224; ++x) ASSERT_EQ(0, std::memcmp(bg.At(x, 351), bg.At(x, 350), 4)) << x;
}

TEST(Interface, BottomWallJoinsItsOwnMirrorAndTheCornerJoinsTheWalls) {
    Rgba wall = ReadPng(GeneratedDir() + "/images/tile_wall.png");
    Rgba side = ReadPng(GeneratedDir() + "/images/tile_wall_2.png");
    ASSERT_TRUE(wall.ok && side.ok);
    // The lower bottom row is the wall flipped: rows 16..31 must run on without a hard edge
    // where row 31 meets itself, so they hold no bright inner-edge rim.
    Tone lower = ToneOf(wall, 0, 16, 32, 16), rim = ToneOf(wall, 0, 0, 32, 2);
    EXPECT_GT(rim.luma, lower.luma) << "the inner edge (row 0) should catch the light";
    // The side wall is the bottom wall turned: its inner edge is column 31.
    Tone sideRim = ToneOf(side, 30, 0, 2, 32);
    EXPECT_NEAR(sideRim.luma, rim.luma, 0.03);
}

TEST(Interface, LogoLeavesTheMenuDialogsPlaceEmptyAtBothScreenSizes) {
    Rgba logo = ReadPng(GeneratedDir() + "/images/logo.png");
    ASSERT_TRUE(logo.ok);
    const int dialogW = 192, dialogH = 100;
    struct Screen {
        int w, h;
    };
    for (Screen s : {Screen{640, 480}, Screen{480, 415}}) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        // Both are centred on the screen. The dialog rests at the first step of its slide
        // (20 or 18 pixels from below the screen) not above its target, or 4 above the target
        // after the failed screen.
        const int logoTop = s.h / 2 - logo.height / 2;
        const int target = s.h / 2 - dialogH / 2;
        int top = 1 << 20, bottom = -1;
        for (int step : {20, 18}) {
            int y = s.h + 2;
            while (y > target) y -= step;
            top = std::min(top, y);
            bottom = std::max(bottom, y + dialogH);
        }
        top = std::min(top, target - 4);
        const int x0 = logo.width / 2 - dialogW / 2;
        int hidden = 0, above = 0, below = 0;
        for (int y = 0; y < logo.height; ++y) {
            const int screenY = logoTop + y;
            for (int x = x0; x < x0 + dialogW; ++x) {
                const bool ink = logo.Alpha(x, y) > 16;
                if (screenY >= top && screenY < bottom) hidden += ink;
                if (screenY < top) above += ink;
                if (screenY >= bottom) below += ink;
            }
        }
        // Nothing of the logo lies behind the dialog; the title stands above it and the
        // squad below it.
        EXPECT_EQ(hidden, 0);
        EXPECT_GT(above, dialogW * 20);
        EXPECT_GT(below, dialogW * 20);
    }
    // The logo floats over the menu background: its corners paint nothing.
    EXPECT_EQ(logo.Alpha(0, 0), 0);
    EXPECT_EQ(logo.Alpha(399, 0), 0);
}

// The saluting portrait's arm is bent: right of the head, the figure reaches furthest out at
// the elbow, half-way between the hand at the cap and the shoulder, and the hand (skin) lies
// at the brim beside the visor.
TEST(Interface, SalutingPortraitBendsItsArmAndHoldsItsHandAtTheCap) {
    Rgba p = ReadPng(GeneratedDir() + "/images/portrait_3.png");
    ASSERT_TRUE(p.ok);
    auto rightmost = [&](int y) {
        for (int x = p.width - 1; x >= 0; --x)
            if (p.Alpha(x, y) > 128) return x;
        return -1;
    };
    int elbowRow = 60, elbowX = -1;
    for (int y = 60; y <= 112; ++y) {
        if (rightmost(y) > elbowX) elbowX = rightmost(y), elbowRow = y;
    }
    EXPECT_GT(elbowRow, 80);
    EXPECT_LT(elbowRow, 105);
    EXPECT_GE(elbowX, rightmost(62) + 8) << "the forearm leans in toward the cap";
    EXPECT_GE(elbowX, rightmost(112) + 2) << "the upper arm leans in toward the shoulder";
    int skin = 0;
    for (int y = 40; y < 60; ++y) {
        for (int x = 86; x < 112; ++x) {
            const uint8_t* c = p.At(x, y);
            skin +=
                c[3] > 200 && c[0] > 200 && c[1] > 140 && c[1] < 215 && c[2] > 100 && c[2] < 190;
        }
    }
    EXPECT_GT(skin, 80) << "no hand at the brim";
}

TEST(Interface, PortraitsAreTallEnoughToPlaceTheMissionPanel) {
    for (const char* name : {"portrait_1a", "portrait_2a", "portrait_3"}) {
        Rgba p = ReadPng(GeneratedDir() + "/images/" + name + ".png");
        ASSERT_TRUE(p.ok) << name;
        EXPECT_GE(p.height, 147) << name;
        EXPECT_LE(p.width, 150) << name;
        // The figure stands on the bottom frame: its lowest row is inked across the middle.
        EXPECT_GT(p.Alpha(64, p.height - 1), 200) << name;
        EXPECT_EQ(p.Alpha(0, 0), 0) << name;
    }
}

}  // namespace
}  // namespace sqtest
