// The boulder: one deciding update, eight moves of 4 pixels, and the end of the move, which
// puts it back, sets off a bomb block below it and kills the soldier below it.
#include "game/drawing/tile.h"
#include "game/effects/effect_blocks.h"
#include "game/effects/effect_map.h"
#include "game/effects/explosion.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "game/world/soldier.h"

namespace {
constexpr int kBoulder = 9;
constexpr int kBomb = 7;
constexpr int kBoulderImage = 58;
constexpr int kBallSound = 13;
constexpr int kDeciding = 3;
constexpr int kFalling = 0;
constexpr int kRollingLeft = 1;
constexpr int kRollingRight = 2;
}  // namespace

CBallEffect::CBallEffect() {
    frames.push_back(g_game->ImageAt(kBoulderImage));
}

void CBallEffect::PutBack(int row, int column) {
    SetCell(row, column, NewBlockCell(kBoulder, frames.empty() ? nullptr : frames[0]));
    SetOccupied(row, column, 0);
}

void CBallEffect::Decide(int row, int column) {
    if (CanEnterCell(row + 1, column, 2, false)) {
        state = kFalling;
        SetOccupied(row + 1, column, 1);
    } else if (CanEnterCell(row + 1, column - 1, 2, true) &&
               CanEnterCell(row, column - 1, 2, true)) {
        state = kRollingLeft;
        SetOccupied(row, column - 1, 1);
    } else if (CanEnterCell(row + 1, column + 1, 2, true) &&
               CanEnterCell(row, column + 1, 2, true)) {
        state = kRollingRight;
        SetOccupied(row, column + 1, 1);
    } else {
        SetOccupied(row, column, 0);
        PutBack(row, column);
        done = 1;
    }
}

void CBallEffect::EndMove(int row, int column) {
    const int moveState = state;
    if (moveState == kFalling) SetOccupied(row - 1, column, 0);
    if (moveState == kRollingLeft) SetOccupied(row, column + 1, 0);
    if (moveState == kRollingRight) SetOccupied(row, column - 1, 0);
    movedX = 0;
    movedY = 0;
    state = kDeciding;
    done = 1;
    PutBack(row, column);
    if (row < g_game->rows - 1 && g_game->CellType(row + 1, column) == kBomb) {
        AddCrossExplosion(row + 1, column);
    }
    CSoldier* soldier = FirstSoldierCentredIn(row + 1, column);
    if (soldier) soldier->SetAction(kDying, 1, 0);
    if (moveState == kFalling && IsCellBlocked(row + 1, column, 2)) {
        g_game->PlaySoundSlot(kBallSound);
    }
}

void CBallEffect::Update() {
    if (done) return;
    // The boulder's cell is the one that holds its picture's top-left corner.
    const int row = PixelToRow(box.GetTop());
    const int column = PixelToColumn(box.GetLeft());
    if (state == kDeciding) {
        Decide(row, column);
        return;
    }
    if (state == kFalling && movedY < g_tileHeight) {
        box.SetPosition(box.GetLeft(), box.GetTop() + 4);
        movedY += 4;
        return;
    }
    if (state == kRollingLeft && movedX < g_tileWidth) {
        box.SetPosition(box.GetLeft() - 4, box.GetTop());
        movedX += 4;
        return;
    }
    if (state == kRollingRight && movedX < g_tileWidth) {
        box.SetPosition(box.GetLeft() + 4, box.GetTop());
        movedX += 4;
        return;
    }
    EndMove(row, column);
}

void CBallEffect::Draw() {
    if (done || frames.empty() || !frames[0]) return;
    frames[0]->DrawPlain(WorldToScreenX(box.GetLeft()), WorldToScreenY(box.GetTop()),
                         frames[0]->GetWidth(), frames[0]->GetHeight());
}
