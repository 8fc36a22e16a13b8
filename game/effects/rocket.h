// CRocketEffect: the rocket tool's rocket. It flies from the firing soldier's cell in a
// straight line, 8 pixels a tick, tests each cell it enters and turns into a cross explosion
// at the first solid cell or just outside the map. While it flies nothing starts to fall.
#pragma once

#include "game/drawing/grid_animation.h"
#include "game/effects/effect.h"
#include "game/world/bounding_box.h"

class CRocketEffect : public CEffect {
public:
    CRocketEffect();
    void SetPosition(int x, int y) { box.SetPosition(x, y); }
    void Draw() override;
    void Update() override;
    CEffect* Clone() const override { return new CRocketEffect(*this); }

    // Direction code of the flight (soldier.h): up, left, right or down.
    int direction = 0;
    CBoundingBox box;
    CGridAnimation animation;
    int moved = 0;
};
