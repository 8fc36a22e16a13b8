// Whole levels played headless through the icons the interface offers: a squad that reaches
// the exit wins, and a soldier that walks off a high ledge loses and reloads the level.
#include "tests/support/headless_harness.h"

using sqtest::HeadlessGame;

TEST(Scenario, TwoSoldiersClimbWalkAndLeaveToWin) {
    HeadlessGame game;
    game.Play({"#.......#", "#....bE.#", "#.S.S####", "#########"});
    // The second soldier climbs onto the ledge and walks into the exit.
    g_interface.SelectSoldier(1);
    game.Soldier(0).SetSelected(false);
    game.Soldier(1).SetSelected(true);
    game.Tick();
    ASSERT_TRUE(HeadlessGame::Click(kIconClimbRight, 1, 5));
    game.Tick(21);
    ASSERT_TRUE(HeadlessGame::Click(kIconWalkRight, 1, 6));
    game.Tick(12);
    EXPECT_EQ(game.Soldier(1).GetAction(), kExit);
    EXPECT_EQ(g_interface.bullets, 1);
    game.Tick(26);
    EXPECT_EQ(game.Soldier(1).gone, 1);
    // The next soldier is chosen for the player; the game goes on with one saved of two.
    EXPECT_EQ(g_interface.selectedIndex, 0);
    EXPECT_EQ(g_screen.state, kStatePlay);
    ASSERT_TRUE(HeadlessGame::Click(kIconWalkRight, 2, 4));
    game.Tick(24);
    ASSERT_TRUE(HeadlessGame::Click(kIconClimbRight, 1, 5));
    game.Tick(21);
    ASSERT_TRUE(HeadlessGame::Click(kIconWalkRight, 1, 6));
    game.Tick(12 + 25);
    EXPECT_EQ(g_screen.state, kStatePlay);
    game.Tick();
    EXPECT_EQ(g_screen.state, kStateMissionComplete);
    // The game then stands still.
    const int x = game.Soldier(0).GetX();
    game.Tick(5);
    EXPECT_EQ(game.Soldier(0).GetX(), x);
}

TEST(Scenario, AFatalDropLosesAndTheLevelIsFreshForRetry) {
    HeadlessGame game;
    game.Play({"#......#", "#S.b...#", "##.#####", "#......#", "#......#", "#......#", "########"},
              {0, 0, 2, 0});
    ASSERT_TRUE(HeadlessGame::Click(kIconWalkRight, 1, 2));
    game.Tick(12 + 20 + 21);
    EXPECT_EQ(g_screen.state, kStateFade);
    EXPECT_EQ(g_screen.nextState, kStateMissionFailed);
    ASSERT_EQ(g_game->soldiers.size(), 1u);
    EXPECT_EQ(game.Soldier(0).CentreColumn(), 1);
    EXPECT_EQ(g_interface.rockets, 2);
    EXPECT_EQ(g_game->CellType(1, 3), 2503);
    game.Tick(33);
    EXPECT_EQ(g_screen.state, kStateMissionFailed);
    // Retry: play resumes on the fresh level, and its icons are there again.
    g_screen.state = kStatePlay;
    game.Tick();
    EXPECT_NE(HeadlessGame::FindIcon(kIconWalkRight, 1, 2), nullptr);
}
