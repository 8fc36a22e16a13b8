// Which blocks start to move, once a tick after the effects: bomb blocks over an empty cell,
// boulders that can fall or roll, heavy blocks over a free cell. Nothing starts while any
// effect other than a collapse or a crumble is still running.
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

// Whether any cell of the map is a block that may start to move. Starts are the only changes
// the rule makes, and each needs such a block, so a map with none has nothing to check.
bool AnyMovableBlock() {
    for (const std::vector<CMapCell*>& line : g_game->cells) {
        for (const CMapCell* cell : line) {
            if (!cell) continue;
            const int type = cell->GetType();
            if (type == kHeavyCell || type == kBombCell || type == kBoulderCell) return true;
        }
    }
    return false;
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
    if (SomethingRuns() || !AnyMovableBlock()) return;
    const int lastRow = rows - 1;
    for (int r = 0; r < lastRow; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int type = CellType(r, c);
            if (type == kBombCell && CellType(r + 1, c) == kEmptyCell) {
                StartBomb(r, c);
            } else if (type == kBoulderCell && CanEnterCell(r + 1, c, kSideTop, false)) {
                StartBoulder(r, c);
            }
        }
    }
    for (int r = lastRow; r >= 0; --r) {
        for (int c = 0; c < columns; ++c) {
            if (CellType(r, c) != kBoulderCell || r == lastRow) continue;
            if ((c < columns - 1 && CanRoll(r, c, 1)) || (c > 0 && CanRoll(r, c, -1))) {
                StartBoulder(r, c);
            }
        }
    }
    for (int r = lastRow - 1; r >= 0; --r) {
        for (int c = 0; c < columns; ++c) {
            if (CellType(r, c) == kHeavyCell && CanEnterCell(r + 1, c, kSideTop, false))
                StartDrop(r, c);
        }
    }
}
