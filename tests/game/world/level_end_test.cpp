// The level-end rule for squads of one to four, and a loss that reloads the level inside the
// dying soldier's own update.
#include <boost/weak_ptr.hpp>

#include "game/world/map_cell.h"
#include "tests/support/headless_harness.h"

using sqtest::HeadlessGame;

TEST(LevelEnd, OutcomeTable) {
    enum Outcome { kGoesOn, kWon, kLost };
    // The first `saved` soldiers are saved; the `dead` ones follow, the first `both` of them
    // among the saved (a saved soldier still accepts dying).
    struct Case {
        int n, saved, dead;
        Outcome outcome;
        int both = 0;
    } cases[] = {
        {1, 1, 0, kWon},
        {1, 0, 1, kLost},
        {2, 1, 0, kGoesOn},
        {2, 2, 0, kWon},
        {2, 1, 1, kLost},
        {2, 0, 1, kLost},
        {3, 1, 1, kGoesOn},
        {3, 2, 1, kWon},
        {3, 1, 2, kLost},
        {3, 2, 0, kWon},
        {3, 0, 1, kGoesOn},
        {4, 2, 2, kLost},
        {4, 3, 0, kWon},
        {4, 2, 1, kGoesOn},
        {4, 0, 3, kLost},
        {4, 3, 1, kWon},
        {4, 1, 2, kGoesOn},
        // More than half saved wins only with no more dead than saved.
        {3, 2, 2, kWon, 1},
        {3, 2, 3, kLost, 2},
    };
    for (const Case& c : cases) {
        HeadlessGame game;
        std::string row = "#";
        for (int i = 0; i < c.n; ++i) row += "S";
        row += "...#";
        game.Play({std::string(row.size(), '.'), row, std::string(row.size(), '#')});
        for (int i = 0; i < c.saved; ++i) {
            game.Soldier(i).gone = 1;
            game.Soldier(i).action = kSaved;
        }
        const int firstDead = c.saved - c.both;
        for (int i = firstDead; i < firstDead + c.dead; ++i) game.Soldier(i).action = kDead;
        CheckLevelEnd();
        switch (c.outcome) {
            case kGoesOn:
                EXPECT_EQ(g_screen.state, kStatePlay) << c.n << c.saved << c.dead << c.both;
                break;
            case kWon:
                EXPECT_EQ(g_screen.state, kStateMissionComplete)
                    << c.n << c.saved << c.dead << c.both;
                break;
            case kLost:
                EXPECT_EQ(g_screen.state, kStateFade) << c.n << c.saved << c.dead << c.both;
                EXPECT_EQ(g_screen.nextState, kStateMissionFailed);
                // The level is reloaded: every soldier is back at its start.
                ASSERT_EQ(static_cast<int>(g_game->soldiers.size()), c.n);
                for (const auto& soldier : g_game->soldiers) {
                    EXPECT_EQ(soldier->gone, 0);
                    EXPECT_EQ(soldier->GetAction(), kStandRight);
                }
                break;
        }
    }
}

TEST(LevelEnd, SavedAndKilledSoldierCountsBoth) {
    HeadlessGame game;
    game.Play({"......", "#SS..#", "######"});
    game.Soldier(0).gone = 1;
    game.Soldier(0).action = kDead;
    game.Soldier(1).gone = 1;
    game.Soldier(1).action = kSaved;
    CheckLevelEnd();
    // g = 2 > 1 and d = 1 <= 2 wins, but one of two dead then loses.
    EXPECT_EQ(g_screen.state, kStateFade);
    EXPECT_EQ(g_screen.nextState, kStateMissionFailed);
}

TEST(LevelEnd, LossInsideTheSoldiersUpdateReloadsAndKeepsTheSoldierAlive) {
    HeadlessGame game;
    // One soldier walks off a ledge four cells high: it dies, and its own update reloads.
    game.Play({"#.....#", "#S....#", "##....#", "#.....#", "#.....#", "#.....#", "#######"});
    ASSERT_TRUE(HeadlessGame::Click(kIconWalkRight, 1, 2));
    boost::weak_ptr<CSoldier> old = g_game->soldiers[0];
    // Each look at the old soldier holds him, and fails, not crashes, once the level reloaded.
    auto actionOfOld = [&old]() {
        const boost::shared_ptr<CSoldier> soldier = old.lock();
        return soldier ? soldier->GetAction() : -1;
    };
    game.Tick(12 + 20);
    ASSERT_EQ(actionOfOld(), kDying);
    game.Tick(20);
    ASSERT_EQ(actionOfOld(), kDying);
    game.Tick();
    // The old soldier is gone with the old list once the tick is over; the new level stands.
    EXPECT_TRUE(old.expired());
    EXPECT_EQ(g_screen.state, kStateFade);
    EXPECT_EQ(g_screen.nextState, kStateMissionFailed);
    ASSERT_EQ(g_game->soldiers.size(), 1u);
    EXPECT_EQ(g_game->soldiers[0]->GetAction(), kStandRight);
    EXPECT_EQ(g_game->soldiers[0]->CentreColumn(), 1);
    EXPECT_EQ(g_game->CellType(2, 1), 1);
    // The fade runs 33 ticks, then the failed screen; nothing moves meanwhile.
    game.Tick(32);
    EXPECT_EQ(g_screen.state, kStateFade);
    game.Tick();
    EXPECT_EQ(g_screen.state, kStateMissionFailed);
}
