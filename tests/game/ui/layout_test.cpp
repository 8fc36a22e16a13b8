// Where the interface puts its frame, toolbar counts, dialogs, level list and intro box, for the
// full-screen 640 x 480 and the windowed 480 x 415 sizes with 32-pixel tiles.
#include <gtest/gtest.h>

#include "game/ui/interface_layout.h"

namespace {

ScreenMetrics Metrics(int w, int h) {
    ScreenMetrics m;
    m.screenW = w;
    m.screenH = h;
    m.tileW = 32;
    m.tileH = 32;
    return m;
}

struct FrameCase {
    int w, h;
    int columns, bottomLower, bottomUpper, side1, side2, leftX, rightX, upperRows, topY, topOffset;
};

TEST(InterfaceLayout, MenuFrameForBothScreenSizes) {
    const FrameCase cases[] = {
        {640, 480, 20, 464, 432, 400, 368, -16, 624, 13, -16, 16},
        {480, 415, 15, 399, 367, 335, 303, -16, 464, 10, -16, 16},
        // Two rows of tiles or fewer leave no upper side wall.
        {96, 64, 3, 48, 16, -16, -48, -16, 80, 0, -16, 16},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const FrameLayout f = ComputeFrameLayout(Metrics(c.w, c.h));
        EXPECT_EQ(f.columns, c.columns);
        EXPECT_EQ(f.bottomLowerY, c.bottomLower);
        EXPECT_EQ(f.bottomUpperY, c.bottomUpper);
        EXPECT_EQ(f.lowerSideY1, c.side1);
        EXPECT_EQ(f.lowerSideY2, c.side2);
        EXPECT_EQ(f.leftX, c.leftX);
        EXPECT_EQ(f.rightX, c.rightX);
        EXPECT_EQ(f.upperSideRows, c.upperRows);
        EXPECT_EQ(f.topY, c.topY);
        EXPECT_EQ(f.topOffsetX, c.topOffset);
    }
}

TEST(InterfaceLayout, ToolCountsStartNineTenthsIntoTheirIcons) {
    const int xs[4] = {36, 78, 120, 162};
    for (int k = 0; k < 4; ++k) {
        const ScreenPoint full = ToolCountPosition(Metrics(640, 480), k);
        const ScreenPoint windowed = ToolCountPosition(Metrics(480, 415), k);
        EXPECT_EQ(full.x, xs[k]);
        EXPECT_EQ(full.y, 469);
        EXPECT_EQ(windowed.x, xs[k]);
        EXPECT_EQ(windowed.y, 404);
        const ScreenPoint icon = ToolSlotPosition(Metrics(640, 480), k);
        EXPECT_EQ(icon.x, 8 + 42 * k);
        EXPECT_EQ(icon.y, 448);
        // The count lies over the icon's lower right part.
        EXPECT_GT(full.x, icon.x + 16);
        EXPECT_LT(full.x, icon.x + 32);
    }
}

TEST(InterfaceLayout, CreditsNoticeAndSmallTitle) {
    EXPECT_EQ(CreditPosition(Metrics(640, 480), 0).x, 8);
    EXPECT_EQ(CreditPosition(Metrics(640, 480), 0).y, 449);
    EXPECT_EQ(CreditPosition(Metrics(640, 480), 1).y, 459);
    EXPECT_EQ(CreditPosition(Metrics(480, 415), 0).y, 384);
    EXPECT_EQ(CreditPosition(Metrics(480, 415), 1).y, 394);

    // A 128 x 16 notice: right edge 6 pixels in, middle half a tile above the bottom edge.
    const ScreenPoint notice = NoticePosition(Metrics(640, 480), 128, 16, 1.0f);
    EXPECT_EQ(notice.x, 506);
    EXPECT_EQ(notice.y, 456);
    const ScreenPoint noticeW = NoticePosition(Metrics(480, 415), 128, 16, 1.0f);
    EXPECT_EQ(noticeW.x, 346);
    EXPECT_EQ(noticeW.y, 391);
    // An odd width and a fractional scale truncate once.
    EXPECT_EQ(NoticePosition(Metrics(640, 480), 127, 17, 1.5f).x, 504);

    EXPECT_EQ(SmallTitlePosition(Metrics(640, 480), 128).x, 256);
    EXPECT_EQ(SmallTitlePosition(Metrics(640, 480), 128).y, 432);
    EXPECT_EQ(SmallTitlePosition(Metrics(480, 415), 129).x, 176);
    EXPECT_EQ(SmallTitlePosition(Metrics(480, 415), 129).y, 367);
}

TEST(InterfaceLayout, DialogsPortraitsAndWords) {
    struct Case {
        int w, h, dialogW, dialogH, left, rest, failed, portraitY;
    };
    const Case cases[] = {
        {640, 480, 192, 100, 224, 190, 186, 272},
        {480, 415, 192, 100, 144, 157, 153, 207},
        {480, 415, 191, 101, 145, 157, 153, 207},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " dialog " << c.dialogW);
        const ScreenMetrics m = Metrics(c.w, c.h);
        EXPECT_EQ(DialogLeft(m, c.dialogW), c.left);
        EXPECT_EQ(DialogRestY(m, c.dialogH), c.rest);
        EXPECT_EQ(FailedDialogY(m, c.dialogH), c.failed);
        EXPECT_EQ(PortraitPosition(m, 160).x, 16);
        EXPECT_EQ(PortraitPosition(m, 160).y, c.portraitY);
    }
    EXPECT_EQ(DialogWordY(190, 0), 210);
    EXPECT_EQ(DialogWordY(190, 1), 230);
    EXPECT_EQ(DialogWordY(190, 2), 250);
}

