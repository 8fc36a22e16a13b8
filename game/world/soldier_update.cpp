// The soldier's per-tick state machine: walking, pushing, climbing, falling, landing,
// jumping, tool poses, leaving through the exit and dying, then the idle checks and the
// facing rule. Every test uses the centre cell taken at the start of the tick.
#include <cstdlib>

#include "game/startup/sound_slots.h"
#include "game/world/cell_codes.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "game/world/map_cell.h"
#include "game/world/soldier.h"
#include "platform/crt.h"

namespace {

// A wall below the soldier sounds like concrete: landings and the ends of climbs and jumps.
bool ConcreteBelow(int row, int column) {
    return g_game->CellType(row + 1, column) == kWallCell;
}

// Footsteps and a jump's take-off sound like concrete on the map's last row as well.
bool ConcreteOrLastRowBelow(int row, int column) {
    return row >= g_game->rows - 1 || ConcreteBelow(row, column);
}

int Trunc(long double v) {
    return static_cast<int>(v);
}

}  // namespace

// A running action steps first; if its step clears busy, the idle checks follow in the same tick,
// still with the cell taken here. A step returns true when nothing more may run on this soldier,
// above all where the level may just have been reloaded.
void CSoldier::Update() {
    const int px = x + box.GetWidth() / 2;
    const int py = y + box.GetHeight() / 2;
    const int row = PixelToRow(py);
    const int column = PixelToColumn(px);

    if (busy) {
        switch (action) {
            case kWalkRight:
            case kWalkLeft:
            case kPushLeft:
            case kPushRight:
                if (StepWalk(row, column)) return;
                break;
            case kClimbRight:
            case kClimbLeft:
                StepClimb(row, column);
                break;
            case kFallRight:
            case kFallLeft:
                if (StepFall(row, column)) return;
                break;
            case kLandRight:
            case kLandLeft:
                StepLand(row, column);
                break;
            case kJumpRight:
            case kJumpLeft:
                if (StepJump(row, column)) return;
                break;
            case kShoot:
            case kFireRocket:
            case kDig:
                StepTool(row, column);
                break;
            case kExit:
                if (StepExit()) return;
                break;
            case kDying:
                if (StepDying()) return;
                break;
            // Saved soldiers and those that died through kDying keep busy set and land here, which
            // keeps them out of the idle checks.
            default:
                break;
        }
    }
    if (!busy && IdleChecks(row, column, px, py)) return;
    FacingRule(column);
}

bool CSoldier::IdleChecks(int row, int column, int px, int py) {
    // The exit takes a soldier only when it stands on a floor: one whose exit lost its floor
    // falls instead of restarting its exit every tick.
    if (IsOnExit(px, py) && !CanEnterCell(row + 1, column, kSideTop, false)) {
        SetAction(kExit, 0, 0);
    }
    // Collected before the spike test, so a soldier about to die on spikes still takes what lies
    // in its cell.
    PickUpItems(row, column);
    // Death by spikes leaves busy at 0, so a later update of the same soldier can get here again;
    // the kDead test keeps it from dying twice.
    if (row < g_game->rows - 1 && g_game->CellType(row + 1, column) == kSpikesCell &&
        action != kDead) {
        DieBySpikes();
        return true;
    }
    if (CanEnterCell(row + 1, column, kSideTop, false)) {
        // For a single side bit CanEnterCell and IsCellBlocked are exact opposites, so the search
        // returns at least 1 here.
        const int d = IdleSearch(row, column);
        busy = 0;
        if (action == kStandRight) {
            SetAction(kFallRight, 0, d);
        } else if (action == kStandLeft) {
            SetAction(kFallLeft, 0, d);
        }
    }
    return false;
}

// Turns a soldier standing at the left or right edge of the map inward. The action is written
// directly because SetAction would set busy and restart the progress counters.
void CSoldier::FacingRule(int column) {
    if (action == kStandRight && column >= g_game->columns - 1) action = kStandLeft;
    if (action == kStandLeft && column <= 0) action = kStandRight;
}

void CSoldier::DieBySpikes() {
    // Must come before SelectNextSoldier, which would otherwise be free to pick this soldier
    // again.
    action = kDead;
    selected = 0;
    SelectNextSoldier();
    CheckLevelEnd();
}

// Counts the free rows below, leaving out the map's last row. With 10 rows and nothing closed
// below row 5 it stops at row 8 and returns 3, where IdleSearch reaches row 9 and returns 4.
int CSoldier::EdgeSearch(int row, int column) const {
    int r = row;
    while (!IsCellBlocked(r + 1, column, kSideTop) && r + 1 < g_game->rows - 1) ++r;
    return r - row;
}

