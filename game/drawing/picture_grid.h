// CPictureGrid: one picture cut into equal cells, numbered row by row from the top-left.
// It owns its picture; a grid whose picture is not loaded still answers its cell size and
// draws nothing, so the game's image table can be built without any picture.
#pragma once

#include <cstdint>
#include <string>

class KGraphic;

class CPictureGrid {
public:
    CPictureGrid() = default;
    virtual ~CPictureGrid();
    CPictureGrid(const CPictureGrid&) = delete;
    CPictureGrid& operator=(const CPictureGrid&) = delete;

    void LoadPictureGridFile(const std::string& name);
    // Sizes below one pixel are refused (the grid keeps its cells).
    void SetCellSize(int width, int height);
    void SetBlend(uint8_t on) { blend = on; }
    uint8_t GetBlend() const { return blend; }
    // The picture's size in whole pixels, or -1 without a picture.
    int GetPictureWidth() const;
    int GetPictureHeight() const;

    void DrawCell(int n, int x, int y, uint8_t flipX, uint8_t flipY);
    void DrawCellZoomed(int n, int x, int y, float zoom, uint8_t flipX, uint8_t flipY);
    void DrawStretched(int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh,
                       uint8_t flipX, uint8_t flipY);
    void DrawCellStretched(int n, int x, int y, int w, int h, uint8_t flipX, uint8_t flipY);

    uint8_t blend = 1;
    int rows = -1;
    int columns = -1;
    int cellWidth = 32;
    int cellHeight = 32;
    KGraphic* picture = nullptr;
    std::string fileName;

private:
    bool CellOnScreen(int x, int y) const;
    bool CellRect(int n, float& sx1, float& sy1, float& sx2, float& sy2) const;
};
