// Rules of the world checked one by one on small drawn maps: the tool scans' straight and
// diagonal lines, climbing onto another soldier, how a tool pose ends by its direction, what
// a jump or walk that ends over a gap takes, and two soldiers leaving in the same tick.
#include "game/world/map_cell.h"
#include "tests/support/headless_harness.h"

using sqtest::HeadlessGame;

namespace {

bool HasIcon(int type, int row, int column) {
    return HeadlessGame::FindIcon(type, row, column) != nullptr;
}

void ShowTargets(int mode) {
    g_interface.toolMode = mode;
    g_toolJustChosen = 1;
    g_interface.RebuildIcons();
    g_toolJustChosen = 0;
}

}  // namespace

TEST(RulesReview, DiagonalShotsStopBetweenClosedCornersAndIgnoreSolidity) {
    // The soldier stands in (2, 2); each case asks whether one cell is offered as a target.
    struct Case {
        const char* label;
        std::vector<std::string> map;
        int row, column;
        bool offered;
    } cases[] = {
        {"up-right open", {"....B", ".....", "..S..", ".....", "....."}, 0, 4, true},
        {"up-right between two walls", {"....B", "..#..", "..S#.", ".....", "....."}, 0, 4, false},
        {"up-right past one wall", {"....B", "..#..", "..S..", ".....", "....."}, 0, 4, true},
        {"up-right over a stand's open bottom",
         {"....B", ".._..", "..S#.", ".....", "....."},
         0,
         4,
         true},
        {"up-left between two walls", {".....", ".B#..", ".#S..", ".....", "....."}, 1, 1, false},
        {"up-left open", {".....", ".B...", "..S..", ".....", "....."}, 1, 1, true},
        {"down-right between two walls",
         {".....", ".....", "..S#.", "..#..", "....B"},
         4,
         4,
         false},
        {"down-right open", {".....", ".....", "..S..", ".....", "....B"}, 4, 4, true},
        {"down-left between two walls", {".....", ".....", ".#S..", ".B#..", "....."}, 3, 1, false},
        {"down-left reaches column 1", {".....", ".....", "..S..", ".B...", "....."}, 3, 1, true},
        {"a diagonal passes a solid item",
         {"....B", "...b.", "..S..", ".....", "....."},
         0,
         4,
         true},
        {"a straight line stops at a solid item",
         {".....", ".....", "..Sb.B", ".....", "....."},
         2,
         5,
         false},
        {"a straight line targets past open cells",
         {".....", ".....", "..S..B", ".....", "....."},
         2,
         5,
         true},
        {"the exit is no target and no stop on a diagonal",
         {"....B", "...E.", "..S..", ".....", "....."},
         0,
         4,
         true},
    };
    for (const Case& c : cases) {
        HeadlessGame game;
        std::vector<std::string> map = c.map;
        for (std::string& row : map) row.resize(6, '.');
        game.Play(map);
        ShowTargets(kToolShoot);
        EXPECT_EQ(HasIcon(kIconShoot, c.row, c.column), c.offered) << c.label;
    }
}

TEST(RulesReview, ASoldierClimbsOntoAnotherSoldier) {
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

TEST(RulesReview, AToolPoseEndsFacingByItsDirection) {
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

TEST(RulesReview, AToolUsedDownwardDropsThroughTheHoleEvenToTheLastRow) {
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

TEST(RulesReview, MovesThatEndOverAGapTakeOnlyWhatTheirRuleTakes) {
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

TEST(RulesReview, TwoSoldiersLeavingInOneTickBothRunTheEndRule) {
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
