// Plain map cells: the frame pool, the one random pick of a frame, and the type rule.
#include "game/world/map_cell.h"

#include "game/drawing/tile.h"
#include "game/world/cell_codes.h"
#include "game/world/game.h"
#include "platform/crt.h"

void CMapCell::AddFrame(CTile* frame) {
    if (sharedFrames) {
        // A cell given a frame of its own leaves the shared pool with a copy of it.
        frames = *sharedFrames;
        sharedFrames = nullptr;
    }
    frames.push_back(frame);
}

void CMapCell::PickFrame() {
    const std::vector<CTile*>& pool = Frames();
    if (frameIndex >= 0 || pool.empty()) return;
    frameIndex = plat::crt_rand() % static_cast<int>(pool.size());
}

void CMapCell::Draw(int x, int y) {
    PickFrame();
    if (frameIndex < 0) return;
    CTile* frame = Frames()[frameIndex];
    if (frame) frame->Draw(x, y);
}

void CMapCell::SetType(int value) {
    type = value;
    if (value != kEmptyCell && value != kExitCell) solid = 1;
}

CTile* CMapCell::GetFrame() {
    PickFrame();
    if (frameIndex >= 0) return Frames()[frameIndex];
    if (g_game && !g_game->images.empty()) return g_game->images[0];
    return nullptr;
}
