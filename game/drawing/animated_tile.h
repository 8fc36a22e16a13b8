// CAnimatedTile: the two short item animations that live in a map cell: the glint of an
// item (3502-3505) and the item-taken animation (4502-4505). The animation steps once per
// draw; Step is that step on its own, so a run without drawing can make the same change.
#pragma once

#include <cstdint>
#include <vector>

#include "game/world/cell_codes.h"
#include "game/world/map_cell.h"

class CAnimatedTile : public CMapCell {
public:
    CAnimatedTile() : CMapCell(CMapCellKind::kAnimated) {}
    ~CAnimatedTile() override = default;
    CMapCell* Clone() const override { return new CAnimatedTile(*this); }

    // Fills the animation's frames for the glint and item-taken codes and stores the code.
    void SetType(int code) override;
    // One step, then the frame drawn plainly.
    void Draw(int x, int y) override;
    // The step that each draw makes: frame advance, end test, tick count.
    void Step();
    void SetCell(int r, int c) {
        row = r;
        column = c;
    }
    uint8_t IsFinished() const { return finished; }

    std::vector<CTile*> animFrames;
    int tick = 0;
    int animFrame = 0;
    int row = 0;
    int column = 0;
    uint8_t finished = 0;
};

// The cell as an item animation, or null for a plain cell.
inline CAnimatedTile* AsAnimatedTile(CMapCell* cell) {
    return cell->Kind() == CMapCellKind::kAnimated ? static_cast<CAnimatedTile*>(cell) : nullptr;
}
