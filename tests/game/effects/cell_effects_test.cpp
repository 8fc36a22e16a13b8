// Building, breaking and crumbling: the 19-tick build, the collapse of connected floor cell by
// cell in its delays, and the crumbling remains of a destroyed cell.
#include "game/drawing/tile.h"
#include "game/effects/effect_blocks.h"
#include "game/effects/effect_break.h"
#include "game/effects/effect_build.h"
#include "game/effects/effect_crumble.h"
#include "game/effects/explosion.h"
#include "game/headless/replay.h"
#include "game/ui/interface.h"
#include "tests/support/effects_fixture.h"

namespace sqtest {
namespace {

using CellEffects = EffectsTest;

// A finished effect stays in the list until every effect there is done, and then the list is
// emptied in that same tick. The crumble is the only effect here, so it vanishes at its 41st tick
// and its pointer must not be read after that.
TEST_F(CellEffects, ShotBreakableCellIsClearedAtOnceAndCrumblesFor41Ticks) {
    Load({".B..", "S...", "####"});
    DestroyCell(0, 1);
    EXPECT_EQ(Type(0, 1), 0);
    EXPECT_FALSE(g_game->GetCell(0, 1)->IsSolid());
    ASSERT_EQ(g_game->effects.size(), 1u);
    CCrumbleEffect* crumble = FirstEffect<CCrumbleEffect>();
    ASSERT_NE(crumble, nullptr);
    EXPECT_EQ(crumble->GetKind(), 100);
    EXPECT_EQ(crumble->box.GetLeft(), 32);
    EXPECT_EQ(crumble->box.GetTop(), 0);
    Tick(40);
    ASSERT_EQ(g_game->effects.size(), 1u);
    EXPECT_FALSE(crumble->IsDone());
    EXPECT_EQ(crumble->box.GetTop(), 20);
    EXPECT_EQ(crumble->frameIndex, 4);
    Tick();
    EXPECT_TRUE(g_game->effects.empty());
}

TEST_F(CellEffects, BuildPutsAWallInItsCellAtThe19thUpdateOnly) {
    Load({"S...", "####"});
    CBuildEffect* build = new CBuildEffect();
    build->SetPosition(2 * 32, 0);
    g_game->AddObject(build);
    Tick(18);
    EXPECT_EQ(Type(0, 2), 0);
    EXPECT_FALSE(build->IsDone());
    EXPECT_EQ(build->frameIndex, 6);
    Tick();
    CMapCell* cell = g_game->GetCell(0, 2);
    EXPECT_EQ(cell->GetType(), 1);
    EXPECT_EQ(cell->GetValue(), 1);
    EXPECT_EQ(cell->GetFlags(), 15);
    EXPECT_TRUE(cell->IsSolid());
    ASSERT_EQ(cell->Frames().size(), 1u);
    EXPECT_EQ(cell->Frames()[0], g_game->ImageAt(50));
    EXPECT_TRUE(g_game->effects.empty());
}

TEST_F(CellEffects, BuildLeavesACellTakenMeanwhileAndGivesTheBlockBack) {
    enum Taker { kNothing, kRestingBlock, kClaim, kSoldier };
    struct Case {
        const char* label;
        Taker taker;
        int type;    // of the cell after the build's 19th update
        int blocks;  // the count, one block having been spent on the build
    } cases[] = {
        {"free cell is built", kNothing, 1, 0},
        {"a heavy block came to rest in it", kRestingBlock, 5, 1},
        {"a moving block has claimed it", kClaim, 0, 1},
        {"a soldier stands in it", kSoldier, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Load({c.taker == kSoldier ? "*.S." : "*...", "####"}, {0, 0, 0, 1});
        g_interface.AddBlocks(-1);
        CBuildEffect* build = new CBuildEffect();
        build->SetPosition(2 * 32, 0);
        g_game->AddObject(build);
        Tick(10);
        if (c.taker == kRestingBlock) SetCell(0, 2, NewBlockCell(5, nullptr));
        if (c.taker == kClaim) SetOccupied(0, 2, 1);
        Tick(9);
        EXPECT_TRUE(g_game->effects.empty());
        EXPECT_EQ(Type(0, 2), c.type);
        EXPECT_EQ(g_interface.blocks, c.blocks);
    }
}

TEST_F(CellEffects, BuildOnAnItemCellJustTakenPutsAWallThere) {
    // He takes the block item on his way and turns to build on its cell; the item's taken
    // animation ends as a stand while the block grows, and the build replaces the stand.
    Load({"......", "*k....", "######"});
    CReplayRunner runner;
    std::string why;
    ASSERT_TRUE(runner.ClickIcon(kIconWalkRight, 1, 2, why)) << why;
    Tick(44);
    ASSERT_EQ(Type(1, 1), kBlockItemCell + kTakenOffset);
    ASSERT_EQ(g_interface.blocks, 1);
    ASSERT_TRUE(runner.ClickToolbar(kIconBlocksTool, why)) << why;
    Tick();
    ASSERT_TRUE(runner.ClickIcon(kIconBuild, 1, 1, why)) << why;
    EXPECT_EQ(g_interface.blocks, 0);
    Tick(18);
    EXPECT_EQ(Type(1, 1), kStandCell);
    Tick();
    EXPECT_TRUE(g_game->effects.empty());
    EXPECT_EQ(Type(1, 1), kWallCell);
    EXPECT_EQ(g_interface.blocks, 0);
}

TEST_F(CellEffects, BuildOrderedInPlayLeavesWhatCameIntoItsCell) {
    // The selected soldier builds on the cell (1, 3); then the other soldier (index 0) pushes
    // a block into it, walks into it or builds on it too. A build that finds its cell taken
    // leaves it and gives its block back, so no block is lost and none spent twice.
    struct Case {
        const char* label;
        const char* soldiersRow;
        int after;  // ticks between the build and the other soldier's order
        int icon;   // of the other order, on the cell (1, column)
        int column;
        int type;    // of (1, 3) once everything has come to rest
        int blocks;  // left of the level's two
    } cases[] = {
        {"a pushed block came to rest in it", ".SH.*.", 2, kIconPushRight, 2, kHeavyCell, 2},
        {"a pushed block is moving into it", ".SH.*.", 10, kIconPushRight, 2, kHeavyCell, 2},
        {"a soldier walked into it", "..S.*.", 1, kIconWalkRight, 3, kEmptyCell, 2},
        {"another build filled it first", "..S.*.", 1, kIconBuild, 3, kWallCell, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Load({"......", c.soldiersRow, "######"}, {0, 0, 0, 2});
        CReplayRunner runner;
        std::string why;
        ASSERT_TRUE(runner.ClickToolbar(kIconBlocksTool, why)) << why;
        Tick();
        ASSERT_TRUE(runner.ClickIcon(kIconBuild, 1, 3, why)) << why;
        Tick(c.after);
        ASSERT_TRUE(runner.ClickSoldier(0, why)) << why;
        if (c.icon == kIconBuild) {
            ASSERT_TRUE(runner.ClickToolbar(kIconBlocksTool, why)) << why;
        }
        Tick();
        ASSERT_TRUE(runner.ClickIcon(c.icon, 1, c.column, why)) << why;
        Tick(40);
        EXPECT_TRUE(g_game->effects.empty());
        EXPECT_EQ(Type(1, 3), c.type);
        EXPECT_EQ(g_interface.blocks, c.blocks);
    }
}

TEST_F(CellEffects, HeavyBlockDroppingIntoABuildIsKept) {
    // A block already dropping when the build starts lands in the build's cell first.
    Load({"*.H.", "....", "####"}, {0, 0, 0, 1});
    Tick();
    ASSERT_EQ(CountEffects<CDropBlockEffect>(), 1);
    g_interface.AddBlocks(-1);
    CBuildEffect* build = new CBuildEffect();
    build->SetPosition(2 * 32, 32);
    g_game->AddObject(build);
    Tick(19);
    EXPECT_EQ(Type(1, 2), 5);
    EXPECT_EQ(OccupiedAt(1, 2), 0);
    EXPECT_EQ(g_interface.blocks, 1);
}

// The build is updated by hand because a game tick would empty the list as soon as its only effect
// was done. Its 19th update places the wall, DestroyCell removes it, and 30 further updates must
// not put it back.
TEST_F(CellEffects, FinishedBuildWaitingInTheListChangesNothingMore) {
    Load({"S...", "####"});
    CBuildEffect* build = new CBuildEffect();
    build->SetPosition(2 * 32, 0);
    for (int i = 0; i < 19; ++i) build->Update();
    g_game->AddObject(build);
    ASSERT_EQ(Type(0, 2), 1);
    DestroyCell(0, 2);
    ASSERT_EQ(Type(0, 2), 0);
    for (int i = 0; i < 30; ++i) build->Update();
    EXPECT_EQ(Type(0, 2), 0);
}

TEST_F(CellEffects, BreakEffectWaitsItsDelayThenBlanksAndEnds) {
    struct Case {
        int delay;
        int blankUpdate;
        int doneUpdate;
    };
    // The cell blanks at update delay + 9 and the effect ends at delay + 26: a delay of 3 gives 12
    // and 29.
    for (const Case& c : {Case{0, 9, 26}, Case{10, 19, 36}, Case{3, 12, 29}}) {
        SCOPED_TRACE(c.delay);
        Load({"S...", "#CC#"});
        // Type 100 is what DestroyCell gives the cells of a collapsing group; it is set by hand
        // here so that a single effect can be tested without its neighbours.
        g_game->GetCell(1, 1)->SetType(100);
        CBreakEffect* effect = new CBreakEffect();
        effect->SetCell(1, 1);
        effect->SetDelay(c.delay);
        for (int update = 1; update <= c.doneUpdate; ++update) {
            effect->Update();
            EXPECT_EQ(Type(1, 1), update < c.blankUpdate ? 100 : 0) << "update " << update;
            EXPECT_EQ(effect->IsDone() != 0, update == c.doneUpdate) << "update " << update;
        }
        EXPECT_FALSE(g_game->GetCell(1, 1)->IsSolid());
        EXPECT_EQ(g_game->GetCell(1, 1)->GetValue(), 0);
        EXPECT_EQ(effect->GetKind(), 100);
        // This effect never joined the game's list, so the test still owns it.
        delete effect;
    }
}

// A sound tick of 0 to 19 comes before the end of both effects, 26 updates for a break without
// delay and 41 for a crumble. Fifty fresh pairs give a value that varies between objects many
// chances to leave that range.
TEST_F(CellEffects, BreakSoundTickIsWithinTheAnimation) {
    Load({"S...", "####"});
    for (int i = 0; i < 50; ++i) {
        CBreakEffect breakEffect;
        CCrumbleEffect crumble;
        EXPECT_GE(breakEffect.soundTick, 0);
        EXPECT_LT(breakEffect.soundTick, 20);
        EXPECT_GE(crumble.soundTick, 0);
        EXPECT_LT(crumble.soundTick, 20);
    }
}

// The delays of a collapse, cell by cell, as (row, column, delay).
struct Delay {
    int row;
    int column;
    int delay;
};

// Keeps the order of the effect list, which the collapse test compares index by index with the
// order of the walk.
std::vector<Delay> Delays() {
    std::vector<Delay> out;
    for (CEffect* effect : g_game->effects) {
        if (auto* b = dynamic_cast<CBreakEffect*>(effect))
            out.push_back({b->row, b->column, b->delay});
    }
    return out;
}

// Each cell's delay is 5 more than that of the cell it was reached from, not 5 times its distance
// from the start. In the second map the walk goes down, right and up, so (1, 2) gets 15 although
// it touches the first cell.
TEST_F(CellEffects, CollapseDelaysFollowTheDepthFirstWalk) {
    struct Case {
        std::vector<std::string> map;
        int row;
        int column;
        std::vector<Delay> expected;
    };
    const Case cases[] = {
        {{"S......", "#CCCCC#"}, 1, 3, {{1, 3, 0}, {1, 2, 5}, {1, 1, 10}, {1, 4, 5}, {1, 5, 10}}},
        {{"S....", "#CC..", "#CC..", "#####"},
         1,
         1,
         {{1, 1, 0}, {2, 1, 5}, {2, 2, 10}, {1, 2, 15}}},
        {{"CS", "C#"}, 0, 0, {{0, 0, 0}, {1, 0, 5}}},
    };
    for (const Case& c : cases) {
        Load(c.map);
        DestroyCell(c.row, c.column);
        const std::vector<Delay> got = Delays();
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].row, c.expected[i].row) << i;
            EXPECT_EQ(got[i].column, c.expected[i].column) << i;
            EXPECT_EQ(got[i].delay, c.expected[i].delay) << i;
            // Before the first tick the whole group is already marked 100 but still solid, so it
            // carries weight until each cell blanks.
            EXPECT_EQ(Type(got[i].row, got[i].column), 100);
            EXPECT_TRUE(g_game->GetCell(got[i].row, got[i].column)->IsSolid());
        }
        for (CEffect* effect : g_game->effects) {
            auto* b = dynamic_cast<CBreakEffect*>(effect);
            ASSERT_NE(b, nullptr);
            // The box starts half a cell left of and above its cell: row 1, column 3 gives left 80
            // and top 16.
            EXPECT_EQ(b->box.GetLeft(), b->column * 32 - 16);
            EXPECT_EQ(b->box.GetTop(), b->row * 32 - 16);
        }
    }
}

TEST_F(CellEffects, CollapsingRowFallsCellByCellAndTheSoldierOnItDrops) {
    Load({"...S...", "#CCCCC#", ".......", "#######"});
    DestroyCell(1, 3);
    // Each cell blanks 9 updates after its delay: the middle first, then outward.
    Tick(8);
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(Type(1, c), 100) << c;
    Tick();
    EXPECT_EQ(Type(1, 3), 0);
    EXPECT_EQ(Type(1, 2), 100);
    // Tick 14 is delay 5 plus 9, for both neighbours of the middle.
    Tick(5);
    EXPECT_EQ(Type(1, 2), 0);
    EXPECT_EQ(Type(1, 4), 0);
    EXPECT_EQ(Type(1, 1), 100);
    // Tick 19 is delay 10 plus 9, for the two ends.
    Tick(5);
    EXPECT_EQ(Type(1, 1), 0);
    EXPECT_EQ(Type(1, 5), 0);
    // The collapse never holds back the soldier, who falls two cells and lives.
    Tick(60);
    EXPECT_EQ(Soldier(0).CentreRow(), 2);
    EXPECT_NE(Soldier(0).GetAction(), kDead);
    EXPECT_NE(Soldier(0).GetAction(), kDying);
}

TEST_F(CellEffects, BlankDoesNotWipeABlockThatCameToRestInAClearedCell) {
    Load({"S....", "#CC..", "#####"});
    DestroyCell(1, 1);
    CBreakEffect* late = nullptr;
    for (CEffect* e : g_game->effects) {
        auto* b = dynamic_cast<CBreakEffect*>(e);
        if (b && b->column == 2) late = b;
    }
    ASSERT_NE(late, nullptr);
    // Something clears the cell and a heavy block settles there before its blank.
    g_game->ClearCell(1, 2);
    // The wall below keeps the block at rest, so only the late blank, due at tick 14 (delay 5 plus
    // 9), could remove it. Forty ticks run past that effect's end at 31.
    SetCell(1, 2, NewBlockCell(5, nullptr));
    Tick(40);
    EXPECT_EQ(Type(1, 2), 5);
    EXPECT_EQ(Type(1, 1), 0);
}

TEST_F(CellEffects, OnlyBreaksAndCrumblesLetFallingStart) {
    Load({"S.H.", "#...", "####"});
    // The heavy block over a free cell starts in the first tick unless something holds it.
    CCrumbleEffect* crumble = new CCrumbleEffect();
    g_game->AddObject(crumble);
    CBreakEffect* breakEffect = new CBreakEffect();
    // Cell (5, 5) lies outside this 3 by 4 map and the delay of 50 outlasts the single tick, so
    // the break is merely present and touches no cell under test.
    breakEffect->SetCell(5, 5);
    breakEffect->SetDelay(50);
    g_game->AddObject(breakEffect);
    Tick();
    EXPECT_EQ(Type(0, 2), 0);
    // The started block has left its own cell and claims the one below while it falls.
    EXPECT_EQ(OccupiedAt(1, 2), 1);
}

}  // namespace
}  // namespace sqtest
