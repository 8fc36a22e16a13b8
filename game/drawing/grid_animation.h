// CGridAnimation: a frame animation over the cells of one picture grid (soldier sprites, the
// rocket, the mouse pointer). It points at its grid and never owns it; it steps once per draw.
#pragma once

#include <cstdint>
#include <vector>

class CPictureGrid;

class CGridAnimation {
public:
    CGridAnimation() = default;
    virtual ~CGridAnimation() = default;

    void SetDelay(int value) { delay = value; }
    void SetFrame(int value) { frame = value; }
    int GetFrame() const { return frame; }
    void SetLoop(uint8_t value) { loop = value; }
    uint8_t ToggleFlipX();
    uint8_t ToggleFlipY();
    void SetGrid(CPictureGrid* value);
    void SetGridOption(uint8_t value);
    void AddFrame(int cell) { cells.push_back(cell); }
    void ClearFrames() { cells.clear(); }
    void SetZoom(float value) { zoom = value; }
    // One step of the frame rule: runs at the start of every Draw.
    void Step();
    void Draw(int x, int y);
    void DrawFrame(int n, int x, int y);
    int GetFrameWidth() const;
    int GetFrameHeight() const;

    int delay = 6;
    int tick = 0;
    int frame = 0;
    uint8_t flipX = 0;
    uint8_t flipY = 0;
    uint8_t loop = 1;
    CPictureGrid* grid = nullptr;
    std::vector<int> cells;
    uint8_t blend = 1;
    float zoom = 1.0f;
};
