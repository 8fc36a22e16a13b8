// The break effect of a collapsing floor cell: delay, six frames a fourth tick apart, the cell
// blanked when the fourth frame shows, and one break sound at a tick drawn at creation.
#include "game/effects/effect_break.h"

#include "game/drawing/tile.h"
#include "game/effects/effect_map.h"
#include "game/startup/sound_slots.h"
#include "game/world/cell_codes.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "game/world/map_cell.h"
#include "platform/crt.h"

namespace {
constexpr int kFirstFrame = 123;
constexpr int kLastFrame = 128;

// The cell still waits for this collapse to blank it: it is collapsing, or it was cleared
// meanwhile and nothing has claimed it. A block that has come to rest in it, or is moving
// into it, is not wiped out by the blank.
bool StillOurs(int row, int column) {
    const int type = g_game->CellType(row, column);
    if (type == kCollapsingCell) return true;
    return type == 0 && OccupiedAt(row, column) == 0;
}
}  // namespace

CBreakEffect::CBreakEffect() {
    kind = kCellBreakKind;
    for (int i = kFirstFrame; i <= kLastFrame; ++i) frames.push_back(g_game->ImageAt(i));
    soundTick = plat::crt_rand() % 20;
}

void CBreakEffect::Update() {
    if (done) return;
    if (delay > 0) {
        --delay;
        return;
    }
    if (tick == soundTick) g_game->PlaySoundSlot(kBreakSound);
    if (tick % 4 == 0 && frameIndex < static_cast<int>(frames.size()) - 1) {
        ++frameIndex;
        if (frameIndex == 3 && StillOurs(row, column)) g_game->PutBlankTile(row, column);
    }
    if (tick >= 25) {
        done = 1;
        return;
    }
    ++tick;
}

void CBreakEffect::Draw() {
    if (done || delay >= 1) return;
    if (frameIndex < 0 || frameIndex >= static_cast<int>(frames.size())) return;
    CTile* frame = frames[frameIndex];
    if (frame) {
        frame->DrawPlain(WorldToScreenX(box.GetLeft()), WorldToScreenY(box.GetTop()),
                         frame->GetWidth(), frame->GetHeight());
    }
}
