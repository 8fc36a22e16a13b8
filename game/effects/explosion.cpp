// The two explosions: their frames and sounds, and the end that clears the cells of their
// reach (inside the map only) and tells the soldiers there to die.
#include "game/effects/explosion.h"

#include "game/drawing/tile.h"
#include "game/effects/effect_crumble.h"
#include "game/effects/effect_map.h"
#include "game/startup/sound_slots.h"
#include "game/world/cell_codes.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "game/world/soldier.h"

namespace {

struct Offset {
    int dr;
    int dc;
};

// The reach, relative to the centre, in the order the cells are treated.
const Offset kBigReach[] = {{-1, 0}, {-1, -1}, {-1, 1}, {0, 0}, {1, 0},
                            {1, -1}, {1, 1},   {0, -1}, {0, 1}};
const Offset kCrossReach[] = {{-1, 0}, {0, 0}, {1, 0}, {0, -1}, {0, 1}};

template <size_t N>
bool InReach(const Offset (&reach)[N], int centreRow, int centreColumn, int row, int column) {
    for (const Offset& o : reach) {
        if (centreRow + o.dr == row && centreColumn + o.dc == column) return true;
    }
    return false;
}

// Clears every cell of the reach that lies inside the map, then tells the soldiers whose
// centre cell is in the reach to die.
template <size_t N>
void EndExplosion(const CBoundingBox& box, const Offset (&reach)[N]) {
    const int centreRow = PixelToRow(box.GetTop()) + 1;
    const int centreColumn = PixelToColumn(box.GetLeft()) + 1;
    for (const Offset& o : reach) {
        const int row = centreRow + o.dr;
        const int column = centreColumn + o.dc;
        if (!CellInsideMap(row, column)) continue;
        if (g_game->CellType(row, column) == kCollapsingFloorCell)
            CollapseConnected(row, column, 0);
        g_game->ClearCell(row, column);
        AddCrumble(row, column);
    }
    // Our own references: dying never reloads a level, but the list is read afresh anyway.
    for (size_t i = 0; i < g_game->soldiers.size(); ++i) {
        const auto soldier = g_game->soldiers[i];
        if (InReach(reach, centreRow, centreColumn, soldier->CentreRow(),
                    soldier->CentreColumn())) {
            soldier->SetAction(kDying, 1, 0);
        }
    }
}

void DrawBlast(const std::vector<CTile*>& frames, int frameIndex, const CBoundingBox& box) {
    if (frameIndex < 0 || frameIndex >= static_cast<int>(frames.size())) return;
    CTile* frame = frames[frameIndex];
    if (frame) {
        frame->DrawPlain(WorldToScreenX(box.GetLeft()), WorldToScreenY(box.GetTop()),
                         frame->GetWidth(), frame->GetHeight());
    }
}

}  // namespace

CExplosionEffect::CExplosionEffect() {
    for (int i : {31, 32, 33, 34, 51, 52}) frames.push_back(g_game->ImageAt(i));
}

void CExplosionEffect::Update() {
    if (tick % 5 == 0) ++frameIndex;
    if (tick == 0) g_game->PlaySoundSlot(kExplode1Sound);
    if (frameIndex >= static_cast<int>(frames.size()) && !done) {
        done = 1;
        EndExplosion(box, kBigReach);
    }
    ++tick;
}

void CExplosionEffect::Draw() {
    if (!done) DrawBlast(frames, frameIndex, box);
}

CCrossExplosionEffect::CCrossExplosionEffect() {
    for (int i = 31; i <= 38; ++i) frames.push_back(g_game->ImageAt(i));
}

void CCrossExplosionEffect::Update() {
    if (tick % 3 == 0) ++frameIndex;
    if (tick == 0) g_game->PlaySoundSlot(kExplode2Sound);
    if (frameIndex >= static_cast<int>(frames.size()) && !done) {
        done = 1;
        EndExplosion(box, kCrossReach);
    }
    ++tick;
}

void CCrossExplosionEffect::Draw() {
    if (!done) DrawBlast(frames, frameIndex, box);
}

void AddCrossExplosion(int centreRow, int centreColumn) {
    CCrossExplosionEffect* blast = new CCrossExplosionEffect();
    blast->SetPosition((centreColumn - 1) * g_tileWidth, (centreRow - 1) * g_tileHeight);
    g_game->AddObject(blast);
}

void AddBigExplosion(int centreRow, int centreColumn) {
    CExplosionEffect* blast = new CExplosionEffect();
    blast->SetPosition((centreColumn - 1) * g_tileWidth, (centreRow - 1) * g_tileHeight);
    g_game->AddObject(blast);
}
