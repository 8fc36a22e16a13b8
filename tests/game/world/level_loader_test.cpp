// Loading level texts: sizes, soldiers and selection, centring of small maps, tool counts,
// info lines, and the texts that are not built (each reason), padded or cut.
#include "game/drawing/tile.h"
#include "game/world/map_cell.h"
#include "tests/support/headless_harness.h"

using sqtest::HeadlessGame;
using sqtest::LevelText;

namespace {

// Draws a room as text rows: side walls, a full bottom row and a soldier `S` standing on it at the
// left. Box(6, 4) gives "#....#", "#....#", "#S...#", "######", so the top stays open. Width needs
// to be at least 3 and height at least 2: at width 2 the soldier would replace the right wall, and
// at height 1 the index height - 2 would be negative.
std::vector<std::string> Box(int width, int height) {
    std::vector<std::string> map(height, "#" + std::string(width - 2, '.') + "#");
    map[height - 2][1] = 'S';
    map[height - 1] = std::string(width, '#');
    return map;
}

}  // namespace

// With 32-pixel cells a 14 by 11 map covers 448 by 352 pixels. On a 640 by 480 screen that leaves
// (640 - 448) / 2 = 96 pixels at each side, and (480 - 32 - 352) / 2 = 48 vertically, which
// matches the scroll of -96, -48. On 415 lines the odd rest of 31 halves to 15. The 30-column map
// is wider than the screen and starts at -16 instead.
TEST(LevelLoader, SmallMapsAreCentred) {
    struct Case {
        int screenWidth, screenHeight, width, height, scrollX, scrollY;
    } cases[] = {
        {640, 480, 14, 11, -96, -48},
        {480, 415, 14, 11, -16, -15},
        {640, 480, 30, 13, -16, -16},
    };
    for (const Case& c : cases) {
        HeadlessGame game(c.screenWidth, c.screenHeight);
        game.Play(Box(c.width, c.height));
        EXPECT_EQ(g_screen.scrollX, c.scrollX) << c.width << "x" << c.height;
        EXPECT_EQ(g_screen.scrollY, c.scrollY) << c.width << "x" << c.height;
        // The target is compared only where both sizes are within 14 by 11, which leaves out the
        // 30 by 13 case. On larger maps it may differ from the scroll position, as the 14 by 28
        // map below shows.
        if (c.width <= 14 && c.height <= 11) {
            EXPECT_EQ(g_screen.targetX, c.scrollX);
            EXPECT_EQ(g_screen.targetY, c.scrollY);
        }
    }
    // A tall narrow map centres its columns, then the selection's target moves the view.
    HeadlessGame game;
    game.Play(Box(14, 28));
    EXPECT_EQ(g_screen.scrollX, -96);
    // Target and scroll differ here by 80 pixels: the view is still centred while its target has
    // already gone to -16.
    EXPECT_EQ(g_screen.targetX, -16);
}

TEST(LevelLoader, ToolCountsAreTheTextsAndTheToolModeIsReset) {
    HeadlessGame game;
    // Three bullets are given first, so the later count of 2 shows that loading replaces a count
    // and does not add to it.
    game.Play(Box(6, 4), {0, 3, 0, 0});
    // A tool mode is set by hand so that the reset done by the load can be seen.
    g_interface.toolMode = kToolShoot;
    g_game->LoadLevel(
        "width=6&height=4&map=1,1,1,1,1,1,1,0,0,0,0,1,1,5000,0,0,0,1,1,1,1,1,1,1"
        "&axes=&bullets=2&rockets= 1&blocks=x&pushes=&kamikazes=&info=&name=T");
    // Count texts are read leniently: an empty one gives 0, " 1" with its leading space gives 1
    // and the letter x gives 0. None of them stops the level from being built.
    EXPECT_EQ(g_interface.axes, 0);
    EXPECT_EQ(g_interface.bullets, 2);
    EXPECT_EQ(g_interface.rockets, 1);
    EXPECT_EQ(g_interface.blocks, 0);
    EXPECT_EQ(g_interface.toolMode, kToolNone);
    EXPECT_TRUE(g_game->infoLines.empty());
}

