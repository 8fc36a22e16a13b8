// CEffect: the base of every map effect (building, breaking, crumbling, explosions, falling
// and pushed blocks, rockets). The game object's effect list owns the effects and destroys
// them through this base; the screen controller updates them once per play tick.
#pragma once

#include <cstdint>

// The kind of the breaking and crumbling of single cells; every other effect is of kind 0.
constexpr int kCellBreakKind = 100;

class CEffect {
public:
    CEffect() = default;
    virtual void Draw() = 0;
    virtual void Update() = 0;
    virtual ~CEffect() = default;
    CEffect& operator=(const CEffect&) = delete;
    // A copy of the effect in its present state, for a snapshot of the world; null for an
    // effect that cannot be copied.
    virtual CEffect* Clone() const { return nullptr; }
    // The cell into which this effect will put the block it moves, while the move runs;
    // false for an effect that moves no block, and once the block is down.
    virtual bool BlockDestination(int& /*row*/, int& /*column*/) const { return false; }

    uint8_t IsDone() const { return done; }
    int GetKind() const { return kind; }

protected:
    CEffect(const CEffect&) = default;

public:
    // 1 once the effect has finished; never reset.
    uint8_t done = 0;
    // kCellBreakKind or 0.
    int kind = 0;
};