TEST(InterfaceLayout, LevelListColumnsAndBackBox) {
    struct Case {
        int index, x, y;
    };
    const Case cases[] = {{0, 20, 20},    {1, 20, 40},   {14, 20, 300},  {15, 135, 20},
                          {29, 135, 300}, {30, 250, 20}, {41, 250, 240}, {45, 365, 20}};
    for (const Case& c : cases) {
        EXPECT_EQ(LevelButtonPosition(c.index).x, c.x) << c.index;
        EXPECT_EQ(LevelButtonPosition(c.index).y, c.y) << c.index;
    }
    // The back box starts a whole word width left of the centre.
    EXPECT_EQ(BackBoxPosition(Metrics(640, 480), 40).x, 280);
    EXPECT_EQ(BackBoxPosition(Metrics(640, 480), 40).y, 384);
    EXPECT_EQ(BackBoxPosition(Metrics(480, 415), 40).x, 200);
    EXPECT_EQ(BackWordY(Metrics(480, 415)), 319);
}

TEST(InterfaceLayout, IntroBoxForBothScreenSizes) {
    struct Case {
        int w, h, panelY, toolY, countY, titleY;
    };
    const Case cases[] = {{640, 480, 288, 387, 407, 160}, {480, 415, 223, 322, 342, 138}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const IntroBoxLayout b = ComputeIntroBoxLayout(Metrics(c.w, c.h), 160, 147);
        EXPECT_EQ(b.panel.x, 88);
        EXPECT_EQ(b.panel.y, c.panelY);
        EXPECT_EQ(b.portrait.x, 16);
        EXPECT_EQ(b.portrait.y, c.h - 160 - 48);
        EXPECT_EQ(b.lineX, 168);
        EXPECT_EQ(b.firstLineY, c.panelY + 40);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(b.tool[k].x, 168 + 62 * k);
            EXPECT_EQ(b.tool[k].y, c.toolY);
            EXPECT_EQ(b.count[k].x, 200 + 62 * k);
            EXPECT_EQ(b.count[k].y, c.countY);
        }
        EXPECT_EQ(b.titleY, c.titleY);
        EXPECT_EQ(b.shadowY, c.titleY + 2);
        EXPECT_EQ(b.shadowX1, 3);
    }
}

}  // namespace
