// Map queries and cell edits, map cells and their item animations and glints, the image table
// built without pictures, and bounding boxes.
#include "game/drawing/animated_tile.h"
#include "game/drawing/tile.h"
#include "game/world/cell_codes.h"
#include "game/world/map_cell.h"
#include "platform/crt.h"
#include "tests/support/headless_harness.h"

using sqtest::HeadlessGame;

// A cell blocks when it has every bit of the mask. The exit's flags are 10, so mask 2 is blocked
// and mask 5 is not, while the wall's 15 blocks both. Positions off the map are blocked for any
// mask tried here. With mask 0 the two queries differ: the empty cell 1,0 reports blocked, since
// no bits are asked for, yet it can be entered.
TEST(MapQueries, BlockedAndEnterableTable) {
    HeadlessGame game;
    game.Play({"#E_b.", "....S", "....."});
    struct Case {
        int row, column, mask;
        bool blocked, enterable;
    } cases[] = {
        {-1, 0, 2, true, false}, {0, 5, 2, true, false}, {3, 0, 0, true, false},
        {0, 0, 2, true, false},  {0, 1, 2, true, false}, {0, 2, 2, true, false},
        {0, 3, 5, false, true},  {0, 1, 5, false, true}, {0, 0, 5, true, false},
        {0, 4, 2, false, true},  {1, 0, 0, true, true},  {1, 4, 0, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCellBlocked(c.row, c.column, c.mask), c.blocked)
            << c.row << "," << c.column << " mask " << c.mask;
        EXPECT_EQ(CanEnterCell(c.row, c.column, c.mask, false), c.enterable)
            << c.row << "," << c.column << " mask " << c.mask;
    }
    // A soldier's cell can be entered when soldiers are ignored; a claim blocks it.
    EXPECT_TRUE(CanEnterCell(1, 4, 2, true));
    // The cell at 2,0 is empty and has no flags, so the claim alone changes both answers. Ignoring
    // soldiers does not ignore claims.
    g_game->occupied[2][0] = 1;
    EXPECT_TRUE(IsCellBlocked(2, 0, 2));
    EXPECT_FALSE(CanEnterCell(2, 0, 2, true));
}

// The states are written straight into the soldier, without playing them. Dying, dead and saved
// soldiers no longer block, so others may pass through their cell.
TEST(MapQueries, OnlyLivingSoldiersBlockTheirCentreCell) {
    HeadlessGame game;
    game.Play({".....", "..S..", "#####"});
    CSoldier& s = game.Soldier(0);
    struct Case {
        int action;
        uint8_t gone;
        bool blocks;
    } cases[] = {{kStandRight, 0, true},
                 {kWalkRight, 0, true},
                 {kDying, 0, false},
                 {kDead, 0, false},
                 {kSaved, 1, false}};
    for (const Case& c : cases) {
        s.action = c.action;
        s.gone = c.gone;
        EXPECT_EQ(IsCellBlocked(1, 2, 2), c.blocks) << c.action;
    }
    // A walking soldier blocks the cell holding the middle of its box only.
    s.action = kWalkRight;
    // The last case left the soldier gone, which has to be undone before it can block again.
    s.gone = 0;
    // The soldier starts at x = 64 - 9 = 55, and its box is 50 pixels wide, so its middle moves
    // from 80 to 100. That crosses the column border at 96, and the blocked cell changes from
    // column 2 to column 3.
    s.x += 20;
    EXPECT_TRUE(IsCellBlocked(1, 3, 2));
    EXPECT_FALSE(IsCellBlocked(1, 2, 2));
}

// The results are those of a division by 32 that cuts toward zero: -1 gives 0 and only -33 gives
// -1. A pixel just left of or above the map therefore yields index 0, so the index alone does not
// prove that the pixel is on the map.
TEST(MapQueries, PixelConversions) {
    HeadlessGame game;
    EXPECT_EQ(PixelToColumn(-1), 0);
    EXPECT_EQ(PixelToColumn(32), 1);
    EXPECT_EQ(PixelToRow(-33), -1);
    EXPECT_EQ(PixelToRow(31), 0);
}

