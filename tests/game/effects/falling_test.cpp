// Falling, pushed and rolling blocks: bomb landings (on a soldier, on the exit, on the bottom
// row), a boulder rolling onto a soldier, stacked blocks, a push that ends in a drop, and
// falling that waits while another effect runs.
#include "game/effects/effect_blocks.h"
#include "game/effects/effect_build.h"
#include "game/effects/explosion.h"
#include "game/headless/replay.h"
#include "tests/support/effects_fixture.h"

namespace sqtest {
namespace {

using Falling = EffectsTest;

TEST_F(Falling, BombFallingOntoASoldierStopsAboveAndExplodes) {
    Load({"..Q..", ".....", "..S..", "#####"});
    Tick();
    EXPECT_EQ(Type(0, 2), 0);
    EXPECT_EQ(OccupiedAt(1, 2), 1);
    Tick(8);
    // It stops above the soldier, lands as a heavy block, and a cross starts on its cell.
    EXPECT_EQ(Type(1, 2), 5);
    EXPECT_EQ(OccupiedAt(1, 2), 0);
    ASSERT_EQ(CountEffects<CCrossExplosionEffect>(), 1);
    Tick(20);
    EXPECT_NE(Soldier(0).GetAction(), kDying);
    Tick();
    EXPECT_EQ(Soldier(0).GetAction(), kDying);
    EXPECT_EQ(Type(1, 2), 0);
    EXPECT_EQ(Type(3, 2), 1);
}

TEST_F(Falling, BombLandingAboveASoldierExplodesUnlessHeIsStillWalkingIn) {
    struct Case {
        const char* label;
        const char* row;  // the soldier's row, under the bomb's column 3
        int walkAfter;    // ticks before he is sent one cell right; -1 stands
        bool explodes;
    } cases[] = {
        {"standing where a plain start put him", "...S..", -1, true},
        // A selected start stands a few pixels higher until he first moves.
        {"standing where a selected start put him", "...*..", -1, true},
        // His middle has entered the column, the point half a tile in from his box's corner
        // has not.
        {"walking in under it", "..S...", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Load({"...Q..", "......", c.row, "######"});
        int ticks = 9;  // the bomb starts at once and finishes its cell at the 9th tick
        if (c.walkAfter >= 0) {
            Tick(c.walkAfter);
            ticks -= c.walkAfter;
            ASSERT_TRUE(sqtest::HeadlessGame::Click(kIconWalkRight, 2, 3));
        }
        Tick(ticks);
        ASSERT_EQ(Soldier(0).CentreColumn(), 3);
        EXPECT_EQ(Type(1, 3), 5);
        EXPECT_EQ(CountEffects<CCrossExplosionEffect>(), c.explodes ? 1 : 0);
    }
}

TEST_F(Falling, RestingBombAboveASoldierFallsIntoItsCellAndExplodesOnItsFloor) {
    Load({".....", "..Q..", "..S..", "#####"});
    Tick(9);
    EXPECT_EQ(Type(2, 2), 5);
    EXPECT_EQ(CountEffects<CCrossExplosionEffect>(), 1);
    Tick(21);
    EXPECT_EQ(Soldier(0).GetAction(), kDying);
    EXPECT_EQ(Type(3, 2), 0);
}

TEST_F(Falling, BombLandingWithoutExplosion) {
    struct Case {
        std::vector<std::string> map;
        int row;
        int column;
    };
    const Case cases[] = {
        // On the exit: it stays there as a heavy block.
        {{"..Q..", ".....", "S.E..", "#####"}, 1, 2},
        // On the bottom row.
        {{"S.Q..", "#....", "#...."}, 2, 2},
    };
    for (const Case& c : cases) {
        Load(c.map);
        Tick(40);
        EXPECT_EQ(Type(c.row, c.column), 5);
        EXPECT_EQ(CountEffects<CCrossExplosionEffect>(), 0);
        EXPECT_TRUE(g_game->effects.empty());
        EXPECT_EQ(OccupiedAt(c.row, c.column), 0);
    }
    EXPECT_EQ(Type(2, 0), 1);
}

TEST_F(Falling, BombOverAClaimedOrOccupiedCellStillStarts) {
    Load({"..Q..", ".....", "S....", "#####"});
    SetOccupied(1, 2, 1);
    Tick();
    EXPECT_EQ(Type(0, 2), 0);
    EXPECT_EQ(CountEffects<CFallingBlockEffect>(), 1);
}

TEST_F(Falling, BoulderRollsOffAnEdgeOntoASoldierDiagonallyBelow) {
    Load({"O....", "#S...", ".####"});
    Tick();
    EXPECT_EQ(Type(0, 0), 0);
    EXPECT_EQ(OccupiedAt(0, 1), 1);
    Tick(8);
    EXPECT_NE(Soldier(0).GetAction(), kDying);
    Tick();
    EXPECT_EQ(Soldier(0).GetAction(), kDying);
    // The dying soldier no longer holds the boulder, which at once starts to fall into its
    // cell and comes to rest there.
    EXPECT_EQ(OccupiedAt(0, 1), 0);
    EXPECT_EQ(OccupiedAt(1, 1), 1);
    EXPECT_EQ(CountEffects<CBallEffect>(), 1);
    Tick(9);
    EXPECT_EQ(Type(1, 1), 9);
    EXPECT_EQ(OccupiedAt(1, 1), 0);
}

TEST_F(Falling, BoulderPrefersLeftAndRespectsTheEdges) {
    struct Case {
        std::vector<std::string> map;
        int row;
        int column;  // where the upper boulder comes to rest
    };
    const Case cases[] = {
        {{"S.O..", "..O..", "#####"}, 1, 1},  // both sides free: left, then down
        {{"S#O..", "..O..", "#####"}, 1, 3},  // left blocked: right
        {{"O...S", "O....", "#####"}, 1, 1},  // column 0 never rolls left
        {{"S...O", "....O", "#####"}, 1, 3},  // last column never rolls right
        {{"S.O..", "#####"}, 0, 2},           // resting on a wall: stays
        {{"S...", "..O."}, 1, 2},             // bottom row: stays
    };
    for (const Case& c : cases) {
        Load(c.map);
        Tick(40);
        EXPECT_TRUE(g_game->effects.empty());
        EXPECT_EQ(Type(c.row, c.column), 9) << c.map[0];
    }
}

TEST_F(Falling, OfTwoBouldersRollingTowardOneGapTheLeftOneGoes) {
    // Each can roll only toward the gap between them; the row is swept from the left, so the
    // left one starts first and claims the gap, and the right one stays where it is.
    Load({"S#O.O#", "###.##", "######"});
    Tick();
    EXPECT_EQ(Type(0, 2), kEmptyCell);
    EXPECT_EQ(Type(0, 4), kBoulderCell);
    EXPECT_EQ(OccupiedAt(0, 3), 1);
    Tick(40);
    EXPECT_TRUE(g_game->effects.empty());
    EXPECT_EQ(Type(1, 3), kBoulderCell);
    EXPECT_EQ(Type(0, 2), kEmptyCell);
    EXPECT_EQ(Type(0, 4), kBoulderCell);
}

TEST_F(Falling, StackedHeavyBlocksStartTogetherAndBombsOneAfterAnother) {
    Load({"..H..", "..H..", ".....", "S....", "#####"});
    Tick();
    EXPECT_EQ(CountEffects<CDropBlockEffect>(), 2);
    EXPECT_EQ(Type(0, 2), 0);
    EXPECT_EQ(Type(1, 2), 0);
    Tick(18);
    EXPECT_EQ(Type(2, 2), 5);
    EXPECT_EQ(Type(3, 2), 5);
    EXPECT_EQ(Type(1, 2), 0);

    Load({"..Q..", "..Q..", ".....", ".....", "S....", "#####"});
    Tick();
    EXPECT_EQ(CountEffects<CFallingBlockEffect>(), 1);
    EXPECT_EQ(Type(0, 2), 7);
    Tick(7);
    EXPECT_EQ(Type(0, 2), 7);
    Tick();
    EXPECT_EQ(Type(0, 2), 0);
    EXPECT_EQ(CountEffects<CFallingBlockEffect>(), 2);
}

TEST_F(Falling, HeavyBlockLandingAboveASoldierKillsTheFirstCentredBelow) {
    Load({"..H..", ".....", "..S..", "#####"});
    // The soldier blocks the cell below the block's second cell.
    Tick(9);
    EXPECT_EQ(Type(1, 2), 0);
    EXPECT_NE(Soldier(0).GetAction(), kDying);
    Tick();
    EXPECT_EQ(Soldier(0).GetAction(), kDying);
    // Now dying, it no longer holds the block, which at once drops on into its cell.
    EXPECT_EQ(Type(1, 2), 0);
    EXPECT_EQ(OccupiedAt(2, 2), 1);
    EXPECT_EQ(CountEffects<CDropBlockEffect>(), 1);
}

TEST_F(Falling, RestingBlockAboveAStandingSoldierWaits) {
    Load({"..H..", "..S..", "#####"});
    Tick(30);
    EXPECT_EQ(Type(0, 2), 5);
    EXPECT_NE(Soldier(0).GetAction(), kDying);
}

TEST_F(Falling, PushSlidesTheBlockWhichThenDrops) {
    Load({".....", ".*H..", "###.#", "###.#", "#####"});
    CReplayRunner runner;
    std::string why;
    ASSERT_TRUE(runner.ClickIcon(kIconPushRight, 1, 2, why)) << why;
    EXPECT_EQ(Type(1, 2), 0);
    EXPECT_EQ(OccupiedAt(1, 2), 1);
    Tick(11);
    EXPECT_EQ(CountEffects<CPushBlockEffect>(), 1);
    EXPECT_EQ(OccupiedAt(1, 2), 1);
    Tick();
    // The push ends over a gap: a drop starts from the new cell in the same tick.
    EXPECT_EQ(OccupiedAt(1, 2), 0);
    EXPECT_EQ(Type(1, 3), 0);
    EXPECT_EQ(CountEffects<CDropBlockEffect>(), 1);
    // It passes (2, 3) and, still unsupported, drops on at once.
    Tick(7);
    EXPECT_EQ(OccupiedAt(3, 3), 0);
    Tick();
    EXPECT_EQ(OccupiedAt(3, 3), 1);
    Tick(9);
    EXPECT_EQ(Type(3, 3), 5);
    EXPECT_EQ(Type(2, 3), 0);
    EXPECT_EQ(Soldier(0).CentreColumn(), 2);
}

TEST_F(Falling, PushOntoAFloorSettlesAsAHeavyBlock) {
    Load({".....", ".*H..", "#####"});
    CReplayRunner runner;
    std::string why;
    ASSERT_TRUE(runner.ClickIcon(kIconPushRight, 1, 2, why)) << why;
    Tick(12);
    CMapCell* cell = g_game->GetCell(1, 3);
    EXPECT_EQ(cell->GetType(), 5);
    EXPECT_EQ(cell->GetValue(), 1);
    EXPECT_EQ(cell->GetFlags(), 15);
    EXPECT_EQ(OccupiedAt(1, 2), 0);
    EXPECT_EQ(OccupiedAt(1, 3), 0);
}

TEST_F(Falling, FallingWaitsWhileABuildOrAPushRuns) {
    struct Case {
        bool build;
        int startTick;
    };
    for (const Case& c : {Case{true, 19}, Case{false, 12}}) {
        Load({"....H", ".*H..", "#####"});
        // The block at (0, 4) is held only by (1, 4) being built into or pushed past.
        if (c.build) {
            CBuildEffect* build = new CBuildEffect();
            build->SetPosition(0, 0);
            g_game->AddObject(build);
        } else {
            CReplayRunner runner;
            std::string why;
            ASSERT_TRUE(runner.ClickIcon(kIconPushRight, 1, 2, why)) << why;
        }
        Tick(c.startTick - 1);
        EXPECT_EQ(Type(0, 4), 5);
        Tick();
        EXPECT_EQ(Type(0, 4), 0) << (c.build ? "build" : "push");
    }
}

}  // namespace
}  // namespace sqtest
