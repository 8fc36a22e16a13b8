// CBuildEffect: the build tool's new block. It shows the block growing for 19 ticks and only
// then puts a destroyable wall (type 1, value 1, all sides closed) into its cell in place of
// what the cell then holds; until then the cell keeps its contents and is not claimed, so a
// block, a soldier or another build's wall may come into it; then the build gives its block
// back to the count instead.
#pragma once

#include <vector>

#include "game/effects/effect.h"
#include "game/world/bounding_box.h"

class CTile;

// A cell the build may still put its block into: no block resting in it or moving into it, no
// claim of a moving block on it, no living soldier standing in it, and no wall, which only
// another build can have put there. Anything else (an empty cell, the exit, an item cell
// being taken or the stand it becomes) is replaced. The build icon is offered only on such a
// cell, and a build that finds its cell taken when it completes leaves the cell as it is.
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
