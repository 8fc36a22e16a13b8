// The map effects' shared helpers: claims on cells, block cells and the landing's soldier
// search. Every access is checked against the grid's real size.
#include "game/effects/effect_map.h"

#include "game/world/cell_codes.h"
#include "game/world/game.h"
#include "game/world/map_cell.h"
#include "game/world/soldier.h"

// The null test comes last because an entry within the map's bounds may still hold no cell.
bool CellInsideMap(int row, int column) {
    return g_game && row >= 0 && column >= 0 && row < g_game->rows && column < g_game->columns &&
           g_game->GetCell(row, column) != nullptr;
}

// The bounds come from the grid itself, row by row, not from the map's rows and columns. Outside
// it the answer is 0, the same as for an unclaimed cell.
uint8_t OccupiedAt(int row, int column) {
    if (!g_game || row < 0 || column < 0) return 0;
    if (row >= static_cast<int>(g_game->occupied.size())) return 0;
    const auto& line = g_game->occupied[row];
    if (column >= static_cast<int>(line.size())) return 0;
    return line[column];
}

// A write outside the grid is dropped silently. Claims are not counted: a new value replaces the
// old one, so a single 0 frees the cell however often it was claimed.
void SetOccupied(int row, int column, uint8_t value) {
    if (!g_game || row < 0 || column < 0) return;
    if (row >= static_cast<int>(g_game->occupied.size())) return;
    auto& line = g_game->occupied[row];
    if (column >= static_cast<int>(line.size())) return;
    line[column] = value;
}

// BuildTargetFree and the falling rule both rely on this list; a type added here also needs its
// own start branch in UpdateFallingTiles.
bool IsMovingBlockType(int type) {
    return type == kHeavyCell || type == kBombCell || type == kBoulderCell;
}

CMapCell* NewBlockCell(int type, CTile* frame) {
    CMapCell* cell = new CMapCell();
    cell->AddFrame(frame);
    cell->SetValue(1);
    cell->SetType(type);
    cell->SetFlags(kAllSides);
    return cell;
}

CSoldier* FirstSoldierCentredIn(int row, int column) {
    if (!g_game) return nullptr;
    for (const auto& soldier : g_game->soldiers) {
        if (soldier->CentreRow() == row && soldier->CentreColumn() == column) return soldier.get();
    }
    // The result is borrowed, since the list's smart pointer keeps its share; null means no centre
    // lies in the cell.
    return nullptr;
}