TEST(LevelLoader, KeysAreNotReadOnlyPositions) {
    HeadlessGame game;
    std::string text = LevelText(Box(6, 4));
    // Only the five letters of the first key are replaced, so its "=6" stays and the text still
    // has the same number of fields.
    text.replace(0, 5, "wide");
    game.Play(text);
    EXPECT_EQ(g_game->columns, 6);
    // Swapping width and height swaps the map's size.
    g_game->LoadLevel("height=4&width=6&map=5000&a=0&b=0&r=0&k=0&p=0&q=0&info=&m=-1&name=X");
    // The first field gives the columns whatever its key says, so "height=4" makes 4 columns. One
    // map code is enough for these 24 cells, since the rest are padded.
    EXPECT_EQ(g_game->columns, 4);
    EXPECT_EQ(g_game->rows, 6);
}

// `S` starts a soldier and `*` one that is marked as selected. Without a star the first soldier is
// selected. With two stars the later one gets selectedIndex, yet both keep their selected flag, so
// the flags alone don't tell which soldier the interface holds.
TEST(LevelLoader, SelectionFollowsTheStartCodes) {
    struct Case {
        std::vector<std::string> map;
        int selectedIndex;
        std::vector<int> selectedFlags;
    } cases[] = {
        {{"......", ".S..S.", "######"}, 0, {1, 0}},
        {{"......", ".S..*.", "######"}, 1, {0, 1}},
        {{"......", ".*..*.", "######"}, 1, {1, 1}},
    };
    for (const Case& c : cases) {
        HeadlessGame game;
        game.Play(c.map);
        EXPECT_EQ(g_interface.selectedIndex, c.selectedIndex);
        // Comparing the raw pointers proves that the interface refers to the very soldier in the
        // list and not to an equal copy.
        EXPECT_EQ(g_interface.selectedSoldier.get(), g_game->soldiers[c.selectedIndex].get());
        for (size_t i = 0; i < c.selectedFlags.size(); ++i) {
            EXPECT_EQ(g_game->soldiers[i]->selected, c.selectedFlags[i]);
        }
    }
}

TEST(LevelLoader, CellsFollowTheCodeTable) {
    HeadlessGame game;
    // Each letter stands for one cell whose stored values are listed below by row and column. The
    // `S` at 2,3 leaves an empty cell of type 0, because a soldier is kept in the soldiers list
    // and not in the map.
    game.Play({"#BCXH", "OE_pb", "rk^S.", "....."});
    struct Case {
        int row, column, type, value, flags, solid;
    } cases[] = {
        {0, 0, 1, 3, 15, 1},    {0, 1, 2, 1, 15, 1},   {0, 2, 3, 1, 15, 1},
        {0, 3, 4, 1, 15, 1},    {0, 4, 5, 1, 15, 1},   {1, 0, 9, 1, 15, 1},
        {1, 1, 2500, 0, 10, 0}, {1, 2, 2501, 1, 2, 1}, {1, 3, 2502, 0, 2, 1},
        {1, 4, 2503, 0, 2, 1},  {2, 0, 2504, 0, 2, 1}, {2, 1, 2505, 0, 2, 1},
        {2, 2, 2506, 0, 15, 1}, {2, 3, 0, 0, 0, 0},    {3, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const CMapCell* cell = g_game->GetCell(c.row, c.column);
        // The assert ends the test on a null cell, before the lines below would dereference it.
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetType(), c.type) << c.row << "," << c.column;
        EXPECT_EQ(cell->GetValue(), c.value) << c.type;
        EXPECT_EQ(cell->GetFlags(), c.flags) << c.type;
        EXPECT_EQ(cell->IsSolid(), c.solid) << c.type;
    }
    // Codes listed nowhere, also run-time types, make empty cells; 10 is a heavy block.
    g_game->LoadLevel("width=5&height=1&map=100,3502,4502,10,5000&a=&b=&r=&k=&p=&q=&info=&name=X");
    for (int c = 0; c < 3; ++c) EXPECT_EQ(g_game->CellType(0, c), 0);
    // Map codes and cell types are separate numbers: code 10 is stored as type 5, the same type
    // that `H` gives above.
    EXPECT_EQ(g_game->CellType(0, 3), 5);
    EXPECT_EQ(g_game->GetCell(0, 0)->Frames().size(), 30u);
    // Every empty cell picks from the one pool instead of a copy of its own.
    EXPECT_EQ(&g_game->GetCell(0, 0)->Frames(), &g_game->GetCell(0, 1)->Frames());
}

