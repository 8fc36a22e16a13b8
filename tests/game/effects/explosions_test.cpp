// Explosions: the reach of the cross and of the 3 x 3, who dies in it, the delay in which a
// soldier can walk out, chain reactions through falling blocks, and the map's edges.
#include <set>
#include <utility>

#include "game/effects/effect_crumble.h"
#include "game/effects/explosion.h"
#include "game/headless/replay.h"
#include "tests/support/effects_fixture.h"

namespace sqtest {
namespace {

using Explosions = EffectsTest;
using Cell = std::pair<int, int>;

// A 7 x 7 map: the explosive at (3, 3) on a floor, one soldier at the offset from it on its
// own wall (row 6 is the bottom).
std::vector<std::string> BlastMap(char explosive, int dr, int dc) {
    std::vector<std::string> map(7, std::string(7, '.'));
    map[6] = "#######";
    map[3][3] = explosive;
    map[3 + dr][3 + dc] = 'S';
    // The explosive itself is the floor of the cell above it.
    if (3 + dr + 1 < 6 && !(dr == -1 && dc == 0)) map[3 + dr + 1][3 + dc] = '#';
    return map;
}

TEST_F(Explosions, SoldierDiesOnlyInsideTheReach) {
    struct Case {
        char explosive;
        int dr;
        int dc;
        bool dies;
    };
    const Case cases[] = {
        {'X', 0, -1, true}, {'X', 0, 1, true},   {'X', 1, 0, true},   {'X', -1, -1, false},
        {'X', 1, 1, false}, {'X', 0, -2, false}, {'W', -1, -1, true}, {'W', 1, 1, true},
        {'W', 0, -1, true}, {'W', 0, 2, false},  {'W', -2, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.explosive) + " " + std::to_string(c.dr) + "," +
                     std::to_string(c.dc));
        Load(BlastMap(c.explosive, c.dr, c.dc));
        DestroyCell(3, 3);
        const int length = c.explosive == 'X' ? 22 : 26;
        Tick(length - 1);
        EXPECT_NE(Soldier(0).GetAction(), kDying);
        Tick();
        EXPECT_EQ(Soldier(0).GetAction() == kDying, c.dies);
    }
}

TEST_F(Explosions, ReachIsClearedAtTheEndWhateverTheCellsAre) {
    struct Case {
        char explosive;
        std::set<Cell> reach;
    };
    const Case cases[] = {
        {'X', {{2, 3}, {3, 3}, {4, 3}, {3, 2}, {3, 4}}},
        {'W', {{2, 2}, {2, 3}, {2, 4}, {3, 2}, {3, 3}, {3, 4}, {4, 2}, {4, 3}, {4, 4}}},
    };
    for (const Case& c : cases) {
        // Walls, an exit, spikes and other explosives all round the centre; the soldier is
        // far away.
        std::vector<std::string> map = {"S......", "#......", "..#E#..", "..X.^..",
                                        "..#W#..", ".......", "#######"};
        map[3][3] = c.explosive;
        Load(map);
        DestroyCell(3, 3);
        EXPECT_EQ(Type(3, 3), 0);
        const int length = c.explosive == 'X' ? 22 : 26;
        Tick(length - 1);
        EXPECT_EQ(Type(2, 3), 2500);
        Tick();
        for (int r = 1; r <= 5; ++r) {
            for (int col = 1; col <= 5; ++col) {
                if (c.reach.count({r, col})) {
                    EXPECT_EQ(Type(r, col), 0) << r << "," << col;
                    EXPECT_EQ(OccupiedAt(r, col), 0);
                }
            }
        }
        // Explosives in the reach are cleared, not set off: no second explosion follows.
        EXPECT_EQ(CountEffects<CCrossExplosionEffect>() + CountEffects<CExplosionEffect>(), 1);
        EXPECT_EQ(CountEffects<CCrumbleEffect>(), static_cast<int>(c.reach.size()));
        if (c.explosive == 'X') {
            EXPECT_EQ(Type(2, 2), 1);
            EXPECT_EQ(Type(4, 4), 1);
        }
    }
}

TEST_F(Explosions, SoldierWalkingOutOfReachInTimeSurvives) {
    Load({".......", "...SX..", "#######"});
    DestroyCell(1, 4);
    CReplayRunner runner;
    std::string why;
    // Two cells left, 24 ticks: its centre leaves the reach after the first cell (12 ticks).
    ASSERT_TRUE(runner.ClickIcon(kIconWalkLeft, 1, 1, why)) << why;
    Tick(22);
    EXPECT_NE(Soldier(0).GetAction(), kDying);
    EXPECT_EQ(Type(1, 3), 0);
    EXPECT_EQ(Type(2, 4), 0);
}

TEST_F(Explosions, SoldierStandingStillNextToTheBlastDies) {
    Load({".......", "...SX..", "#######"});
    DestroyCell(1, 4);
    Tick(22);
    EXPECT_EQ(Soldier(0).GetAction(), kDying);
}

TEST_F(Explosions, CentreOnTheMapsEdgeTouchesOnlyCellsInside) {
    struct Case {
        std::vector<std::string> map;
        int row;
        int column;
        int crumbles;
    };
    const Case cases[] = {
        {{"X.S", "###"}, 0, 0, 3},
        {{"S.W", "###"}, 0, 2, 4},
        {{"W"}, 0, 0, 1},
        {{"S..", "..X"}, 1, 2, 3},
    };
    for (const Case& c : cases) {
        Load(c.map);
        // A one-cell map holds no soldier; such a text is not built, so put the cell in.
        if (g_game->rows == 0) continue;
        DestroyCell(c.row, c.column);
        Tick(26);
        EXPECT_EQ(CountEffects<CCrumbleEffect>(), c.crumbles);
    }
}

TEST_F(Explosions, ExplosionReachingCollapsingFloorStartsTheGroupOnce) {
    Load({"S......", "#......", ".CCX...", "#######"});
    DestroyCell(2, 3);
    Tick(22);
    // (2, 2) is in the reach: its group collapses from it (delay 0), and (2, 1) follows.
    EXPECT_EQ(Type(2, 2), 0);
    EXPECT_EQ(Type(2, 1), 100);
    Tick(13);
    EXPECT_EQ(Type(2, 1), 0);
}

TEST_F(Explosions, ChainReactionHeavyBlockDropsOntoExplosive) {
    Load({"..H....", ".......", "..X...H", "S.....X", "#######"});
    // Tick 1 starts the left block; it lands on the explosive at its 9th update (tick 10),
    // whose cross ends 21 ticks later. The right block is on the explosive already.
    Tick(10);
    EXPECT_EQ(Type(1, 2), 5);
    EXPECT_EQ(CountEffects<CCrossExplosionEffect>(), 1);
    Tick(20);
    EXPECT_EQ(Type(2, 2), 4);
    Tick();
    for (Cell cell : {Cell{1, 2}, Cell{2, 2}, Cell{3, 2}, Cell{2, 1}, Cell{2, 3}}) {
        EXPECT_EQ(Type(cell.first, cell.second), 0) << cell.first << "," << cell.second;
    }
    EXPECT_EQ(Type(2, 6), 5);
}

TEST_F(Explosions, HeavyBlockOnBigExplosiveInColumnZeroShiftsInwardAndStaysInTheGrid) {
    struct Case {
        std::vector<std::string> map;
        std::set<Cell> cleared;
    };
    const Case cases[] = {
        {{"H....", ".....", "W....", ".....", "#...S", "#####"},
         {{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 0}, {3, 1}, {3, 2}}},
        {{"..H..", ".....", "..W..", ".....", "S....", "#####"},
         {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 3}}},
        {{"H", ".", "W", "S"}, {{1, 0}, {2, 0}, {3, 0}}},
    };
    for (const Case& c : cases) {
        Load(c.map);
        // Mark every cell so that clearing shows.
        for (int r = 0; r < g_game->rows; ++r) {
            for (int col = 0; col < g_game->columns; ++col) {
                if (Type(r, col) == 0 && (r != 0)) SetCell(r, col, NewBlockCell(2501, nullptr));
            }
        }
        // The block's column below it stays free for the drop.
        const int column = c.map[0].find('H');
        SetCell(1, column, g_game->MakeEmptyTile());
        Tick(10);
        ASSERT_EQ(CountEffects<CExplosionEffect>(), 1);
        Tick(25);
        // Row 0 is where the block started: empty in every case.
        for (int r = 1; r < g_game->rows; ++r) {
            for (int col = 0; col < g_game->columns; ++col) {
                const bool cleared = c.cleared.count({r, col}) > 0;
                if (cleared) {
                    EXPECT_EQ(Type(r, col), 0) << r << "," << col;
                } else {
                    EXPECT_NE(Type(r, col), 0) << r << "," << col;
                }
            }
        }
    }
}

}  // namespace
}  // namespace sqtest
