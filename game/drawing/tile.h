// CTile: one cell of one picture grid with its own transparency. It points into the grid and
// never owns it; it must not outlive the grid.
#pragma once

class CPictureGrid;

class CTile {
public:
    CTile() = default;
    CTile(CPictureGrid* grid, int cell) : grid(grid), cell(cell) {}

    void SetAlpha(float value) { alpha = value; }
    // Drawn with the tile's alpha; the drawing colour is opaque white afterwards.
    void Draw(int x, int y);
    // Drawn with the current colour; the size is not used.
    void DrawPlain(int x, int y, int width, int height);
    // The grid's cell size; a tile without a grid answers the game's tile size.
    int GetWidth() const;
    int GetHeight() const;

    CPictureGrid* grid = nullptr;
    int cell = 0;
    float alpha = 1.0f;
};