// A break comes after a space, and that space stays at the end of its line, so joining the
// expected lines gives back the text, double spaces included. The first text has 46 characters and
// is split into 39 and 7, while the one of 45 stays whole.
TEST(LevelLoader, InfoLinesBreakAtSpaces) {
    struct Case {
        std::string info;
        std::vector<std::string> lines;
    } cases[] = {
        {"Two above, one below, work together to escape.",
         {"Two above, one below, work together to ", "escape."}},
        {"Be sure to plan ahead!  Think about what needs to be done and consider the "
         "consequences of your actions (positive and negative).",
         {"Be sure to plan ahead!  Think about what needs ",
          "to be done and consider the consequences of your ", "actions (positive and negative)."}},
        {"Short and sweet.", {"Short and sweet."}},
        {"", {}},
        {"Exactly forty-five characters long, with a s.",
         {"Exactly forty-five characters long, with a s."}},
        // Nothing the rules can break: the rest makes one line.
        {std::string(50, 'x'), {std::string(50, 'x')}},
        {"word " + std::string(60, 'y'), {"word ", std::string(60, 'y')}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BreakInfoText(c.info), c.lines) << c.info;
    }
    EXPECT_EQ(BreakInfoText(cases[1].info)[0].size(), 47u);
    // This line has 49 characters, so 45 is not the greatest length of a line, only the length up
    // to which a text was left unbroken above.
    EXPECT_EQ(BreakInfoText(cases[1].info)[1].size(), 49u);
    EXPECT_EQ(BreakInfoText(cases[1].info)[2].size(), 32u);
}

TEST(LevelLoader, MalformedTextsAreNotBuilt) {
    struct Case {
        const char* label;
        std::string text;
    } cases[] = {
        {"fewer than 10 fields", "width=3&height=1&map=5000,0,0&axes=0"},
        {"a field without =", "width=3&height=1&map5000&a=&b=&r=&k=&p=&q=&info=x&name=N"},
        {"width below 1", "width=0&height=1&map=5000&a=&b=&r=&k=&p=&q=&info=&name=N"},
        {"height not a number", "width=3&height=tall&map=5000&a=&b=&r=&k=&p=&q=&info=&name=N"},
        {"too many cells", "width=1000&height=101&map=5000&a=&b=&r=&k=&p=&q=&info=&name=N"},
        {"huge numbers",
         "width=99999999999&height=99999999999&map=5000&a=&b=&r=&k=&p=&q=&info=&name=N"},
        {"no soldier", "width=3&height=1&map=0,1,0&a=&b=&r=&k=&p=&q=&info=&name=N"},
        {"soldier only past the map",
         "width=2&height=1&map=0,0,5000&a=&b=&r=&k=&p=&q=&info=&name=N"},
    };
    for (const Case& c : cases) {
        HeadlessGame game;
        // A good level with one of each tool is loaded first, so the checks below show that a
        // rejected text also clears the old map, soldiers, selection and counts.
        game.Play({"....", ".S..", "####"}, {1, 1, 1, 1});
        g_game->LoadLevel(c.text);
        EXPECT_EQ(g_game->rows, 0) << c.label;
        EXPECT_EQ(g_game->columns, 0) << c.label;
        EXPECT_TRUE(g_game->cells.empty()) << c.label;
        EXPECT_TRUE(g_game->soldiers.empty()) << c.label;
        EXPECT_EQ(g_interface.selectedSoldier.get(), nullptr) << c.label;
        EXPECT_EQ(g_interface.bullets + g_interface.axes, 0) << c.label;
        // The assert guards the index 0 on the next line, which would be undefined on an empty
        // list.
        ASSERT_FALSE(g_game->infoLines.empty()) << c.label;
        EXPECT_EQ(g_game->infoLines[0], "This level could not be read.") << c.label;
        // Only the toolbar is offered, and play ticks run on the empty map.
        EXPECT_EQ(HeadlessGame::CountIcons(kIconRestart), 1);
        EXPECT_EQ(HeadlessGame::CountIcons(kIconWalkRight), 0);
        game.Tick(3);
        EXPECT_EQ(g_screen.state, kStatePlay);
    }
}

