// Bomb blocks falling, heavy blocks dropping and heavy blocks pushed: the moves, the claims on
// cells, and the landings with their explosions and the soldier killed below.
#include "game/effects/effect_blocks.h"

#include "game/drawing/tile.h"
#include "game/effects/effect_map.h"
#include "game/effects/explosion.h"
#include "game/startup/sound_slots.h"
#include "game/world/cell_codes.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "game/world/map_cell.h"
#include "game/world/soldier.h"

namespace {

// The cell that holds the middle of a block's picture.
int BlockRow(const CBoundingBox& box) {
    return PixelToRow(box.GetTop() + g_tileHeight / 2);
}
int BlockColumn(const CBoundingBox& box) {
    return PixelToColumn(box.GetLeft() + g_tileWidth / 2);
}

bool IsBottomRow(int row) {
    return row >= g_game->rows - 1;
}

bool FreeBelow(int row, int column) {
    return !IsBottomRow(row) && CanEnterCell(row + 1, column, kSideTop, false);
}

void PutBlock(int row, int column, int type, CTile* frame) {
    SetCell(row, column, NewBlockCell(type, frame));
    SetOccupied(row, column, 0);
}

// A soldier standing or holding a tool pose does not move this tick.
bool StandsStill(const CSoldier& soldier) {
    switch (soldier.GetAction()) {
        case kStandRight:
        case kStandLeft:
        case kShoot:
        case kFireRocket:
        case kDig:
            return true;
        default:
            return false;
    }
}

// The soldier a landing bomb explodes over. One in motion is found by the point half a tile in
// from his box's top-left corner. One standing still is found by the cell he stands in: a
// soldier that the level placed selected stands a few pixels higher than a snapped one until
// he first moves, which puts that point in the row above him.
bool SoldierBelowLanding(int row, int column) {
    for (const auto& soldier : g_game->soldiers) {
        if (StandsStill(*soldier)) {
            if (soldier->CentreRow() == row && soldier->CentreColumn() == column) return true;
            continue;
        }
        const int px = soldier->GetX() + g_tileWidth / 2;
        const int py = soldier->GetY() + g_tileHeight / 2;
        if (PixelToRow(py) == row && PixelToColumn(px) == column) return true;
    }
    return false;
}

void KillBelow(int row, int column) {
    CSoldier* soldier = FirstSoldierCentredIn(row + 1, column);
    if (soldier) soldier->SetAction(kDying, 1, 0);
}

}  // namespace

bool CBlockEffect::FallStep() {
    if (moved >= g_tileHeight) return false;
    moved += 4;
    box.SetPosition(box.GetLeft(), box.GetTop() + 4);
    return true;
}

bool CBlockEffect::CellBelow(int& row, int& column) const {
    if (done) return false;
    // The fall started where the box stood before its steps down.
    row = PixelToRow(box.GetTop() - moved + g_tileHeight / 2) + 1;
    column = BlockColumn(box);
    return true;
}

void CBlockEffect::Draw() {
    if (done || !frame) return;
    frame->Draw(WorldToScreenX(box.GetLeft()), WorldToScreenY(box.GetTop()));
}

void CFallingBlockEffect::PutBack(int row, int column) {
    PutBlock(row, column, kBombCell, frame);
}

void CFallingBlockEffect::Update() {
    if (done) return;
    // The cell it falls into is claimed as the fall starts.
    if (moved == 0) SetOccupied(BlockRow(box) + 1, BlockColumn(box), 1);
    if (FallStep()) return;
    const int row = BlockRow(box);
    const int column = BlockColumn(box);
    done = 1;
    if (FreeBelow(row, column)) {
        PutBack(row, column);
        return;
    }
    // Landed: it stays as a heavy block with the bomb's picture, unless it explodes.
    SetCell(row, column, NewBlockCell(kHeavyCell, frame));
    if (!IsBottomRow(row)) {
        const CMapCell* below = g_game->GetCell(row + 1, column);
        if (below && below->IsSolid()) AddCrossExplosion(row, column);
        if (SoldierBelowLanding(row + 1, column)) AddCrossExplosion(row, column);
    }
    SetOccupied(row, column, 0);
}

void CDropBlockEffect::PutBack(int row, int column) {
    PutBlock(row, column, kHeavyCell, frame);
}

void CDropBlockEffect::Update() {
    if (done) return;
    if (FallStep()) return;
    const int row = BlockRow(box);
    const int column = BlockColumn(box);
    done = 1;
    if (FreeBelow(row, column)) {
        PutBack(row, column);
        return;
    }
    PutBlock(row, column, kHeavyCell, frame);
    // A dropped block lands with the climbing step's sound.
    g_game->PlaySoundSlot(kClimb1Sound);
    if (!IsBottomRow(row)) {
        const int below = g_game->CellType(row + 1, column);
        if (below == kBombCell || below == kExplosiveCell) {
            AddCrossExplosion(row + 1, column);
        } else if (below == kBigExplosiveCell) {
            // Placed from the middle of the cell below, so in the first column the block of
            // nine shifts inward to columns 0 to 2; its cells are still taken inside the map.
            const double s = g_tileScale;
            const int x = static_cast<int>(g_tileWidth * column + g_tileWidth / 2 - 36 * s);
            const int y = static_cast<int>(g_tileHeight * (row + 1) + g_tileHeight / 2 - 36 * s);
            CExplosionEffect* blast = new CExplosionEffect();
            blast->SetPosition(x, y);
            g_game->AddObject(blast);
        }
    }
    KillBelow(row, column);
}

void CPushBlockEffect::Update() {
    if (done) return;
    const int reach = moved < 0 ? -moved : moved;
    if (reach >= g_tileWidth) {
        const int row = BlockRow(box);
        const int column = BlockColumn(box);
        moved = 0;
        done = 1;
        Finish(row, column);
        SetOccupied(row, direction == 0 ? column + 1 : column - 1, 0);
        return;
    }
    const int step = direction == 1 ? 3 : -3;
    moved += step;
    box.SetPosition(box.GetLeft() + step, box.GetTop());
}

bool CPushBlockEffect::BlockDestination(int& row, int& column) const {
    if (done) return false;
    // The push started where the box stood before its steps sideways.
    const int startColumn = PixelToColumn(box.GetLeft() - moved + g_tileWidth / 2);
    row = BlockRow(box);
    column = direction == 1 ? startColumn + 1 : startColumn - 1;
    return true;
}

void CPushBlockEffect::Finish(int row, int column) {
    if (CanEnterCell(row + 1, column, kSideTop, false)) {
        CDropBlockEffect* drop = new CDropBlockEffect();
        drop->SetFrame(frame);
        g_game->ClearCell(row, column);
        drop->SetPosition(column * g_tileWidth, row * g_tileHeight);
        g_game->AddObject(drop);
        return;
    }
    PutBlock(row, column, kHeavyCell, frame);
}
