// The tool scans' lines on small drawn maps: a diagonal shot stops between two closed corners
// and passes solid items; a straight one stops at the first solid cell.
#include "game/world/map_cell.h"
#include "tests/support/headless_harness.h"

using sqtest::HeadlessGame;

namespace {

bool HasIcon(int type, int row, int column) {
    return HeadlessGame::FindIcon(type, row, column) != nullptr;
}

// The flag is up only while the icons are rebuilt, so this rebuild sees the tool as newly chosen
// and later ones do not. The mode must be set before the rebuild.
void ShowTargets(int mode) {
    g_interface.toolMode = mode;
    g_toolJustChosen = 1;
    g_interface.RebuildIcons();
    g_toolJustChosen = 0;
}

}  // namespace

TEST(ToolTargets, DiagonalShotsStopBetweenClosedCornersAndIgnoreSolidity) {
    // The soldier stands in (2, 2); each case asks whether one cell is offered as a target.
    struct Case {
        // Rows and columns count from 0, and B marks the cell asked about. Going up-right from (2,
        // 2), the first step to (1, 3) passes between the corners (1, 2) and (2, 3): walls in both
        // stop the shot, a wall in one does not. A stand in (1, 2) leaves its bottom open, so it
        // does not close that corner.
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
        // The rows are padded with open cells to one width, since the straight-line maps have a
        // six-cell row among five-cell ones and their target is in column 5.
        for (std::string& row : map) row.resize(6, '.');
        game.Play(map);
        ShowTargets(kToolShoot);
        // The check works both ways: a blocked cell must have no icon, just as a reachable one
        // must have it.
        EXPECT_EQ(HasIcon(kIconShoot, c.row, c.column), c.offered) << c.label;
    }
}
