// Loading a grid's picture and drawing its cells through the engine. Nothing is drawn for a
// grid without a picture or without a whole column.
#include "game/drawing/picture_grid.h"

#include "engine/k_graphic.h"
#include "engine/k_misc_tools.h"
#include "engine/k_window.h"

// The grid owns its picture, so it frees the loaded image and then the object, the same pair of
// steps that a reload makes.
CPictureGrid::~CPictureGrid() {
    if (picture) {
        picture->FreePicture();
        delete picture;
    }
}

// Replaces any picture the grid already holds. The counts are worked out from the cell size in
// force at the time, and SetCellSize works them out again, so the two can be called in either
// order.
void CPictureGrid::LoadPictureGridFile(const std::string& name) {
    if (picture) {
        picture->FreePicture();
        delete picture;
    }
    picture = new KGraphic();
    fileName = name;
    if (!picture->LoadPicture(KMiscTools::MakeFilePath(name.c_str()), 1, 1)) {
        KMiscTools::MessageBox("LoadPictureGridFile: Could not load file.", name.c_str());
        return;
    }
    // Whole cells only: a picture 100 pixels wide with 32-pixel cells gives 3 columns, and the
    // last 4 pixels belong to no cell.
    columns = GetPictureWidth() / cellWidth;
    rows = GetPictureHeight() / cellHeight;
}

void CPictureGrid::SetCellSize(int width, int height) {
    // A cell of no pixels cuts nothing, and the grid divides by the size at every load: such a
    // size is refused and the grid keeps its cells.
    if (width < 1 || height < 1) return;
    cellWidth = width;
    cellHeight = height;
    // Without a picture the counts become 0, which CellRect rejects, while the size stays for a
    // later load.
    columns = picture ? GetPictureWidth() / width : 0;
    rows = picture ? GetPictureHeight() / height : 0;
}

int CPictureGrid::GetPictureWidth() const {
    return picture ? static_cast<int>(picture->GetWidth()) : -1;
}

int CPictureGrid::GetPictureHeight() const {
    return picture ? static_cast<int>(picture->GetHeight()) : -1;
}

// Touching an edge still counts as on screen: a 32-pixel cell passes at x = -32 and is skipped at
// x = -33.
bool CPictureGrid::CellOnScreen(int x, int y) const {
    return x + cellWidth >= 0 && x <= g_windowWidth && y <= g_windowHeight && y + cellHeight >= 0;
}

// The four outputs are set only when this returns true, so callers must test the result before
// using them.
bool CPictureGrid::CellRect(int n, float& sx1, float& sy1, float& sx2, float& sy2) const {
    if (!picture || columns <= 0 || n < 0) return false;
    // With 8 columns of 32 x 32 cells, n = 10 is column 2 of row 1, cut from (64, 32) to (96, 64).
    const int column = n % columns;
    const int row = n / columns;
    sx1 = static_cast<float>(column * cellWidth);
    sy1 = static_cast<float>(row * cellHeight);
    sx2 = sx1 + static_cast<float>(cellWidth);
    sy2 = sy1 + static_cast<float>(cellHeight);
    return true;
}

void CPictureGrid::DrawCell(int n, int x, int y, uint8_t flipX, uint8_t flipY) {
    float sx1, sy1, sx2, sy2;
    // The screen test also bounds x and y by the window and cell size before they are narrowed to
    // 16 bits below.
    if (!CellRect(n, sx1, sy1, sx2, sy2) || !CellOnScreen(x, y)) return;
    if (blend) {
        picture->BlitAlpha(sx1, sy1, sx2, sy2, static_cast<int16_t>(x), static_cast<int16_t>(y),
                           flipX, flipY);
    } else {
        picture->Blit(sx1, sy1, sx2, sy2, static_cast<int16_t>(x), static_cast<int16_t>(y), flipX,
                      flipY);
    }
}

void CPictureGrid::DrawCellZoomed(int n, int x, int y, float zoom, uint8_t flipX, uint8_t flipY) {
    float sx1, sy1, sx2, sy2;
    if (!CellRect(n, sx1, sy1, sx2, sy2) || !CellOnScreen(x, y)) return;
    const int16_t px = static_cast<int16_t>(x);
    const int16_t py = static_cast<int16_t>(y);
    if (blend) {
        picture->BlitAlphaRotoZoom(sx1, sy1, sx2, sy2, px, py, 0.0f, zoom, 1.0f, flipX, flipY);
    } else {
        picture->BlitRotoZoom(sx1, sy1, sx2, sy2, px, py, 0.0f, zoom, flipX, flipY);
    }
}

void CPictureGrid::DrawStretched(int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh,
                                 uint8_t flipX, uint8_t /*flipY*/) {
    if (!picture) return;
    float left = static_cast<float>(dx);
    float right = static_cast<float>(dx + dw);
    // Mirroring swaps the destination's side edges, and only a blended grid mirrors.
    if (blend && flipX) {
        // With dx = 100 and dw = 50, left becomes 150 and right 100, so the source's left edge
        // lands on the right.
        const float swap = left;
        left = right;
        right = swap;
    }
    const float top = static_cast<float>(dy);
    const float bottom = static_cast<float>(dy + dh);
    const float s1 = static_cast<float>(sx);
    const float t1 = static_cast<float>(sy);
    const float s2 = static_cast<float>(sx + sw);
    const float t2 = static_cast<float>(sy + sh);
    // Corners go round from the top left, each source corner in the same place as its destination
    // corner.
    picture->BlitQuad(s1, t1, s2, t1, s2, t2, s1, t2, left, top, right, top, right, bottom, left,
                      bottom);
}

void CPictureGrid::DrawCellStretched(int n, int x, int y, int w, int h, uint8_t flipX,
                                     uint8_t flipY) {
    float sx1, sy1, sx2, sy2;
    if (!CellRect(n, sx1, sy1, sx2, sy2) || !CellOnScreen(x, y)) return;
    // The rectangle's corner was computed from whole pixels, so casting it back to int drops no
    // fraction.
    DrawStretched(static_cast<int>(sx1), static_cast<int>(sy1), cellWidth, cellHeight, x, y, w, h,
                  flipX, flipY);
}
