// The play field's frame: the map cells in view, the soldiers, the running map effects, and
// the dying soldiers once more above the effects. Drawing steps the animations it draws and
// runs the item cells' life for the cells it shows; StepSoldierSprites is the soldiers' part
// of that change without drawing, for runs with no display.
#include "game/drawing/animated_tile.h"
#include "game/effects/effect.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "game/world/map_cell.h"
#include "game/world/soldier.h"

void CGame::DrawMap(int scrollX, int scrollY) {
    const int firstRow = scrollY / g_tileHeight;
    const int firstColumn = scrollX / g_tileWidth;
    const int rowCount = g_screenHeight / g_tileHeight + 2;
    const int columnCount = g_screenWidth / g_tileWidth + 2;
    for (int r = firstRow; r < firstRow + rowCount; ++r) {
        for (int c = firstColumn; c < firstColumn + columnCount; ++c) {
            if (r < 0 || c < 0 || r >= rows || c >= columns) continue;
            CMapCell* cell = GetCell(r, c);
            if (!cell) continue;
            int y = r * g_tileHeight - scrollY;
            // An item-taken animation reaches one tile above its cell.
            if (IsItemTakenType(cell->GetType())) y -= g_tileHeight;
            cell->Draw(c * g_tileWidth - scrollX, y);
            UpdateCellLife(r, c);
        }
    }
    for (size_t i = 0; i < soldiers.size(); ++i) {
        if (soldiers[i]) soldiers[i]->Draw();
    }
    for (size_t i = 0; i < effects.size(); ++i) effects[i]->Draw();
    // Dying soldiers again, above the blasts that kill them: their dying runs at two steps a
    // frame.
    for (size_t i = 0; i < soldiers.size(); ++i) {
        if (soldiers[i] && soldiers[i]->GetAction() == kDying) soldiers[i]->Draw();
    }
}

void CGame::StepSoldierSprites() {
    for (size_t i = 0; i < soldiers.size(); ++i) {
        if (soldiers[i]) soldiers[i]->StepSprites();
    }
    for (size_t i = 0; i < soldiers.size(); ++i) {
        if (soldiers[i] && soldiers[i]->GetAction() == kDying) soldiers[i]->StepSprites();
    }
}
