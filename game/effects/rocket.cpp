// The rocket's flight: its sound while it flies, one cell test every tile of flight, and the
// cross explosion where it ends. A rocket given a direction it cannot fly ends at once
// without exploding, so it can never hold the map still for ever.
#include "game/effects/rocket.h"

#include "game/effects/effect_map.h"
#include "game/effects/explosion.h"
#include "game/startup/sound_slots.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "game/world/map_cell.h"
#include "game/world/soldier.h"

namespace {
// The cell test expects whole tiles of flight, so the tile height should be a multiple of this
// step.
constexpr int kStep = 8;
}  // namespace

CRocketEffect::CRocketEffect() {
    animation.SetGrid(g_game ? &g_game->tiles1Grid : nullptr);
    animation.SetGridOption(1);
    animation.SetZoom(SpriteScale(g_tileWidth));
    // The order matters: Draw picks frame 0 for sideways flight and frame 1 for up and down.
    animation.AddFrame(41);
    animation.AddFrame(42);
    moved = 0;
}

void CRocketEffect::Update() {
    if (done) return;
    // Checked before the sound is started, so a rocket that ends here leaves no sound to stop.
    if (direction != kDirectionUp && direction != kDirectionLeft && direction != kDirectionRight &&
        direction != kDirectionDown) {
        done = 1;
        return;
    }
    // Asked on every pass, so the sound starts again whenever it runs out before the flight does.
    if (!g_game->IsSoundSlotPlaying(kRocketSound)) g_game->PlaySoundSlot(kRocketSound);
    // The test takes a pass of its own, without movement: with 32-pixel tiles, four passes move
    // the rocket and the fifth tests. Sideways flight is measured by the tile height too, so it
    // relies on square tiles. The firing cell is not tested, as moved starts at 0.
    if (moved >= g_tileHeight) {
        const int row = PixelToRow(box.GetTop() + g_tileHeight / 2);
        const int column = PixelToColumn(box.GetLeft() + g_tileWidth / 2);
        // A cell outside the map gives null and ends the flight just as a solid one does.
        const CMapCell* cell = CellInsideMap(row, column) ? g_game->GetCell(row, column) : nullptr;
        if (cell && !cell->IsSolid()) {
            moved = 0;
            return;
        }
        done = 1;
        g_game->StopSoundSlot(kRocketSound);
        AddCrossExplosion(row, column);
        return;
    }
    int x = box.GetLeft();
    int y = box.GetTop();
    if (direction == kDirectionUp) y -= kStep;
    if (direction == kDirectionLeft) x -= kStep;
    if (direction == kDirectionRight) x += kStep;
    if (direction == kDirectionDown) y += kStep;
    box.SetPosition(x, y);
    moved += kStep;
}

void CRocketEffect::Draw() {
    if (done) return;
    const int x = WorldToScreenX(box.GetLeft());
    const int y = WorldToScreenY(box.GetTop());
    switch (direction) {
        case kDirectionUp:
            animation.DrawFrame(1, x, y);
            break;
        case kDirectionLeft:
            // The flip is a toggle kept in the animation, so the second call must undo it or the
            // next draw would face the other way.
            animation.ToggleFlipX();
            animation.DrawFrame(0, x, y);
            animation.ToggleFlipX();
            break;
        case kDirectionRight:
            animation.DrawFrame(0, x, y);
            break;
        case kDirectionDown:
            animation.ToggleFlipY();
            animation.DrawFrame(1, x, y);
            animation.ToggleFlipY();
            break;
        default:
            break;
    }
}
