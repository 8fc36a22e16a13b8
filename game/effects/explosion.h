// Cell destruction and the two explosions. DestroyCell is what a shot or a dig does to its
// target; CollapseConnected brings down a whole group of collapsing floor; the 3 x 3 and the
// cross explosions clear their reach and kill the soldiers in it when their animation ends.
// Only cells inside the map are ever read or changed.
#pragma once

#include <vector>

#include "game/effects/effect.h"
#include "game/world/bounding_box.h"

class CTile;

// The 3 x 3 explosion: its box is the top-left corner of the top-left cell of its block.
class CExplosionEffect : public CEffect {
public:
    CExplosionEffect();
    void SetPosition(int x, int y) { box.SetPosition(x, y); }
    void Draw() override;
    void Update() override;
    CEffect* Clone() const override { return new CExplosionEffect(*this); }

    std::vector<CTile*> frames;
    CBoundingBox box;
    int tick = 0;
    int frameIndex = 0;
};

// The cross explosion: the centre of its 3 x 3 block and the four cells beside it.
class CCrossExplosionEffect : public CEffect {
public:
    CCrossExplosionEffect();
    void SetPosition(int x, int y) { box.SetPosition(x, y); }
    void Draw() override;
    void Update() override;
    CEffect* Clone() const override { return new CCrossExplosionEffect(*this); }

    std::vector<CTile*> frames;
    CBoundingBox box;
    int tick = 0;
    int frameIndex = 0;
};

// Destroys the cell and starts what its type calls for; nothing for a cell outside the map.
void DestroyCell(int row, int column);
// Starts the collapse of the connected group of collapsing floor that holds the cell.
void CollapseConnected(int row, int column, int depth);
// Appends an explosion centred on the cell (placed at the top-left of its 3 x 3 block).
void AddCrossExplosion(int centreRow, int centreColumn);
void AddBigExplosion(int centreRow, int centreColumn);
