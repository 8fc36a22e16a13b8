// The moving blocks: a falling bomb block, a dropping heavy block, a pushed heavy block and a
// boulder that falls or rolls. Each moves its block one cell, then puts it back into the grid
// or lands it (perhaps setting off an explosion or killing a soldier below). A block claims
// the cell it moves into in the occupied grid and frees its cells at the end.
#pragma once

#include <vector>

#include "game/effects/effect.h"
#include "game/world/bounding_box.h"

class CTile;

// What the three block effects share: the block's picture and its box, moved a few pixels a
// tick until it has gone one cell, and drawn there until the effect is done.
class CBlockEffect : public CEffect {
public:
    void SetFrame(CTile* value) { frame = value; }
    void SetPosition(int x, int y) { box.SetPosition(x, y); }
    void Draw() override;

    CBoundingBox box;
    CTile* frame = nullptr;
    int moved = 0;

protected:
    // Moves the block 4 pixels down; false, without moving it, once it has fallen a whole cell.
    bool FallStep();
    // The cell below the one the fall started from; false once the block is down.
    bool CellBelow(int& row, int& column) const;
};

// A bomb block falling one cell, 4 pixels a tick.
class CFallingBlockEffect : public CBlockEffect {
public:
    void PutBack(int row, int column);
    void Update() override;
    bool BlockDestination(int& row, int& column) const override { return CellBelow(row, column); }
    CEffect* Clone() const override { return new CFallingBlockEffect(*this); }
};

// A heavy block dropping one cell, 4 pixels a tick.
class CDropBlockEffect : public CBlockEffect {
public:
    void PutBack(int row, int column);
    void Update() override;
    bool BlockDestination(int& row, int& column) const override { return CellBelow(row, column); }
    CEffect* Clone() const override { return new CDropBlockEffect(*this); }
};

// A heavy block pushed one cell sideways, 3 pixels a tick; direction 0 left, 1 right.
class CPushBlockEffect : public CBlockEffect {
public:
    explicit CPushBlockEffect(int direction) : direction(direction) {}
    void Finish(int row, int column);
    void Update() override;
    bool BlockDestination(int& row, int& column) const override;
    CEffect* Clone() const override { return new CPushBlockEffect(*this); }

    int direction = 0;
};

// The boulder's states: it decides on its first update and after every move, then moves.
enum BallState {
    kBallFalling = 0,
    kBallRollingLeft = 1,
    kBallRollingRight = 2,
    kBallDeciding = 3,
};

// A boulder: decides first (fall, else roll left, else roll right, else stay), then moves.
class CBallEffect : public CEffect {
public:
    CBallEffect();
    void SetPosition(int x, int y) { box.SetPosition(x, y); }
    void PutBack(int row, int column);
    void Draw() override;
    void Update() override;
    bool BlockDestination(int& row, int& column) const override;
    CEffect* Clone() const override { return new CBallEffect(*this); }

    std::vector<CTile*> frames;
    CBoundingBox box;
    int frameIndex = 0;
    int state = kBallDeciding;
    int movedX = 0;
    int movedY = 0;

private:
    void Decide(int row, int column);
    void EndMove(int row, int column);
};
