// The build effect: seven frames, a new one every third tick, then the block is put in place.
#include "game/effects/effect_build.h"

#include "game/drawing/tile.h"
#include "game/effects/effect_map.h"
#include "game/ui/interface.h"
#include "game/world/cell_codes.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "game/world/map_cell.h"

namespace {
constexpr int kFirstFrame = 44;
constexpr int kLastFrame = 50;

bool BlockMovingInto(int row, int column) {
    for (const CEffect* effect : g_game->effects) {
        int r = 0;
        int c = 0;
        if (effect->BlockDestination(r, c) && r == row && c == column) return true;
    }
    return false;
}

}  // namespace

bool BuildTargetFree(int row, int column) {
    const CMapCell* cell = g_game->GetCell(row, column);
    if (!cell) return false;
    // A block at rest there would be lost; a wall there is another build's block.
    const int type = cell->GetType();
    if (IsMovingBlockType(type) || type == kWallCell) return false;
    if (BlockMovingInto(row, column)) return false;
    // With no side to test, the query answers for the soldiers and the claims alone.
    return CanEnterCell(row, column, 0, false);
}

CBuildEffect::CBuildEffect() {
    for (int i = kFirstFrame; i <= kLastFrame; ++i) frames.push_back(g_game->ImageAt(i));
}

void CBuildEffect::Update() {
    if (done) return;
    if (tick % 3 == 0) ++frameIndex;
    if (frameIndex < static_cast<int>(frames.size())) {
        ++tick;
        return;
    }
    done = 1;
    const int row = PixelToRow(box.GetTop());
    const int column = PixelToColumn(box.GetLeft());
    ++tick;
    if (!BuildTargetFree(row, column)) {
        // Walling in what came meanwhile would delete a block or bury a soldier.
        g_interface.AddBlocks(1);
        return;
    }
    CMapCell* cell = new CMapCell();
    cell->SetType(kWallCell);
    cell->SetValue(1);
    cell->AddFrame(g_game->ImageAt(kLastFrame));
    cell->SetFlags(kAllSides);
    SetCell(row, column, cell);
}

void CBuildEffect::Draw() {
    if (done || frameIndex < 0 || frameIndex >= static_cast<int>(frames.size())) return;
    CTile* frame = frames[frameIndex];
    if (frame) {
        frame->DrawPlain(WorldToScreenX(box.GetLeft()), WorldToScreenY(box.GetTop()),
                         frame->GetWidth(), frame->GetHeight());
    }
}
