// Soldier rules on small drawn maps: climbing onto another soldier, how a tool pose ends by
// its direction, what a jump or walk that ends over a gap takes, and two soldiers leaving in
// the same tick.
#include "game/world/map_cell.h"
#include "tests/support/headless_harness.h"

using sqtest::HeadlessGame;

TEST(SoldierRules, ASoldierClimbsOntoAnotherSoldier) {
    HeadlessGame game;
    game.Play({"#.....#", "#.....#", "#.*S..#", "#######"});
    // The soldier beside counts as a floor; the step lands on the cell above it.
    ASSERT_TRUE(HeadlessGame::Click(kIconClimbRight, 1, 3));
    game.Tick(20);
    EXPECT_EQ(game.Soldier(0).GetAction(), kClimbRight);
    game.Tick(1);
    EXPECT_EQ(game.Soldier(0).GetAction(), kStandRight);
    EXPECT_EQ(game.Soldier(0).GetX(), 32 * 3 - 9);
    EXPECT_EQ(game.Soldier(0).GetY(), 32 * 1 - 13);
    // It stays there: the soldier below is its floor.
    game.Tick(30);
    EXPECT_EQ(game.Soldier(0).GetAction(), kStandRight);
    EXPECT_EQ(game.Soldier(0).GetY(), 32 * 1 - 13);
}

TEST(SoldierRules, AToolPoseEndsFacingByItsDirection) {
    struct Case {
        int dx, dy;
        int action;
    } cases[] = {
        {0, -1, kStandRight}, {1, -1, kStandRight}, {1, 0, kStandRight},
        {1, 1, kStandRight},  {-1, -1, kStandLeft}, {-1, 0, kStandLeft},
        {-1, 1, kStandLeft},  {0, 1, kStandRight},  {0, 0, kStandRight},
    };
    for (const Case& c : cases) {
        HeadlessGame game;
        game.Play({"#.....#", "#..S..#", "#######"});
        game.Soldier(0).SetAction(kShoot, c.dx, c.dy);
        // At least 22 updates: ticks 0 to 20 hold the pose, the next one ends it.
        game.Tick(21);
        EXPECT_EQ(game.Soldier(0).GetAction(), kShoot) << c.dx << "," << c.dy;
        game.Tick(1);
        EXPECT_EQ(game.Soldier(0).GetAction(), c.action) << c.dx << "," << c.dy;
        EXPECT_EQ(game.Soldier(0).busy, 0);
    }
}

TEST(SoldierRules, AToolUsedDownwardDropsThroughTheHoleEvenToTheLastRow) {
    struct Case {
        const char* label;
        std::vector<std::string> map;
        int landingRow;
    } cases[] = {
        {"hole onto a floor two rows down",
         {"#.....#", "#..S..#", "###B###", "###.###", "#######"},
         3},
        {"hole open down to the last row",
         {"#.....#", "#..S..#", "###B###", "###.###", "###.###"},
         4},
    };
    for (const Case& c : cases) {
        HeadlessGame game;
        game.Play(c.map);
        game.Soldier(0).SetAction(kDig, 0, 1);
        g_game->ClearCell(2, 3);
        game.Tick(22);
        EXPECT_EQ(game.Soldier(0).GetAction(), kFallRight) << c.label;
        game.Tick(80);
        EXPECT_EQ(game.Soldier(0).GetAction(), kStandRight) << c.label;
        EXPECT_EQ(game.Soldier(0).CentreRow(), c.landingRow) << c.label;
    }
}

TEST(SoldierRules, MovesThatEndOverAGapTakeOnlyWhatTheirRuleTakes) {
    // A walk that ends without a floor takes the item of its last cell before falling.
    {
        HeadlessGame game;
        game.Play({"#......#", "#.S.b..#", "####.###", "########"});
        ASSERT_TRUE(HeadlessGame::Click(kIconWalkRight, 1, 4));
        EXPECT_EQ(HeadlessGame::FindIcon(kIconWalkRight, 1, 5), nullptr)
            << "the walk scan stops at the first cell without a floor";
        game.Tick(23);
        EXPECT_EQ(g_interface.bullets, 0);
        game.Tick(1);
        EXPECT_EQ(game.Soldier(0).GetAction(), kFallRight);
        EXPECT_EQ(g_interface.bullets, 1);
        EXPECT_EQ(g_game->CellType(1, 4), 4503);
    }
    // A jump whose landing cell has no floor falls at once and leaves that cell's item.
    {
        HeadlessGame game;
        game.Play({"#......#", "#.S.b..#", "###.####", "########", "########"});
        g_game->ClearCell(2, 4);
        g_interface.RebuildIcons();
        ASSERT_TRUE(HeadlessGame::Click(kIconJumpRight, 0, 4));
        game.Tick(14);
        EXPECT_EQ(game.Soldier(0).GetAction(), kFallRight);
        EXPECT_EQ(g_interface.bullets, 0);
        EXPECT_EQ(g_game->CellType(1, 4), 2503);
    }
}

TEST(SoldierRules, TwoSoldiersLeavingInOneTickBothRunTheEndRule) {
    HeadlessGame game;
    game.Play({"#........#", "#*E..SE.S#", "##########"});
    // The first two walk one cell each onto their exits in the same ticks.
    ASSERT_TRUE(HeadlessGame::Click(kIconWalkRight, 1, 2));
    g_interface.SelectSoldier(1);
    game.Soldier(1).SetSelected(true);
    g_interface.RebuildIcons();
    ASSERT_TRUE(HeadlessGame::Click(kIconWalkRight, 1, 6));
    game.Tick(12);
    EXPECT_EQ(game.Soldier(0).GetAction(), kExit);
    EXPECT_EQ(game.Soldier(1).GetAction(), kExit);
    game.Tick(25);
    EXPECT_EQ(game.Soldier(0).gone, 0);
    EXPECT_EQ(g_screen.state, kStatePlay);
    // The 26th update saves both: one of three goes on, the second wins.
    game.Tick(1);
    EXPECT_EQ(game.Soldier(0).gone, 1);
    EXPECT_EQ(game.Soldier(1).gone, 1);
    EXPECT_EQ(g_screen.state, kStateMissionComplete);
}
