// Grid animations: the stepping rule and drawing one grid cell zoomed.
#include "game/drawing/grid_animation.h"

#include "game/drawing/picture_grid.h"
#include "game/world/coordinates.h"

uint8_t CGridAnimation::ToggleFlipX() {
    flipX = flipX ? 0 : 1;
    return flipX;
}

uint8_t CGridAnimation::ToggleFlipY() {
    flipY = flipY ? 0 : 1;
    return flipY;
}

void CGridAnimation::SetGrid(CPictureGrid* value) {
    grid = value;
    if (grid) grid->SetBlend(blend);
}

void CGridAnimation::SetGridOption(uint8_t value) {
    blend = value;
    if (grid) grid->SetBlend(blend);
}

void CGridAnimation::Step() {
    if (tick < delay) {
        ++tick;
        return;
    }
    tick = 0;
    ++frame;
    const int count = static_cast<int>(cells.size());
    if (frame >= count) frame = loop ? 0 : count - 1;
}

void CGridAnimation::Draw(int x, int y) {
    Step();
    DrawFrame(frame, x, y);
}

void CGridAnimation::DrawFrame(int n, int x, int y) {
    if (!grid || n < 0 || n >= static_cast<int>(cells.size())) return;
    const float w = static_cast<float>(GetFrameWidth());
    const float h = static_cast<float>(GetFrameHeight());
    if (x + w * zoom < 0 || x > g_screenWidth || y + h * zoom < 0 || y > g_screenHeight) return;
    grid->DrawCellZoomed(cells[n], x, y, zoom, flipX, flipY);
}

int CGridAnimation::GetFrameWidth() const {
    return grid ? grid->cellWidth : 0;
}
int CGridAnimation::GetFrameHeight() const {
    return grid ? grid->cellHeight : 0;
}
