// The two movement queries every moving thing asks of the map, and the cell edits through
// which the rest of the game replaces cells. Nothing here reads or writes outside the grid:
// a cell outside it is blocked and cannot be entered, and an edit there changes nothing.
#include "game/drawing/animated_tile.h"
#include "game/effects/effect.h"
#include "game/world/cell_codes.h"
#include "game/world/game.h"
#include "game/world/map_cell.h"
#include "game/world/soldier.h"

namespace {

// A soldier that has left, died or is dying stands in no cell.
bool SoldierInCell(int row, int column) {
    for (const auto& soldier : g_game->soldiers) {
        if (soldier->gone || soldier->action == kDead || soldier->action == kDying) continue;
        if (soldier->CentreRow() == row && soldier->CentreColumn() == column) return true;
    }
    return false;
}

bool InsideMap(int row, int column) {
    return row >= 0 && row < g_game->rows && column >= 0 && column < g_game->columns &&
           g_game->GetCell(row, column) != nullptr;
}

bool Claimed(int row, int column) {
    const auto& line = g_game->occupied[row];
    return column < static_cast<int>(line.size()) && line[column] != 0;
}

void SetClaim(int row, int column, uint8_t value) {
    auto& line = g_game->occupied[row];
    if (column < static_cast<int>(line.size())) line[column] = value;
}

}  // namespace

bool IsCellBlocked(int row, int column, int mask) {
    if (!InsideMap(row, column)) return true;
    if (g_game->GetCell(row, column)->HasFlags(mask)) return true;
    if (SoldierInCell(row, column)) return true;
    return Claimed(row, column);
}

bool CanEnterCell(int row, int column, int mask, bool ignoreSoldiers) {
    if (!InsideMap(row, column)) return false;
    if (g_game->GetCell(row, column)->GetFlags() & mask) return false;
    if (ignoreSoldiers) return !Claimed(row, column);
    if (SoldierInCell(row, column)) return false;
    return !Claimed(row, column);
}

void SetCell(int row, int column, CMapCell* cell) {
    if (!InsideMap(row, column)) {
        delete cell;
        return;
    }
    CMapCell*& slot = g_game->cells[row][column];
    delete slot;
    slot = cell;
}

void CGame::ClearCell(int row, int column) {
    if (!InsideMap(row, column)) return;
    SetCell(row, column, MakeEmptyTile());
    SetClaim(row, column, 0);
}

void CGame::PutBlankTile(int row, int column) {
    if (!InsideMap(row, column)) return;
    CMapCell* cell = new CMapCell();
    cell->SetType(0);
    // The cell a collapse leaves behind has no value: never a target.
    cell->SetValue(0);
    cell->AddFrame(ImageAt(0));
    SetCell(row, column, cell);
    SetClaim(row, column, 0);
}

void CGame::PutTakenItemCell(int row, int column) {
    if (!InsideMap(row, column)) return;
    CMapCell* cell = new CMapCell();
    cell->SetType(kStandCell);
    cell->AddFrame(ImageAt(FirstFrameForCode(kStandCell)));
    cell->SetValue(1);
    cell->SetFlags(kSideTop);
    SetCell(row, column, cell);
    SetClaim(row, column, 0);
}

void CGame::PutAnimTile(int row, int column, int code) {
    PutAnimTileWithFlags(row, column, code, kSideTop);
}

void CGame::PutAnimTileWithFlags(int row, int column, int code, int flags) {
    if (!InsideMap(row, column)) return;
    CAnimatedTile* tile = new CAnimatedTile();
    tile->SetType(code);
    tile->SetCell(row, column);
    tile->SetFlags(flags);
    SetCell(row, column, tile);
}

void CGame::AddObject(CEffect* effect) {
    if (effect) effects.push_back(effect);
}
