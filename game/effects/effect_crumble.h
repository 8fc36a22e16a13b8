// CCrumbleEffect: the remains of a destroyed cell sinking away for 41 ticks. Pure show: it
// changes no cell and never holds back falling blocks.
#pragma once

#include <vector>

#include "game/effects/effect.h"
#include "game/world/bounding_box.h"

class CTile;

class CCrumbleEffect : public CEffect {
public:
    CCrumbleEffect();
    CBoundingBox* GetBox() { return &box; }
    void Draw() override;
    void Update() override;
    CEffect* Clone() const override { return new CCrumbleEffect(*this); }

    CBoundingBox box;
    std::vector<CTile*> frames;
    int tick = 0;
    int frameIndex = 0;
    int soundTick = 0;
};

// A crumble at the top-left corner of the cell, appended to the effect list.
void AddCrumble(int row, int column);
