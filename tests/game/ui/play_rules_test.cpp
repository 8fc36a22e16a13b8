// The play screen's rules: which icons are drawn (and how often) with which tooltips, and where
// the tutorial hints of the first two levels stand for each cell of the soldier.
#include <gtest/gtest.h>

#include <string>

#include "game/ui/interface.h"
#include "game/ui/interface_layout.h"

namespace {

std::string Tip(const char* tip) {
    return tip ? tip : "";
}

TEST(PlayIconRules, DrawCountsAndTooltips) {
    struct Case {
        int type;
        bool ruleA;
        bool introBox;
        int level;
        bool hovered;
        int draws;
        const char* tooltip;
    };
    const Case cases[] = {
        // Movement icons show only for an idle, selected soldier with the intro box closed.
        {kIconWalkLeft, true, false, 0, true, 1, "walk"},
        {kIconWalkRight, true, false, 1, true, 1, "walk"},
        {kIconWalkRight, true, false, 2, true, 1, nullptr},
        {kIconWalkRight, true, false, 0, false, 1, nullptr},
        {kIconWalkRight, true, true, 0, true, 0, nullptr},
        {kIconWalkRight, false, false, 0, true, 0, nullptr},
        {kIconJumpLeft, true, false, 0, true, 1, "jump"},
        {kIconJumpRight, true, false, 1, true, 1, "jump"},
        {kIconClimbLeft, true, false, 0, true, 1, "climb"},
        {kIconClimbRight, true, false, 1, true, 1, "climb"},
        {kIconShoot, true, false, 0, true, 1, nullptr},
        {kIconPushLeft, true, false, 0, true, 1, nullptr},
        {kIconMarker, false, false, 0, true, 0, nullptr},
        // Tool icons show under both rules; their tooltips follow the movement icons' rule.
        {kIconAxesTool, true, false, 0, true, 1, "dig"},
        {kIconBulletsTool, true, false, 1, true, 1, "shoot"},
        {kIconBulletsTool, true, false, 2, true, 1, nullptr},
        {kIconAxesTool, false, false, 0, true, 1, nullptr},
        {kIconAxesTool, true, true, 0, true, 1, nullptr},
        {kIconRocketsTool, true, false, 0, true, 1, nullptr},
        {kIconBlocksTool, false, true, 5, false, 1, nullptr},
        // Restart, menu and next soldier: always, twice over.
        {kIconRestart, false, true, 0, true, 2, nullptr},
        {kIconMenu, true, false, 9, false, 2, nullptr},
        {kIconNextSoldier, false, false, 0, false, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << c.type << " ruleA " << c.ruleA << " intro " << c.introBox
                     << " level " << c.level << " hovered " << c.hovered);
        const IconDrawPlan plan = PlanIconDraw(c.type, c.ruleA, c.introBox, c.level, c.hovered);
        EXPECT_EQ(plan.draws, c.draws);
        EXPECT_EQ(Tip(plan.tooltip), Tip(c.tooltip));
    }
}

TEST(PlayIconRules, FixedIconTooltipsOnHoverOnly) {
    EXPECT_EQ(Tip(FixedIconTooltip(kIconRestart, true)), "restart");
    EXPECT_EQ(Tip(FixedIconTooltip(kIconMenu, true)), "menu");
    EXPECT_EQ(Tip(FixedIconTooltip(kIconNextSoldier, true)), "next soldier");
    EXPECT_EQ(FixedIconTooltip(kIconRestart, false), nullptr);
    EXPECT_EQ(FixedIconTooltip(kIconWalkLeft, true), nullptr);
    EXPECT_EQ(FixedIconTooltip(kIconAxesTool, true), nullptr);
}

TEST(PlayIconRules, ToolSlotsAndTheirPlaceholders) {
    const int tools[4] = {kIconAxesTool, kIconBulletsTool, kIconRocketsTool, kIconBlocksTool};
    const int targets[4] = {kIconDig, kIconShoot, kIconRocket, kIconBuild};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(ToolIconType(k), tools[k]);
        EXPECT_EQ(PlaceholderIconType(k), targets[k]);
    }
}

ScreenMetrics FullScreen() {
    return ScreenMetrics{640, 480, 32, 32};
}

// Pictures of the hint: arrow 40 x 24, label 60 x 20; scroll (-100, -60) so ox = 84, oy = 44.
HintInput Hint(int level, int row, int column) {
    HintInput in;
    in.levelIndex = level;
    in.row = row;
    in.column = column;
    in.scrollX = -100;
    in.scrollY = -60;
    in.arrowW = 40;
    in.arrowH = 24;
    in.labelW = 60;
    in.labelH = 20;
    return in;
}

struct HintCase {
    int row, column;
    int labelX, labelY, arrowX, arrowY;
    bool flipX, flipY;
};

