// CBreakEffect: one cell of a collapsing floor. It waits out its delay, then shows the cell
// breaking and blanks it at its ninth update; it never holds back falling blocks.
#pragma once

#include <vector>

#include "game/effects/effect.h"
#include "game/world/bounding_box.h"

class CTile;

class CBreakEffect : public CEffect {
public:
    CBreakEffect();
    CBoundingBox* GetBox() { return &box; }
    void SetCell(int r, int c) {
        row = r;
        column = c;
    }
    void SetDelay(int ticks) { delay = ticks; }
    void Draw() override;
    void Update() override;
    CEffect* Clone() const override { return new CBreakEffect(*this); }

    CBoundingBox box;
    std::vector<CTile*> frames;
    int tick = 0;
    int frameIndex = 0;
    int soundTick = 0;
    int delay = 0;
    int row = 0;
    int column = 0;
};
