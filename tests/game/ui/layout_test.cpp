// Where the interface puts its frame, toolbar counts, dialogs, level list and intro box, for the
// full-screen 640 x 480 and the windowed 480 x 415 sizes with 32-pixel tiles; and the
// toolbar's clickable icons in the very slots the layout draws the tools and counts in.
#include <gtest/gtest.h>

#include "game/ui/interface_layout.h"
#include "tests/support/headless_harness.h"

namespace {

// Fills the sizes the tests feed to the layout functions; both tile sides stay at 32, so the
// expected numbers below hold for that tile size and no other.
ScreenMetrics Metrics(int w, int h) {
    ScreenMetrics m;
    m.screenW = w;
    m.screenH = h;
    m.tileW = 32;
    m.tileH = 32;
    return m;
}

// One row of expected frame values. The table fills it by position and nearly all fields are plain
// ints, so reordering them would shift the expected values without a compile error.
struct FrameCase {
    int w, h;
    int columns, bottomLower, bottomUpper, side1, side2, leftX, rightX, upperRows, topY, topOffset;
};

// The values hang together by tile steps. At 480 high the lower bottom row starts half a tile up,
// at 480 - 16 = 464, and the next pieces follow 32 apart at 432, 400 and 368. The upper side rows
// are the whole tile rows less two: 415 / 32 gives 12, so 10 remain, and a 64-pixel screen leaves
// 0, not a negative count.
TEST(InterfaceLayout, MenuFrameForBothScreenSizes) {
    const FrameCase cases[] = {
        {640, 480, 20, 464, 432, 400, 368, -16, 624, 13, -16, 16},
        {480, 415, 15, 399, 367, 335, 303, -16, 464, 10, -16, 16},
        // Two rows of tiles or fewer leave no upper side wall.
        {96, 64, 3, 48, 16, -16, -48, -16, 80, 0, -16, 16},
    };
    for (const FrameCase& c : cases) {
        // Names the screen size in a failure message, since all cases share the same check lines.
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

// Nine tenths of a 32-pixel icon is 28.8, so slot 0 gives 8 + 28.8 = 36.8, cut to 36. Slots are 42
// apart, hence 78, 120 and 162. The count's row keeps 11 pixels from the bottom edge: 480 - 11 =
// 469 and 415 - 11 = 404.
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

// The first icon stands two slots of 42 right of the middle: 320 + 84 = 404. The windowed middle
// is 240, so the whole row moves 80 left, and its top is 415 - 32 = 383.
TEST(InterfaceLayout, FixedIconsStandRightOfTheMiddleOneToolSlotApart) {
    const int xs[3] = {404, 446, 488};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(FixedIconPosition(Metrics(640, 480), k).x, xs[k]);
        EXPECT_EQ(FixedIconPosition(Metrics(640, 480), k).y, 448);
        EXPECT_EQ(FixedIconPosition(Metrics(480, 415), k).x, xs[k] - 80);
        EXPECT_EQ(FixedIconPosition(Metrics(480, 415), k).y, 383);
    }
}

// The icons a click finds are the ones the play screen draws the counts over, whatever the
// screen size and the scroll.
TEST(InterfaceLayout, ToolbarIconsStandInTheSlotsOfTheirCounts) {
    const int sizes[2][2] = {{640, 480}, {480, 415}};
    for (const auto& size : sizes) {
        // A new game for each size. All four tool amounts are above zero because a tool with none
        // left has no toolbar icon, which would spoil the total checked at the end.
        sqtest::HeadlessGame game(size[0], size[1]);
        const std::string row(20, '.');
        game.Play({row, ".S.S" + row.substr(4), std::string(20, '#')}, {1, 2, 3, 4});
        g_screen.SetScroll(100, 0);
        g_interface.RebuildIcons();
        // With the view at -kScrollMargin, icons placed without regard to the scroll could still
        // land right, so the test stops here if the scroll did not take.
        ASSERT_NE(g_screen.scrollX, -kScrollMargin);
        const ScreenMetrics m = CurrentMetrics();
        // Counts the icons compared; without it a missing toolbar icon would go unnoticed, as the
        // loop checks just what it finds.
        int toolbar = 0;
        for (CPicture* icon : g_interface.icons) {
            const int type = icon->GetType();
            const CBoundingBox& box = *icon->GetBox();
            ScreenPoint at{};
            if (type >= kIconAxesTool && type <= kIconBlocksTool) {
                // The slot number comes from the type, which relies on the four tool types being
                // consecutive and in slot order.
                const int k = type - kIconAxesTool;
                at = ToolSlotPosition(m, k);
                const ScreenPoint count = ToolCountPosition(m, k);
                EXPECT_TRUE(box.ContainsScreenPoint(count.x, count.y)) << type;
            } else if (type == kIconRestart || type == kIconMenu || type == kIconNextSoldier) {
                at = FixedIconPosition(m, type == kIconRestart ? 0 : type == kIconMenu ? 1 : 2);
            } else {
                // Icons outside the toolbar have no fixed slot to compare with.
                continue;
            }
            ++toolbar;
            EXPECT_EQ(box.GetScreenLeft(), at.x) << size[0] << " type " << type;
            EXPECT_EQ(box.GetScreenTop(), at.y) << size[0] << " type " << type;
        }
        EXPECT_EQ(toolbar, kToolSlotCount + 3) << size[0];
    }
}

// Credit lines are 10 pixels apart, the first 31 above the bottom edge: 480 - 31 = 449.
TEST(InterfaceLayout, CreditsNoticeAndSmallTitle) {
    EXPECT_EQ(CreditPosition(Metrics(640, 480), 0).x, 8);
    EXPECT_EQ(CreditPosition(Metrics(640, 480), 0).y, 449);
    EXPECT_EQ(CreditPosition(Metrics(640, 480), 1).y, 459);
    EXPECT_EQ(CreditPosition(Metrics(480, 415), 0).y, 384);
    EXPECT_EQ(CreditPosition(Metrics(480, 415), 1).y, 394);

    // A 128 x 16 notice: right edge 6 pixels in, middle half a tile above the bottom edge.
    const ScreenPoint notice = NoticePosition(Metrics(640, 480), 128, 16, 1.0f);
    // 640 - 6 - 128 = 506, and 480 - 16 - 8 = 456 puts the middle of the 16-pixel height at 464.
    EXPECT_EQ(notice.x, 506);
    EXPECT_EQ(notice.y, 456);
    const ScreenPoint noticeW = NoticePosition(Metrics(480, 415), 128, 16, 1.0f);
    EXPECT_EQ(noticeW.x, 346);
    EXPECT_EQ(noticeW.y, 391);
    // An odd width and a fractional scale truncate once.
    EXPECT_EQ(NoticePosition(Metrics(640, 480), 127, 17, 1.5f).x, 504);

    EXPECT_EQ(SmallTitlePosition(Metrics(640, 480), 128).x, 256);
    EXPECT_EQ(SmallTitlePosition(Metrics(640, 480), 128).y, 432);
    // The halves are cut separately: 240 - 129 / 2 = 240 - 64 = 176, where halving the difference,
    // 351 / 2, would give 175.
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
    // The odd sizes pin the rounding: 240 - 191 / 2 = 145 across, and 207 - 101 / 2 = 157 down.
    // The failed screen's dialog rests 4 pixels higher than the others.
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

// Columns are 115 wide and rows 20 high, both from 20. Level 141 at 640 wide is number 66 of its
// page (141 - 75), so column 4, row 6: x = 20 + 460 = 480, y = 20 + 120 = 140.
TEST(InterfaceLayout, LevelListPagesOfTheColumnsThatFit) {
    struct Case {
        int screenW, screenH, index, page, x, y;
    };
    // The first page is the plain list of columns of 15; a column that would reach past the
    // screen's edge starts the next page, laid out like the first.
    const Case cases[] = {
        {640, 480, 0, 0, 20, 20},     {640, 480, 1, 0, 20, 40},     {640, 480, 14, 0, 20, 300},
        {640, 480, 15, 0, 135, 20},   {640, 480, 29, 0, 135, 300},  {640, 480, 30, 0, 250, 20},
        {640, 480, 41, 0, 250, 240},  {640, 480, 45, 0, 365, 20},   {640, 480, 74, 0, 480, 300},
        {640, 480, 75, 1, 20, 20},    {640, 480, 141, 1, 480, 140}, {480, 415, 45, 0, 365, 20},
        {480, 415, 59, 0, 365, 300},  {480, 415, 60, 1, 20, 20},    {480, 415, 120, 2, 20, 20},
        {480, 415, 141, 2, 135, 140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenW << "x" << c.screenH << " #" << c.index);
        const ScreenMetrics m = Metrics(c.screenW, c.screenH);
        EXPECT_EQ(LevelPageOf(m, c.index), c.page);
        EXPECT_EQ(LevelButtonPosition(m, c.index).x, c.x);
        EXPECT_EQ(LevelButtonPosition(m, c.index).y, c.y);
    }
    EXPECT_EQ(LevelColumnsPerPage(Metrics(640, 480)), 5);
    // The fourth column ends exactly at the edge, 20 + 4 * 115 = 480, and still counts as fitting.
    EXPECT_EQ(LevelColumnsPerPage(Metrics(480, 415)), 4);
    EXPECT_EQ(LevelPageCount(Metrics(640, 480), 42), 1);
    EXPECT_EQ(LevelPageCount(Metrics(640, 480), 75), 1);
    EXPECT_EQ(LevelPageCount(Metrics(640, 480), 76), 2);
    EXPECT_EQ(LevelPageCount(Metrics(480, 415), 142), 3);
    // An empty list still has one page, so page 0 exists even then.
    EXPECT_EQ(LevelPageCount(Metrics(480, 415), 0), 1);
}

// Here the difference is halved as a whole, unlike the small title: (640 - 41) / 2 = 299.
TEST(InterfaceLayout, BackBoxStartsWithItsCentredWordAndThePageWordsStandBeside) {
    struct Case {
        int screenW, screenH, wordW, left, y;
    };
    const Case cases[] = {
        {640, 480, 40, 300, 384}, {480, 415, 40, 220, 319}, {640, 480, 41, 299, 384}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenW << " " << c.wordW);
        const ScreenMetrics m = Metrics(c.screenW, c.screenH);
        EXPECT_EQ(BackBoxPosition(m, c.wordW).x, c.left);
        EXPECT_EQ(BackBoxPosition(m, c.wordW).y, c.y);
        EXPECT_EQ(BackWordY(m), c.y);
        // "<" ends left of the back word and ">" starts right of it, on the same line.
        const ScreenPoint previous = PageWordPosition(m, c.wordW, 9, -1);
        const ScreenPoint next = PageWordPosition(m, c.wordW, 9, 1);
        // Each page word's box reaches kPageBoxMargin beyond the word. The strict comparisons keep
        // it clear of the back box, which is 3 wider than its word, so one click cannot hit both.
        EXPECT_LT(previous.x + 9 + kPageBoxMargin, c.left);
        EXPECT_GT(next.x - kPageBoxMargin, c.left + c.wordW + 3);
        EXPECT_EQ(previous.y, c.y);
        EXPECT_EQ(next.y, c.y);
    }
}

// The panel's top is 192 above the bottom edge, 480 - 192 = 288, with tools 99 and counts 119
// below it. The title stands a third of the way down, 415 / 3 cut to 138.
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
