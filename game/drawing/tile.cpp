// Image cells: drawing one grid cell with or without the tile's own alpha.
#include "game/drawing/tile.h"

#include <GL/gl.h>

#include "game/drawing/picture_grid.h"
#include "game/world/coordinates.h"

void CTile::Draw(int x, int y) {
    if (!grid) return;
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    grid->DrawCell(cell, x, y, 0, 0);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void CTile::DrawPlain(int x, int y, int /*width*/, int /*height*/) {
    if (grid) grid->DrawCell(cell, x, y, 0, 0);
}

int CTile::GetWidth() const {
    return grid ? grid->cellWidth : g_tileWidth;
}
int CTile::GetHeight() const {
    return grid ? grid->cellHeight : g_tileHeight;
}