int CSoldier::IdleSearch(int row, int column) const {
    // The row below the map counts as blocked, so the search always ends.
    int r = row;
    while (!IsCellBlocked(r + 1, column, kSideTop)) ++r;
    return r - row;
}

void CSoldier::Footstep(int row, int column) {
    const bool concrete = ConcreteOrLastRowBelow(row, column);
    const int frame = walkAnim.GetFrame();
    if (frame != 0 && frame != 5) return;
    // Drawn only when a step sounds: the cells' frame picks use the same generator, so an extra
    // draw would change them. The pick is 0 to 3, so both sounds need four consecutive slots.
    const int pick = plat::crt_rand() % 4;
    g_game->PlaySoundSlot(concrete ? kConcrete1Sound + pick : kWood03Sound + pick);
}

// Moves 3 pixels a tick until movedX covers a tile, then spends a tick settling the cell. dx holds
// the cells left, signed by direction: 3 becomes 2, then 1, and the third cell ends the walk. The
// floor is tested only after the last cell.
bool CSoldier::StepWalk(int row, int column) {
    const bool right = action == kWalkRight || action == kPushRight;
    Footstep(row, column);
    if (movedX < g_tileWidth) {
        movedX += 3;
        x += right ? 3 : -3;
        return false;
    }
    if (right ? dx > 1 : dx < -1) {
        dx += right ? -1 : 1;
        movedX = 0;
        PickUpItems(row, column);
        // Steps of 3 can overshoot (51 pixels for a 50-pixel tile); snapping after each cell keeps
        // the excess from adding up.
        SnapToCell();
        return false;
    }
    if (IsCellBlocked(row + 1, column, kSideTop)) {
        busy = 0;
        action = right ? kStandRight : kStandLeft;
        SnapToCell();
        return false;
    }
    const int d = EdgeSearch(row, column);
    // SetAction ignores everything but dying while busy is set, so it is cleared first. The new
    // fall sets it again and skips the idle checks, hence the pick-up here.
    busy = 0;
    PickUpItems(row, column);
    SetAction(right ? kFallRight : kFallLeft, 0, d);
    return false;
}

void CSoldier::StepClimb(int row, int column) {
    const bool right = action == kClimbRight;
    const long double sign = right ? 1.0L : -1.0L;
    const long double scale = g_tileScale;
    if (tick == 0) {
        x = Trunc(x + sign * scale * static_cast<long double>(0.2f) * g_tileWidth);
        y = Trunc(y - scale * static_cast<long double>(0.1f) * g_tileHeight);
        movedY = Trunc(movedY + scale * static_cast<long double>(4.0f));
    }
    // movedY measures progress, not height: from tick 15 it grows by 1 even when y stands still.
    // At scale 1 it is 4 after tick 0 and 33 after tick 19, if the tile is taller than that.
    if (movedY < g_tileHeight) {
        if (tick >= 14 && tick <= 19) {
            y = Trunc(y - scale * static_cast<long double>(4.0f));
            movedY = Trunc(movedY + scale * static_cast<long double>(4.0f));
        }
        if (tick >= 15) {
            x = Trunc(x + sign * static_cast<long double>(0.1f) * g_tileWidth);
            movedY += 1;
        }
        ++tick;
        return;
    }
    busy = 0;
    climbAnim.SetFrame(0);
    SnapToCell();
    g_game->PlaySoundSlot(ConcreteBelow(row, column) ? kConcrete4Sound : kClimb1Sound);
    if (std::abs(dy) > 1) {
        SnapToCell();
        busy = 0;
        tick = 0;
        // dy is negative on a climb, so both deltas shrink toward zero: (3, -3), (2, -2), (1, -1)
        // climbs three cells. SetAction resets tick and the increment makes it 1, so the tick 0
        // shift belongs to the first cell alone.
        SetAction(action, right ? dx - 1 : dx + 1, dy + 1);
        ++tick;
        return;
    }
    action = right ? kStandRight : kStandLeft;
    ++tick;
}

// Drops 8 pixels a tick, one cell at a time, with dy as the number of cells left; a dy of 0 or 1
// still falls one cell.
bool CSoldier::StepFall(int row, int column) {
    if (movedY < g_tileHeight) {
        movedY += 8;
        y += 8;
        // y is the top of the box: with 10 rows of 50 pixels the soldier is out at 450.
        if (y >= (g_game->rows - 1) * g_tileHeight) {
            // Out through the bottom: the level starts again, and this soldier is gone with
            // the old list (the caller still holds it until this call returns).
            g_game->LoadLevel(g_game->levelText);
            return true;
        }
        return false;
    }
    // Tested before dy is counted down, so a fall of 4 cells is marked deadly after its first cell
    // and a fall of 3 never is.
    if (dy > 3) willDie = 1;
    if (dy > 1) {
        dy -= 1;
        movedY = 0;
        return false;
    }
    const bool right = action == kFallRight;
    busy = 0;
    SnapToCell();
    // Spikes come before willDie: they kill at once, without the kDying action, however long the
    // fall was.
    if (row < g_game->rows - 1 && g_game->CellType(row + 1, column) == kSpikesCell) {
        DieBySpikes();
        return true;
    }
    if (willDie) {
        SetAction(kDying, right ? 1 : -1, 0);
    } else {
        SetAction(right ? kLandRight : kLandLeft, 0, 0);
    }
    return false;
}

