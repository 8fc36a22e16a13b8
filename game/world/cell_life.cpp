// The life of item cells, run for the cells the map drawing shows: an item now and then
// starts to glint, a finished glint becomes the plain item again, and a finished item-taken
// animation becomes a stand. The same change runs without drawing for runs with no display,
// together with the soldiers' sprite steps that the map drawing makes.
#include <algorithm>
#include <vector>

#include "game/drawing/animated_tile.h"
#include "game/effects/effect.h"
#include "game/world/cell_codes.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "game/world/map_cell.h"
#include "platform/crt.h"

namespace {

// The cells UpdateCellLife changes: items, their glints and their taken animations.
bool HasCellLife(int type) {
    // Items come first and taken animations last: one test settles every other cell.
    if (type < kPickaxeCell || type > kBlockItemCell + kTakenOffset) return false;
    return IsItemType(type) || IsGlintType(type) || IsItemTakenType(type);
}

}  // namespace

void CGame::UpdateCellLife(int row, int column) {
    CMapCell* cell = GetCell(row, column);
    if (!cell) return;
    const int type = cell->GetType();
    CAnimatedTile* tile = AsAnimatedTile(cell);
    if (IsGlintType(type) && tile && tile->IsFinished()) {
        // Back to the plain item, which keeps the glint's value: a glint is its item.
        CMapCell* item = new CMapCell();
        item->SetType(type - kGlintOffset);
        item->SetValue(tile->GetValue());
        item->AddFrame(ImageAt(FirstFrameForCode(type - kGlintOffset)));
        item->SetFlags(kSideTop);
        SetCell(row, column, item);
        return;
    }
    if (IsItemTakenType(type) && tile && tile->IsFinished()) {
        PutTakenItemCell(row, column);
        return;
    }
    if (IsItemType(type) && plat::crt_rand() % 500 == 0) {
        PutAnimTileWithFlags(row, column, type + kGlintOffset, kSideTop);
    }
}

void CGame::StepCellLives(int firstRow, int firstColumn, int rowCount, int columnCount) {
    // The window clipped to the map once, not per cell: this runs every tick.
    const int rowEnd = std::min({firstRow + rowCount, rows, static_cast<int>(cells.size())});
    for (int r = std::max(firstRow, 0); r < rowEnd; ++r) {
        const std::vector<CMapCell*>& line = cells[r];
        const int columnEnd =
            std::min({firstColumn + columnCount, columns, static_cast<int>(line.size())});
        for (int c = std::max(firstColumn, 0); c < columnEnd; ++c) {
            CMapCell* cell = line[c];
            if (!cell) continue;
            // What the cell's draw changes: an animation steps; a plain cell picks its frame
            // on its first draw, which takes a random number as the drawn game does. After
            // that pick, only item cells have a life to step.
            CAnimatedTile* tile = AsAnimatedTile(cell);
            if (tile) {
                tile->Step();
            } else if (cell->frameIndex < 0) {
                cell->GetFrame();
            }
            if (HasCellLife(cell->GetType())) UpdateCellLife(r, c);
        }
    }
}

void CGame::StepCellsInView(int scrollX, int scrollY) {
    StepCellLives(scrollY / g_tileHeight, scrollX / g_tileWidth, g_screenHeight / g_tileHeight + 2,
                  g_screenWidth / g_tileWidth + 2);
    // The soldiers' sprites step as their draws would step them: footsteps follow the walk.
    StepSoldierSprites();
}
