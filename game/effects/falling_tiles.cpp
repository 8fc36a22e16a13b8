// Which blocks start to move, once a tick after the effects: bomb blocks over an empty cell,
// boulders that can fall or roll, heavy blocks over a free cell. Nothing starts while any
// effect other than a collapse or a crumble is still running.
#include <algorithm>
#include <vector>

#include "game/effects/effect.h"
#include "game/effects/effect_blocks.h"
#include "game/effects/effect_map.h"
#include "game/world/cell_codes.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "game/world/map_cell.h"

namespace {

bool SomethingRuns() {
    for (CEffect* effect : g_game->effects) {
        if (!effect->IsDone() && effect->GetKind() != kCellBreakKind) return true;
    }
    return false;
}

struct CellPlace {
    int row;
    int column;
};

// The cells that hold a block that may start to move, in reading order. Starts are the only
// changes the rule makes: each clears its own cell, and a boulder that cannot move after all
// is put back in the same cell, so no other cell becomes such a block while the rule runs.
// The sweeps below then need to visit only these cells, each read again as it comes.
std::vector<CellPlace> MovableBlocks() {
    std::vector<CellPlace> places;
    const int rowCount = std::min(g_game->rows, static_cast<int>(g_game->cells.size()));
    for (int r = 0; r < rowCount; ++r) {
        const std::vector<CMapCell*>& line = g_game->cells[r];
        const int columnCount = std::min(g_game->columns, static_cast<int>(line.size()));
        for (int c = 0; c < columnCount; ++c) {
            if (!line[c]) continue;
            if (IsMovingBlockType(line[c]->GetType())) places.push_back({r, c});
        }
    }
    return places;
}

// Visits the places row by row from the bottom of the map, each row from the left.
template <typename Visit>
void VisitBottomUp(const std::vector<CellPlace>& places, Visit visit) {
    for (size_t end = places.size(); end > 0;) {
        size_t begin = end;
        while (begin > 0 && places[begin - 1].row == places[end - 1].row) --begin;
        for (size_t i = begin; i < end; ++i) visit(places[i].row, places[i].column);
        end = begin;
    }
}

void StartBomb(int row, int column) {
    CFallingBlockEffect* effect = new CFallingBlockEffect();
    effect->SetFrame(g_game->GetCell(row, column)->GetFrame());
    g_game->ClearCell(row, column);
    effect->SetPosition(column * g_tileWidth, row * g_tileHeight);
    effect->Update();
    g_game->AddObject(effect);
}

void StartBoulder(int row, int column) {
    CBallEffect* effect = new CBallEffect();
    g_game->ClearCell(row, column);
    effect->SetPosition(column * g_tileWidth, row * g_tileHeight);
    effect->Update();
    g_game->AddObject(effect);
}

void StartDrop(int row, int column) {
    CDropBlockEffect* effect = new CDropBlockEffect();
    effect->SetFrame(g_game->GetCell(row, column)->GetFrame());
    g_game->ClearCell(row, column);
    effect->SetPosition(column * g_tileWidth, row * g_tileHeight);
    g_game->AddObject(effect);
    SetOccupied(row + 1, column, 1);
}

bool CanRoll(int row, int column, int side) {
    return CanEnterCell(row + 1, column + side, kSideTop, true) &&
           CanEnterCell(row, column + side, kSideTop, true);
}

}  // namespace

void CGame::UpdateFallingTiles() {
    if (SomethingRuns()) return;
    const std::vector<CellPlace> blocks = MovableBlocks();
    if (blocks.empty()) return;
    const int lastRow = rows - 1;
    // Top down: bombs over an empty cell and boulders that can fall.
    for (const CellPlace& at : blocks) {
        const int r = at.row;
        const int c = at.column;
        if (r >= lastRow) continue;
        const int type = CellType(r, c);
        if (type == kBombCell && CellType(r + 1, c) == kEmptyCell) {
            StartBomb(r, c);
        } else if (type == kBoulderCell && CanEnterCell(r + 1, c, kSideTop, false)) {
            StartBoulder(r, c);
        }
    }
    // Bottom up, each row from the left: boulders that can roll, then heavy blocks.
    VisitBottomUp(blocks, [&](int r, int c) {
        if (CellType(r, c) != kBoulderCell || r == lastRow) return;
        if ((c < columns - 1 && CanRoll(r, c, 1)) || (c > 0 && CanRoll(r, c, -1))) {
            StartBoulder(r, c);
        }
    });
    VisitBottomUp(blocks, [&](int r, int c) {
        if (r == lastRow) return;
        if (CellType(r, c) == kHeavyCell && CanEnterCell(r + 1, c, kSideTop, false)) {
            StartDrop(r, c);
        }
    });
}