// Holds the pose while tick runs from 0 to 10 and stands up on the call that finds 11.
void CSoldier::StepLand(int row, int column) {
    if (tick > 10) {
        busy = 0;
        landAnim.SetFrame(0);
        action = action == kLandRight ? kStandRight : kStandLeft;
        SnapToCell();
        ++tick;
        return;
    }
    if (tick == 2) {
        g_game->PlaySoundSlot(ConcreteBelow(row, column) ? kConcrete2Sound : kJump2Sound);
    }
    ++tick;
}

bool CSoldier::StepJump(int row, int column) {
    const bool right = action == kJumpRight;
    if (tick == 0) {
        g_game->PlaySoundSlot(ConcreteOrLastRowBelow(row, column) ? kConcrete1Sound : kJump1Sound);
    }
    if (movedX < g_tileWidth) {
        if (tick > 3) {
            movedX += 8;
            x += right ? 8 : -8;
        }
        // tick runs on across the cells of a longer jump, so the rise of 6 pixels happens once, on
        // ticks 5 to 7.
        if (tick > 4 && tick < 8) {
            y -= 2;
        } else if (right ? tick > 13 : tick >= 13) {
            y += 2;
        }
        ++tick;
        return false;
    }
    if (right ? dx > 1 : dx < -1) {
        dx += right ? -1 : 1;
        movedX = 0;
        ++tick;
        return false;
    }
    if (IsCellBlocked(row + 1, column, kSideTop)) {
        jumpAnim.SetFrame(0);
        busy = 0;
        action = right ? kStandRight : kStandLeft;
        SnapToCell();
        g_game->PlaySoundSlot(ConcreteBelow(row, column) ? kConcrete4Sound : kJump2Sound);
        ++tick;
        return false;
    }
    const int d = EdgeSearch(row, column);
    jumpAnim.SetFrame(0);
    busy = 0;
    SetAction(right ? kFallRight : kFallLeft, 0, d);
    return true;
}

void CSoldier::StepTool(int row, int column) {
    if (tick == 0 && action == kShoot) {
        g_game->PlaySoundSlot(kGunSound);
        muzzleFlash.SetFrame(0);
    }
    if (tick == 0 && action == kFireRocket) launchAnim.SetFrame(0);
    if (action == kDig && (tick == 0 || tick == 8 || tick == 12 || tick == 20)) {
        // Stopped first so that each chop starts afresh even if the last one is still sounding.
        if (g_game->IsSoundSlotPlaying(kAxeChopSound)) g_game->StopSoundSlot(kAxeChopSound);
        g_game->PlaySoundSlot(kAxeChopSound);
    }
    // The pose holds until the whole map has settled.
    if (!g_game->effects.empty() || tick <= 20) {
        ++tick;
        return;
    }
    // Reached at tick 21 at the earliest, so the last chop at tick 20 has been played. Cleared
    // before the switch because the downward case calls SetAction.
    busy = 0;
    switch (direction) {
        case kDirectionUpLeft:
        case kDirectionLeft:
        case kDirectionDownLeft:
            action = kStandLeft;
            break;
        case kDirectionDown:
            // Used downward: the soldier drops through the hole when it can. The search runs
            // like an idle soldier's, so it always finds where the fall ends.
            if (CanEnterCell(row + 1, column, kSideTop, false)) {
                const int d = IdleSearch(row, column);
                jumpAnim.SetFrame(0);
                SetAction(kFallRight, 0, d);
            } else {
                action = kStandRight;
            }
            break;
        default:
            action = kStandRight;
            break;
    }
}

bool CSoldier::StepExit() {
    if (tick < 25) {
        ++tick;
        return false;
    }
    action = kSaved;
    selected = 0;
    // SelectNextSoldier skips soldiers by gone or kDead, not by kSaved, so this must be set before
    // the call.
    gone = 1;
    SelectNextSoldier();
    CheckLevelEnd();
    return true;
}

// Counts 20 ticks from the zero SetAction gave tick, then makes the death final before the next
// soldier is chosen and the level's end is checked.
bool CSoldier::StepDying() {
    if (tick < 20) {
        ++tick;
        return false;
    }
    action = kDead;
    selected = 0;
    SelectNextSoldier();
    CheckLevelEnd();
    return true;
}
