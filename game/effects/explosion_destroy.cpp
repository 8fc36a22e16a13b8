// DestroyCell and the collapse of connected floor. The collapse walks its group depth first
// (down, up, left, then on to the right) as a recursion would, but keeps its own stack, so
// even a map-sized group cannot exhaust the program's stack.
#include <vector>

#include "game/effects/effect_break.h"
#include "game/effects/effect_crumble.h"
#include "game/effects/explosion.h"
#include "game/world/cell_codes.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "game/world/map_cell.h"

namespace {

// One call of the walk: the run of cells (row, column + k) it is going along, and where it
// stands in the treatment of its current cell.
struct Walk {
    int row;
    int column;
    int depth;
    int k;
    int next;  // 0: take cell k; 1, 2, 3: visit below, above, left of it; 4: go on to k + 1
};

// Marks the cell collapsing and gives it its break effect; false when the walk ends here.
bool StartBreak(int row, int column, int depth) {
    if (row < 0 || column < 0 || column >= g_game->columns) return false;
    CMapCell* cell = g_game->GetCell(row, column);
    if (!cell || cell->GetType() != kCollapsingFloorCell) return false;
    cell->SetType(kCollapsingCell);
    CBreakEffect* effect = new CBreakEffect();
    effect->GetBox()->SetPosition(column * g_tileWidth - g_tileWidth / 2,
                                  row * g_tileHeight - g_tileWidth / 2);
    effect->SetCell(row, column);
    effect->SetDelay(5 * depth);
    g_game->AddObject(effect);
    return true;
}

}  // namespace

void CollapseConnected(int row, int column, int depth) {
    std::vector<Walk> stack;
    if (row >= g_game->rows) return;
    stack.push_back({row, column, depth, 0, 0});
    while (!stack.empty()) {
        Walk& walk = stack.back();
        const int r = walk.row;
        const int c = walk.column + walk.k;
        const int d = walk.depth + walk.k;
        if (walk.next == 0) {
            if (!StartBreak(r, c, d)) {
                stack.pop_back();
                continue;
            }
            walk.next = 1;
            continue;
        }
        if (walk.next == 4) {
            ++walk.k;
            walk.next = 0;
            continue;
        }
        const int step = walk.next++;
        int nextRow = r;
        int nextColumn = c;
        if (step == 1) nextRow = r + 1;
        if (step == 2) nextRow = r - 1;
        if (step == 3) nextColumn = c - 1;
        // A call for a row below the map returns at once.
        if (nextRow >= g_game->rows) continue;
        // walk is not used after this push, which may move the stack.
        stack.push_back({nextRow, nextColumn, d + 1, 0, 0});
    }
}

void DestroyCell(int row, int column) {
    const CMapCell* cell = g_game->GetCell(row, column);
    if (!cell || row >= g_game->rows || column >= g_game->columns) return;
    const int type = cell->GetType();
    if (type == kCollapsingFloorCell) {
        CollapseConnected(row, column, 0);
        return;
    }
    g_game->ClearCell(row, column);
    if (type == kExplosiveCell || type == kBombCell) {
        AddCrossExplosion(row, column);
    } else if (type == kBigExplosiveCell) {
        AddBigExplosion(row, column);
    } else {
        AddCrumble(row, column);
    }
}
