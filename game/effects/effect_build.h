// CBuildEffect: the build tool's new block. It shows the block growing for 19 ticks and only
// then puts a destroyable wall (type 1, value 1, all sides closed) into its cell; until then
// the cell keeps what it holds and is not claimed, so a block or a soldier may come into it;
// then the build gives its block back to the count instead.
#pragma once

#include <vector>

#include "game/effects/effect.h"
#include "game/world/bounding_box.h"

class CTile;

// A cell the build may still put its block into: not solid, not claimed by a moving block and
// no living soldier standing in it. The build icon is offered only on such a cell, and a build
// that finds its cell taken when it completes leaves the cell as it is.
bool BuildTargetFree(int row, int column);

class CBuildEffect : public CEffect {
public:
    CBuildEffect();
    void SetPosition(int x, int y) { box.SetPosition(x, y); }
    void Draw() override;
    void Update() override;
    CEffect* Clone() const override { return new CBuildEffect(*this); }

    std::vector<CTile*> frames;
    CBoundingBox box;
    int frameIndex = 0;
    int tick = 0;
};