TEST(CellEdits, EditsStayInsideTheMapAndKeepOrClearClaims) {
    HeadlessGame game;
    game.Play({"#b#", ".S.", "###"});
    // These four edits aim outside the 3 by 3 map, above, below and to the right. Each must do
    // nothing, neither growing the map nor writing past a row.
    g_game->ClearCell(-1, 0);
    g_game->PutBlankTile(3, 0);
    SetCell(0, 9, MakeCellForCode(1));
    g_game->PutAnimTile(7, 7, 4503);
    EXPECT_EQ(g_game->cells.size(), 3u);
    EXPECT_EQ(g_game->CellType(0, 0), 1);

    g_game->occupied[0][0] = 1;
    g_game->PutTakenItemCell(0, 0);
    // A taken item's cell drops the claim and becomes a solid stand of type 2501, with the same
    // values that the letter `_` gives in a level.
    EXPECT_EQ(g_game->occupied[0][0], 0);
    const CMapCell* stand = g_game->GetCell(0, 0);
    EXPECT_EQ(stand->GetType(), 2501);
    EXPECT_EQ(stand->GetValue(), 1);
    EXPECT_EQ(stand->GetFlags(), 2);
    EXPECT_EQ(stand->IsSolid(), 1);

    g_game->occupied[0][2] = 1;
    g_game->PutAnimTile(0, 2, 4503);
    // Unlike the other two edits tried here, putting an animation keeps the claim on the cell. The
    // cell itself is no longer solid.
    EXPECT_EQ(g_game->occupied[0][2], 1);
    EXPECT_EQ(g_game->GetCell(0, 2)->IsSolid(), 0);
    EXPECT_EQ(g_game->GetCell(0, 2)->GetFlags(), 2);

    g_game->occupied[2][1] = 1;
    g_game->PutBlankTile(2, 1);
    EXPECT_EQ(g_game->occupied[2][1], 0);
    EXPECT_EQ(g_game->GetCell(2, 1)->GetValue(), 0);
    // A blank tile has a single frame, whereas an empty cell made by the level loader picks from a
    // pool of 30.
    EXPECT_EQ(g_game->GetCell(2, 1)->Frames().size(), 1u);
}

// Setting type 0 or 2500 leaves the solid mark as it was, whether 1 or 0, but type 100 sets it. A
// cell's earlier state can thus outlive a change of type.
TEST(MapCells, TypeAndFlagRules) {
    HeadlessGame game;
    CMapCell cell;
    cell.SetSolid(1);
    cell.SetType(0);
    EXPECT_EQ(cell.IsSolid(), 1);
    cell.SetType(2500);
    EXPECT_EQ(cell.IsSolid(), 1);
    CMapCell empty;
    empty.SetType(2500);
    EXPECT_EQ(empty.IsSolid(), 0);
    empty.SetType(100);
    EXPECT_EQ(empty.IsSolid(), 1);
    EXPECT_TRUE(empty.HasFlags(0));
    CMapCell* exitCell = MakeCellForCode(2500);
    CMapCell* item = MakeCellForCode(2503);
    // All bits of the mask must be present: the exit has 10, that is 8 and 2, but the item has
    // only 2 and fails.
    EXPECT_TRUE(exitCell->HasFlags(10));
    EXPECT_FALSE(item->HasFlags(10));
    // MakeCellForCode returns a new cell, and as these were never put into the map, the test has
    // to delete them.
    delete exitCell;
    delete item;
    // An empty pool answers image 0 and keeps its choice open.
    CMapCell bare;
    EXPECT_EQ(bare.GetFrame(), g_game->images[0]);
    EXPECT_EQ(bare.frameIndex, -1);
    bare.AddFrame(g_game->images[5]);
    // Asking again after a frame was added finds it, because the empty pool did not fix a choice.
    // With one frame the pick can only be index 0.
    EXPECT_EQ(bare.GetFrame(), g_game->images[5]);
    EXPECT_EQ(bare.frameIndex, 0);
}