TEST(LevelLoader, ShortMapsArePaddedAndLongOnesCut) {
    HeadlessGame game;
    game.Play("width=3&height=2&map=1,5000&a=&b=&r=&k=&p=&q=&info=&name=N");
    // Two codes for six cells: the wall and the soldier fill 0,0 and 0,1, and the other four cells
    // become empty ones. The second row has no code at all and still gets its full width.
    ASSERT_EQ(g_game->cells.size(), 2u);
    for (const auto& row : g_game->cells) EXPECT_EQ(row.size(), 3u);
    EXPECT_EQ(g_game->CellType(0, 0), 1);
    EXPECT_EQ(g_game->CellType(1, 2), 0);
    // The claims grid has to have the same size as the cells, because both are indexed by the same
    // row and column.
    EXPECT_EQ(g_game->occupied[1].size(), 3u);
    // Only the first two codes fit this 2 by 1 map. The others and the trailing comma are dropped
    // without the text being refused.
    g_game->LoadLevel("width=2&height=1&map=5000,1,1,1,1,2500,&a=&b=&r=&k=&p=&q=&info=&name=N");
    ASSERT_EQ(g_game->cells.size(), 1u);
    EXPECT_EQ(g_game->cells[0].size(), 2u);
    EXPECT_EQ(g_game->CellType(0, 1), 1);
    // The ticks run with a soldier on a map of one row, where there is no row below it to look at.
    game.Tick(2);
}

TEST(LevelLoader, WithoutAnImageTableTheMapHasRowsButNoCells) {
    HeadlessGame game;
    // The table holds plain pointers, so the tiles are deleted before the list is cleared.
    // Clearing alone would leak them, and deleting alone would leave dangling entries.
    for (CTile* tile : g_game->images) delete tile;
    g_game->images.clear();
    g_game->LoadLevel(LevelText({"....", ".S..", "####"}, {0, 2, 0, 0}));
    EXPECT_EQ(g_game->rows, 3);
    EXPECT_EQ(g_game->cells.size(), 3u);
    // Rows are counted but hold no cells, so the row count alone does not make a column index
    // valid here. The `S` yields no soldier either, while the tool counts are still read.
    EXPECT_TRUE(g_game->cells[0].empty());
    EXPECT_TRUE(g_game->soldiers.empty());
    EXPECT_EQ(g_interface.bullets, 2);
    // The double negation passes when the cell is blocked. A cell missing from an empty row counts
    // as blocked and, on the next line, can't be entered even with soldiers ignored.
    EXPECT_FALSE(IsCellBlocked(2, 0, 0) == false);
    EXPECT_FALSE(CanEnterCell(0, 0, 0, true));
}

TEST(LevelLoader, LoadingTwiceGivesTheSameLevel) {
    HeadlessGame game;
    const std::string text = LevelText({"#....#", "#S.Sb#", "######"}, {1, 0, 2, 0});
    game.Play(text);
    g_game->LoadLevel(text);
    // Two soldiers and not four: a second load replaces the list. The tool counts below likewise
    // stay at 1 and 2.
    ASSERT_EQ(g_game->soldiers.size(), 2u);
    // The second soldier starts in column 3, so its left edge is 32 * 3 - 9 = 87.
    EXPECT_EQ(game.Soldier(1).GetX(), 32 * 3 - 9);
    EXPECT_EQ(g_interface.axes, 1);
    EXPECT_EQ(g_interface.rockets, 2);
    EXPECT_EQ(g_game->CellType(1, 4), 2503);
}
