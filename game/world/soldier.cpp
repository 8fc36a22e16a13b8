// The soldier record and its small operations: starting an action, placing and snapping,
// the exit test, picking up items, and choosing the next soldier to command.
#include "game/world/soldier.h"

#include "game/control/screen.h"
#include "game/drawing/animated_tile.h"
#include "game/startup/sound_slots.h"
#include "game/ui/interface.h"
#include "game/world/cell_codes.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "game/world/map_cell.h"

namespace {
// Pick-up sound slot.
// Draws a tool's icon at full opacity for this many frames after a pick-up.
constexpr int kFlashFrames = 65;
}  // namespace

CSoldier::CSoldier() {
    SetUpAnimations();
    const int size = static_cast<int>(g_tileScale * 50.0);
    box.SetWidth(size);
    box.SetHeight(size);
}

void CSoldier::SetPosition(int px, int py) {
    x = px;
    y = py;
    box.SetPosition(px, py);
}

void CSoldier::SetAction(int a, int ddx, int ddy) {
    // A dead soldier takes no new action, and a saved one takes only dying: without this a
    // soldier killed by spikes (left idle) or standing in the exit could be ordered on.
    if (action == kDead) return;
    if (gone && a != kDying) return;
    if (busy && a != kDying) return;
    action = a;
    dx = ddx;
    dy = ddy;
    busy = 1;
    movedX = 0;
    movedY = 0;
    tick = 0;
    direction = DirectionFromDelta(ddx, ddy);
}

int DirectionFromDelta(int dx, int dy) {
    if (dx > 0 && dy > 0) return kDirectionDownRight;
    if (dx > 0 && dy < 0) return kDirectionUpRight;
    if (dx < 0 && dy > 0) return kDirectionDownLeft;
    if (dx < 0 && dy < 0) return kDirectionUpLeft;
    if (dx > 0) return kDirectionRight;
    if (dx < 0) return kDirectionLeft;
    return dy < 0 ? kDirectionUp : kDirectionDown;
}

int CSoldier::CentreRow() const {
    return PixelToRow(y + box.GetHeight() / 2);
}
int CSoldier::CentreColumn() const {
    return PixelToColumn(x + box.GetWidth() / 2);
}

void CSoldier::SnapToCell() {
    const int row = CentreRow();
    const int column = CentreColumn();
    const long double scale = g_tileScale;
    const long double px = static_cast<long double>(g_tileWidth / 2) * scale +
                           static_cast<long double>(g_tileWidth) * column - scale * 25.0L;
    int offset = 45;
    if (scale - 1.0L > 0) offset = static_cast<int>((scale - 1.0L) * 10.0L + 50.0L);
    SetPosition(static_cast<int>(px), (row + 1) * g_tileHeight - offset);
}

bool CSoldier::IsOnExit(int px, int py) {
    exitAnim.SetFrame(0);
    return g_game->CellType(PixelToRow(py), PixelToColumn(px)) == kExitCell;
}

void PickUpItems(int row, int column) {
    struct ItemKind {
        int plain;
        void (CInterface::*add)(int);
        int32_t* flash;
    };
    const ItemKind kinds[] = {
        {kBulletsCell, &CInterface::AddBullets, &g_flashBullets},
        {kPickaxeCell, &CInterface::AddAxes, &g_flashAxes},
        {kRocketCell, &CInterface::AddRockets, &g_flashRockets},
        {kBlockItemCell, &CInterface::AddBlocks, &g_flashBlocks},
    };
    for (const ItemKind& kind : kinds) {
        // Read afresh: a taken item has become a 45xx cell that no later kind matches.
        const int type = g_game->CellType(row, column);
        if (type != kind.plain && type != kind.plain + kGlintOffset) continue;
        (g_interface.*kind.add)(1);
        g_game->PutAnimTile(row, column, kind.plain + kTakenOffset);
        g_game->PlaySoundSlot(kAmmoSound);
        *kind.flash = kFlashFrames;
    }
}

void SelectNextSoldier() {
    const int count = static_cast<int>(g_game->soldiers.size());
    for (int i = 0; i < count; ++i) {
        CSoldier* soldier = g_game->soldiers[i].get();
        if (soldier->action == kDead || soldier->gone) continue;
        g_interface.SelectSoldier(i);
        soldier->SetSelected(true);
        g_screen.CentreOn(*soldier);
        return;
    }
}