TEST(TutorialHints, FirstLevelCells) {
    const HintCase cases[] = {
        // Not yet selected: ox + tileW, oy + 6 tiles - ah/2.
        {6, 0, 84 + 32 + 40, 44 + 192 - 12, 84 + 32, 44 + 192 - 12, false, false},
        {6, 2, 84 + 128 + 40, 44 + 160, 84 + 128, 44 + 160, false, false},
        {6, 5, 84 + 224 + 40, 44 + 160, 84 + 224, 44 + 160, false, false},
        {5, 3, 84 + 192 + 40, 44 + 128, 84 + 192, 44 + 128, false, false},
        {5, 6, 84 + 256 + 40, 44 + 160, 84 + 256, 44 + 160, false, false},
        {5, 7, 84 + 288 + 20 - 60, 44 + 128, 84 + 288 + 20, 44 + 128, true, false},
        {5, 9, 84 + 352 - 60 - 40, 44 + 192 + 20, 84 + 352 - 40, 44 + 192 + 20, true, true},
        {5, 10, 84 + 384 + 20 - 60, 44 + 128, 84 + 384 + 20, 44 + 128, true, false},
        {5, 12, 84 + 448 - 60 - 40, 44 + 192 + 20, 84 + 448 - 40, 44 + 192 + 20, true, true},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.row << "," << c.column);
        const HintPlacement h = ComputeHint(FullScreen(), Hint(0, c.row, c.column));
        ASSERT_TRUE(h.shown);
        EXPECT_EQ(h.label.x, c.labelX);
        EXPECT_EQ(h.label.y, c.labelY);
        EXPECT_EQ(h.arrow.x, c.arrowX);
        EXPECT_EQ(h.arrow.y, c.arrowY);
        EXPECT_EQ(h.flipX, c.flipX);
        EXPECT_EQ(h.flipY, c.flipY);
    }
}

TEST(TutorialHints, FirstLevelSelectedSoldierAndHiddenCases) {
    HintInput in = Hint(0, 6, 0);
    in.soldierSelected = true;
    HintPlacement h = ComputeHint(FullScreen(), in);
    ASSERT_TRUE(h.shown);
    // World (trunc(aw + 2.5 tiles), 7 tiles) minus the scroll, arrow pointing down.
    EXPECT_EQ(h.label.x, 120 + 100);
    EXPECT_EQ(h.arrow.x, 80 + 100);
    EXPECT_EQ(h.label.y, 224 + 60);
    EXPECT_EQ(h.arrow.y, 224 + 60);
    EXPECT_TRUE(h.flipY);
    EXPECT_FALSE(h.flipX);

    // The intro box hides the first level's hints; other cells show none.
    in.introBoxShown = true;
    EXPECT_FALSE(ComputeHint(FullScreen(), in).shown);
    EXPECT_FALSE(ComputeHint(FullScreen(), Hint(0, 6, 1)).shown);
    EXPECT_FALSE(ComputeHint(FullScreen(), Hint(0, 4, 3)).shown);
    // Third level and later: no hints at all.
    EXPECT_FALSE(ComputeHint(FullScreen(), Hint(2, 6, 2)).shown);
    EXPECT_FALSE(ComputeHint(FullScreen(), Hint(-1, 6, 2)).shown);
}

TEST(TutorialHints, SecondLevelFollowsTheLastPickaxe) {
    struct Case {
        int axes, toolMode, column;
        bool shown;
        int labelX, labelY, arrowX, arrowY;
        bool flipY;
    };
    const Case cases[] = {
        {2, kToolNone, 4, false, 0, 0, 0, 0, false},
        {0, kToolNone, 4, false, 0, 0, 0, 0, false},
        // Dig mode: pointing down at the cell to dig.
        {1, kToolDig, 4, true, 216 + 100, 192 + 60, 176 + 100, 192 + 60, true},
        // At column 4: pointing at the pickaxe in the toolbar.
        {1, kToolNone, 4, true, 32 + 40, 420, 32, 420, false},
        // Elsewhere: pointing down at column 4.5.
        {1, kToolNone, 2, true, 184 + 100, 192 + 60, 144 + 100, 192 + 60, true},
        {1, kToolShoot, 4, true, 32 + 40, 420, 32, 420, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "axes " << c.axes << " mode " << c.toolMode << " column " << c.column);
        HintInput in = Hint(1, 5, c.column);
        in.axes = c.axes;
        in.toolMode = c.toolMode;
        in.introBoxShown = true;  // the second level's hint shows also under the intro box
        const HintPlacement h = ComputeHint(FullScreen(), in);
        ASSERT_EQ(h.shown, c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(h.label.x, c.labelX);
        EXPECT_EQ(h.label.y, c.labelY);
        EXPECT_EQ(h.arrow.x, c.arrowX);
        EXPECT_EQ(h.arrow.y, c.arrowY);
        EXPECT_EQ(h.flipY, c.flipY);
        EXPECT_FALSE(h.flipX);
    }
}

}  // namespace