TEST(MapCells, ItemAnimationsFinishAfterTheirDraws) {
    HeadlessGame game;
    struct Case {
        int code;
        size_t frames;
        int finishedAt;
        uint8_t solid;
    } cases[] = {{3502, 5, 26, 1}, {3505, 5, 26, 1}, {4502, 14, 46, 0}, {4504, 14, 46, 0}};
    for (const Case& c : cases) {
        CAnimatedTile tile;
        tile.SetType(c.code);
        EXPECT_EQ(tile.animFrames.size(), c.frames) << c.code;
        EXPECT_EQ(tile.IsSolid(), c.solid) << c.code;
        // This runs one step fewer than needed, 25 for the codes 3502 and 3505 and 45 for 4502 and
        // 4504, so the next step must be the one that finishes.
        for (int i = 1; i < c.finishedAt; ++i) tile.Step();
        EXPECT_EQ(tile.IsFinished(), 0) << c.code;
        tile.Step();
        EXPECT_EQ(tile.IsFinished(), 1) << c.code;
    }
    CAnimatedTile glint;
    glint.SetType(3503);
    glint.Step();
    EXPECT_EQ(glint.animFrame, 1);  // the first step already shows the second frame
}

TEST(MapCells, ItemLifeTurnsTakenCellsIntoStandsAndGlintsBack) {
    HeadlessGame game;
    game.Play({"b....", "S....", "#####"});
    g_game->PutAnimTile(0, 1, 4504);
    g_game->PutAnimTileWithFlags(0, 2, 3502, 2);
    // Both animations step together in a window of 3 rows and 5 columns starting at 0,0. The glint
    // needs 26 steps and the taken item 46, so after 25 neither has changed.
    for (int i = 0; i < 25; ++i) g_game->StepCellLives(0, 0, 3, 5);
    EXPECT_EQ(g_game->CellType(0, 2), 3502);
    g_game->StepCellLives(0, 0, 3, 5);
    // The 26th step ends the glint, and 3502 turns back into the plain item 2502. From here on
    // that cell may start a new glint at random.
    EXPECT_EQ(g_game->CellType(0, 2), 2502);
    EXPECT_EQ(g_game->GetCell(0, 2)->GetValue(), 0);
    EXPECT_EQ(g_game->GetCell(0, 2)->Frames()[0], g_game->images[43]);
    // These 19 steps make 45 in all, one short of the end of the taken item's animation, which the
    // next call reaches.
    for (int i = 0; i < 19; ++i) g_game->StepCellLives(0, 0, 3, 5);
    EXPECT_EQ(g_game->CellType(0, 1), 4504);
    g_game->StepCellLives(0, 0, 3, 5);
    EXPECT_EQ(g_game->CellType(0, 1), 2501);
    // Cells out of the window neither glint nor step.
    g_game->PutAnimTile(1, 4, 4503);
    // Sixty steps would be more than enough for the 46 this cell needs, but the window covers row
    // 0 only and the cell is in row 1.
    for (int i = 0; i < 60; ++i) g_game->StepCellLives(0, 0, 1, 5);
    EXPECT_EQ(g_game->CellType(1, 4), 4503);
    // A window reaching past every edge of the map steps the cells inside it.
    for (int i = 0; i < 60; ++i) g_game->StepCellLives(-4, -6, 20, 30);
    EXPECT_EQ(g_game->CellType(1, 4), 2501);
}

