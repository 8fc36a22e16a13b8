// The boulder: one deciding update, eight moves of 4 pixels, and the end of the move, which
// puts it back, sets off a bomb block below it and kills the soldier below it.
#include "game/drawing/tile.h"
#include "game/effects/effect_blocks.h"
#include "game/effects/effect_map.h"
#include "game/effects/explosion.h"
#include "game/startup/sound_slots.h"
#include "game/world/cell_codes.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "game/world/map_cell.h"
#include "game/world/soldier.h"

CBallEffect::CBallEffect() {
    frames.push_back(g_game->ImageAt(FirstFrameForCode(kBoulderCell)));
}

void CBallEffect::PutBack(int row, int column) {
    SetCell(row, column, NewBlockCell(kBoulderCell, frames.empty() ? nullptr : frames[0]));
    SetOccupied(row, column, 0);
}

void CBallEffect::Decide(int row, int column) {
    if (CanEnterCell(row + 1, column, kSideTop, false)) {
        state = kBallFalling;
        SetOccupied(row + 1, column, 1);
    } else if (CanEnterCell(row + 1, column - 1, kSideTop, true) &&
               CanEnterCell(row, column - 1, kSideTop, true)) {
        state = kBallRollingLeft;
        SetOccupied(row, column - 1, 1);
    } else if (CanEnterCell(row + 1, column + 1, kSideTop, true) &&
               CanEnterCell(row, column + 1, kSideTop, true)) {
        state = kBallRollingRight;
        SetOccupied(row, column + 1, 1);
    } else {
        SetOccupied(row, column, 0);
        PutBack(row, column);
        done = 1;
    }
}

void CBallEffect::EndMove(int row, int column) {
    const int moveState = state;
    if (moveState == kBallFalling) SetOccupied(row - 1, column, 0);
    if (moveState == kBallRollingLeft) SetOccupied(row, column + 1, 0);
    if (moveState == kBallRollingRight) SetOccupied(row, column - 1, 0);
    movedX = 0;
    movedY = 0;
    state = kBallDeciding;
    done = 1;
    PutBack(row, column);
    if (row < g_game->rows - 1 && g_game->CellType(row + 1, column) == kBombCell) {
        AddCrossExplosion(row + 1, column);
    }
    CSoldier* soldier = FirstSoldierCentredIn(row + 1, column);
    if (soldier) soldier->SetAction(kDying, 1, 0);
    if (moveState == kBallFalling && IsCellBlocked(row + 1, column, kSideTop)) {
        g_game->PlaySoundSlot(kBallSound);
    }
}

void CBallEffect::Update() {
    if (done) return;
    // The boulder's cell is the one that holds its picture's top-left corner.
    const int row = PixelToRow(box.GetTop());
    const int column = PixelToColumn(box.GetLeft());
    if (state == kBallDeciding) {
        Decide(row, column);
        return;
    }
    if (state == kBallFalling && movedY < g_tileHeight) {
        box.SetPosition(box.GetLeft(), box.GetTop() + 4);
        movedY += 4;
        return;
    }
    if (state == kBallRollingLeft && movedX < g_tileWidth) {
        box.SetPosition(box.GetLeft() - 4, box.GetTop());
        movedX += 4;
        return;
    }
    if (state == kBallRollingRight && movedX < g_tileWidth) {
        box.SetPosition(box.GetLeft() + 4, box.GetTop());
        movedX += 4;
        return;
    }
    EndMove(row, column);
}

bool CBallEffect::BlockDestination(int& row, int& column) const {
    // Deciding, the boulder has not yet chosen a cell, or it has just been put back.
    if (done || state == kBallDeciding) return false;
    // The move started where the box stood before its steps.
    row = PixelToRow(box.GetTop() - movedY);
    if (state == kBallFalling) {
        column = PixelToColumn(box.GetLeft());
        ++row;
    } else if (state == kBallRollingLeft) {
        column = PixelToColumn(box.GetLeft() + movedX) - 1;
    } else {
        column = PixelToColumn(box.GetLeft() - movedX) + 1;
    }
    return true;
}

void CBallEffect::Draw() {
    if (done || frames.empty() || !frames[0]) return;
    frames[0]->DrawPlain(WorldToScreenX(box.GetLeft()), WorldToScreenY(box.GetTop()),
                         frames[0]->GetWidth(), frames[0]->GetHeight());
}
