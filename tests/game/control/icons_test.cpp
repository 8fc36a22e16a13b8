// The command icons offered around the selected soldier in each tool mode, the toolbar, and
// the scans at the map's edges (last row, top row, a one-row map).
#include <set>
#include <tuple>

#include "game/world/map_cell.h"
#include "tests/support/headless_harness.h"

using sqtest::HeadlessGame;

namespace {

using IconSet = std::set<std::tuple<int, int, int>>;  // type, row, column

// The map icons (toolbar and marker left out), as cells.
IconSet MapIcons() {
    // A set ignores order and duplicates, so the cases compare which icon types stand on which
    // cells, not how many times each was made.
    IconSet set;
    for (CPicture* icon : g_interface.icons) {
        const int type = icon->GetType();
        // The push icons have codes above kIconAxesTool (18 and 19 in the cases below), so a plain
        // cut at that code would lose them together with the toolbar.
        if (type >= kIconAxesTool && type != kIconPushLeft && type != kIconPushRight) continue;
        // Boxes are in world pixels with 32 to a cell: a left edge at 128 and a top at 32 become
        // row 1, column 4.
        set.insert({type, icon->GetBox()->GetTop() / 32, icon->GetBox()->GetLeft() / 32});
    }
    return set;
}

}  // namespace

// Whole sets are compared, so an extra icon fails like a missing one. In the staircase case the
// soldier at (3,1) is offered climbs at (2,2) and (1,3), each one column further and one row
// higher. In the shoot case the block at (0,4) is a target but the one at (0,0) is not, because
// left diagonals stop before column 0, while the level line does reach (2,0).
TEST(Icons, SetsAroundASoldierInEachMode) {
    struct Case {
        const char* label;
        std::vector<std::string> map;
        int mode;
        IconSet icons;
        std::vector<std::pair<int, int>> claimed = {};  // cells a moving block has claimed
    } cases[] = {
        {"walks to the gap and the wall",
         {"#.......", "#..S...#", "##.#.###"},
         kToolNone,
         {{1, 1, 4}, {0, 1, 2}, {3, 0, 5}, {2, 0, 1}}},
        {"walk stops above spikes",
         {"#......#", "#S.....#", "###^####"},
         kToolNone,
         {{1, 1, 2}, {1, 1, 3}, {3, 0, 3}}},
        {"push both ways, climbing onto the blocks",
         {"#.....#", "#.HSH.#", "#######"},
         kToolNone,
         {{19, 1, 4}, {18, 1, 2}, {5, 0, 4}, {4, 0, 2}}},
        {"no push with a wall behind the block",
         {"#....#", "#.SH##", "######"},
         kToolNone,
         {{5, 0, 3}, {0, 1, 1}}},
        {"climb staircase",
         {"#......#", "#......#", "#..#...#", "#S###..#", "########"},
         kToolNone,
         {{5, 2, 2}, {5, 1, 3}}},
        {"no climb under a cell closed at its bottom",
         {"......", "##....", "#S#...", "######"},
         kToolNone,
         {}},
        {"no climb under a soldier", {"......", ".S....", "#*#...", "######"}, kToolNone, {}},
        {"dig the four neighbours with a value",
         {"#_..", "BSb.", "#X##"},
         kToolDig,
         {{7, 1, 0}, {7, 2, 1}, {7, 0, 1}}},
        {"shoot along eight lines",
         {"B...B", ".....", "B.S.#", ".....", "#.B.B"},
         kToolShoot,
         {{6, 2, 0}, {6, 2, 4}, {6, 4, 2}, {6, 0, 4}, {6, 4, 4}}},
        {"rocket up, left and right",
         {"..B..", ".....", "#.S.B", "..B.."},
         kToolRocket,
         {{9, 0, 2}, {9, 2, 0}, {9, 2, 4}}},
        {"build beside, or below beside over a gap",
         {"......", "..S...", "#.####", "######"},
         kToolBuild,
         {{8, 2, 1}, {8, 1, 3}}},
        {"no build onto a soldier in the gap",
         {"......", "..*...", "#S####", "######"},
         kToolBuild,
         {{8, 1, 3}}},
        {"no build onto a cell a block has claimed",
         {"......", "..S...", "#.####", "######"},
         kToolBuild,
         {{8, 1, 3}},
         {{2, 1}}},
    };
    for (const Case& c : cases) {
        HeadlessGame game;
        game.Play(c.map);
        // Claims go in after Play has set up the map and before the rebuild reads them. In the
        // last case this removes the gap at (2,1) from the build targets and leaves only (1,3).
        for (const auto& [row, column] : c.claimed) g_game->occupied[row][column] = 1;
        g_interface.toolMode = c.mode;
        // A rebuild can end a tool mode when this flag is 0, as the next test shows for shooting,
        // so it is set to keep the mode under test.
        g_toolJustChosen = 1;
        g_interface.RebuildIcons();
        EXPECT_EQ(MapIcons(), c.icons) << c.label;
        EXPECT_EQ(HeadlessGame::CountIcons(kIconMarker), c.mode == kToolNone ? 0 : 1) << c.label;
        // The flag is a global that outlives the game object, so it must not carry over into the
        // next test.
        g_toolJustChosen = 0;
    }
}

TEST(Icons, ShootModeEndsOnceTheChosenToolWasUsed) {
    HeadlessGame game;
    game.Play({"......", ".S..B.", "######"}, {0, 1, 0, 0});
    g_interface.toolMode = kToolShoot;
    g_toolJustChosen = 1;
    g_interface.RebuildIcons();
    EXPECT_EQ(g_interface.toolMode, kToolShoot);
    // Only this flag differs between the two rebuilds, so it alone decides whether shoot mode
    // survives.
    g_toolJustChosen = 0;
    g_interface.RebuildIcons();
    EXPECT_EQ(g_interface.toolMode, kToolNone);
}