TEST(MapCells, ItemInViewGlintsWhenItsRandomNumberIsAMultipleOf500) {
    constexpr unsigned kSeed = 4242;
    // The first frame (from 1) at which the run-time generator, seeded so, gives a multiple
    // of 500: one number is drawn per frame for a plain item in view.
    int expected = 0;
    unsigned seed = kSeed;
    while (expected < 100000) {
        ++expected;
        // The test repeats the generator's arithmetic, where unsigned overflow wraps as the
        // generator needs. The number drawn is the upper part of the seed, 15 bits wide.
        seed = seed * 214013u + 2531011u;
        if (((seed >> 16) & 0x7FFF) % 500 == 0) break;
    }
    // If no multiple of 500 turned up, the loop above stops at 100000 and the test ends here.
    ASSERT_LT(expected, 100000);
    struct Case {
        char item;
        int type;
    } cases[] = {{'p', 2502}, {'b', 2503}, {'r', 2504}, {'k', 2505}};
    for (const Case& c : cases) {
        HeadlessGame game;
        game.Play({std::string(1, c.item) + "...", "S...", "####"});
        // The item's frame is picked on its first draw, before the seeded run.
        g_game->GetCell(0, 0)->GetFrame();
        // The seed is set after the first GetFrame call, as a frame choice made during the counted
        // run would use up a number and shift the result.
        plat::crt_srand(kSeed);
        int frame = 0;
        // Allowing one frame more than expected keeps a glint that never starts from looping
        // forever, and still makes a late one fail the comparison.
        while (frame < expected + 1 && g_game->CellType(0, 0) == c.type) {
            ++frame;
            // The window holds just the item's cell, so no other cell draws from the generator.
            g_game->StepCellLives(0, 0, 1, 1);
        }
        EXPECT_EQ(frame, expected) << c.item;
        EXPECT_EQ(g_game->CellType(0, 0), c.type + 1000) << c.item;
    }
}

TEST(ImageTable, BuiltWithoutPictures) {
    HeadlessGame game;
    // The size is asserted first because the entries below are used as indices up to 131, the last
    // one.
    ASSERT_EQ(g_game->images.size(), 132u);
    struct Case {
        int entry;
        const CPictureGrid* grid;
        int cell;
    } cases[] = {
        {0, &g_game->tiles1Grid, 0},      {31, &g_game->explode1Grid, 0},
        {97, &g_game->pickups2Grid, 0},   {111, &g_game->pickups1Grid, 28},
        {112, &g_game->pickups1Grid, 39}, {113, &g_game->pickups1Grid, 30},
        {131, &g_game->tiles2Grid, 12},   {58, &g_game->tiles1Grid, 39},
        {53, &g_game->tiles2Grid, 5},     {122, &g_game->pickups1Grid, 22},
    };
    for (const Case& c : cases) {
        // An entry is tied to its picture by grid and cell number, and neighbours need not follow
        // each other: entries 111, 112 and 113 use cells 28, 39 and 30.
        EXPECT_EQ(g_game->images[c.entry]->grid, c.grid) << c.entry;
        EXPECT_EQ(g_game->images[c.entry]->cell, c.cell) << c.entry;
    }
    EXPECT_EQ(g_game->images[97]->GetHeight(), 32);
    CTile bare;
    // Even a tile that was given no grid reports a width of 32.
    EXPECT_EQ(bare.GetWidth(), 32);
}

TEST(BoundingBox, EdgesAreInside) {
    HeadlessGame game;
    // Screen points are turned into map points by adding the scroll position, so with -16 the
    // screen point 16,16 is the map point 0,0.
    g_screen.scrollX = -16;
    g_screen.scrollY = -16;
    CBoundingBox box;
    EXPECT_TRUE(box.ContainsScreenPoint(16, 17));
    EXPECT_FALSE(box.ContainsScreenPoint(16, 16));
    // Both edges count as inside, so a width of 31 covers 32 pixels, one whole cell. Screen 47 is
    // map 31 and still inside, and 48 is map 32 and outside.
    box.SetWidth(31);
    box.SetHeight(31);
    box.SetPosition(0, 0);
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {{16, 16, true}, {15, 15, false}, {47, 47, true}, {48, 47, false}, {47, 48, false}};
    for (const Case& c : cases) EXPECT_EQ(box.ContainsScreenPoint(c.x, c.y), c.inside) << c.x;
    box.SetPosition(100, 50);
    EXPECT_EQ(box.GetWidth(), 31);
    // A screen position is converted with the scroll too: 0 + -16 = -16. Moving the box in either
    // way keeps its size.
    box.SetScreenPosition(0, 0);
    EXPECT_EQ(box.GetLeft(), -16);
    EXPECT_EQ(box.GetHeight(), 31);
}