TEST(Icons, ToolbarFollowsCountsSquadAndMapSize) {
    struct Case {
        std::vector<std::string> map;
        sqtest::Tools tools;
        std::vector<int> present;
        std::vector<int> absent;
    } cases[] = {
        {{"......", ".S....", "######"}, {0, 0, 0, 0}, {15, 16}, {11, 12, 13, 14, 20}},
        {{"......", ".S.S..", "######"}, {1, 0, 2, 0}, {11, 13, 15, 16, 20}, {12, 14}},
        {{std::string(15, '.'), ".S" + std::string(13, '.'), std::string(15, '#')},
         {0, 3, 0, 1},
         {12, 14, 20},
         {11, 13}},
    };
    for (const Case& c : cases) {
        HeadlessGame game;
        game.Play(c.map, c.tools);
        // A tool has one slot whatever its count, so two rockets still give one icon. Type 20
        // comes with a second soldier, but also with a lone soldier once the map is 15 columns
        // wide.
        for (int type : c.present) EXPECT_EQ(HeadlessGame::CountIcons(type), 1) << type;
        for (int type : c.absent) EXPECT_EQ(HeadlessGame::CountIcons(type), 0) << type;
    }
    // Toolbar slots sit under the bottom screen row, in world space.
    HeadlessGame game;
    game.Play({"......", ".S....", "######"}, {1, 0, 0, 0});
    for (CPicture* icon : g_interface.icons) {
        if (icon->GetType() == kIconRestart) {
            EXPECT_EQ(icon->GetBox()->GetScreenLeft(), 320 + 2 * 42);
            EXPECT_EQ(icon->GetBox()->GetScreenTop(), 480 - 32);
        }
        if (icon->GetType() == kIconAxesTool) {
            EXPECT_EQ(icon->GetBox()->GetScreenLeft(), 8);
        }
    }
}

// In the last row there is no floor below to scan, so a walk reaches one cell to each side. In the
// top row there is no row above for a jump icon, so it stands in the soldier's own row: from (0,1)
// over the gap at column 2 to (0,3).
TEST(Icons, EdgesOfTheMapAreNeverReadOutside) {
    struct Case {
        const char* label;
        std::vector<std::string> map;
        int mode;
        IconSet icons;
    } cases[] = {
        {"last row walks one cell",
         {"......", "..S..."},
         kToolNone,
         {{1, 1, 3}, {0, 1, 1}, {2, 0, 0}, {3, 0, 4}}},
        {"one-row map offers no jump", {"..S.."}, kToolNone, {{1, 0, 3}, {0, 0, 1}}},
        {"top row jumps only over a gap",
         {".S...", "##.##"},
         kToolNone,
         {{3, 0, 3}, {1, 0, 2}, {0, 0, 0}}},
        {"build on the last row marks the side cell",
         {"......", "..S..."},
         kToolBuild,
         {{8, 1, 1}, {8, 1, 3}}},
        {"left diagonals stop before the first column",
         {"B....", ".....", "..S..", "....."},
         kToolShoot,
         {}},
    };
    for (const Case& c : cases) {
        HeadlessGame game;
        game.Play(c.map);
        g_interface.toolMode = c.mode;
        g_toolJustChosen = 1;
        g_interface.RebuildIcons();
        EXPECT_EQ(MapIcons(), c.icons) << c.label;
        g_toolJustChosen = 0;
    }
}

TEST(Icons, OnlyTheToolbarAroundASoldierNotMarkedSelectedOrUnableToAct) {
    struct Case {
        const char* label;
        bool marked;
        int action;
        uint8_t gone;
    } cases[] = {
        {"not marked selected", false, kStandRight, 0},
        // The next-soldier icon selects gone and dead soldiers too.
        {"dead", true, kDead, 0},
        {"saved", true, kSaved, 1},
    };
    for (const Case& c : cases) {
        for (int mode : {kToolNone, kToolShoot, kToolBuild}) {
            HeadlessGame game;
            // This map and these counts offer a walk, a shot at the block and a build, so an empty
            // set comes from the soldier's state and not from a lack of targets.
            game.Play({"......", ".S..B.", "######"}, {0, 1, 0, 1});
            game.Soldier(0).SetSelected(c.marked);
            game.Soldier(0).action = c.action;
            game.Soldier(0).gone = c.gone;
            g_interface.toolMode = mode;
            g_toolJustChosen = 1;
            g_interface.RebuildIcons();
            EXPECT_TRUE(MapIcons().empty()) << c.label << " in mode " << mode;
            EXPECT_EQ(HeadlessGame::CountIcons(kIconMarker), 0) << c.label;
            EXPECT_EQ(HeadlessGame::CountIcons(kIconRestart), 1) << c.label;
            g_toolJustChosen = 0;
        }
    }
    // Icon deltas are the cell's offset from the soldier.
    HeadlessGame game;
    game.Play({"......", ".S....", "######"});
    g_interface.RebuildIcons();
    CPicture* walk = HeadlessGame::FindIcon(kIconWalkRight, 1, 4);
    ASSERT_NE(walk, nullptr);
    // The soldier stands at column 1 and the icon at column 4 of the same row, hence 3 and 0.
    EXPECT_EQ(walk->GetDeltaX(), 3);
    EXPECT_EQ(walk->GetDeltaY(), 0);
}
