// Item animations: their frame lists by code (image-table entries) and their step.
#include "game/drawing/animated_tile.h"

#include "game/drawing/tile.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"

namespace {

void AppendRange(std::vector<CTile*>& out, int first, int last) {
    if (!g_game) return;
    const int size = static_cast<int>(g_game->images.size());
    for (int i = first; i <= last; ++i) {
        if (i < size) out.push_back(g_game->images[i]);
    }
}

// The common end of every item-taken animation.
void AppendTakenEnd(std::vector<CTile*>& out) {
    AppendRange(out, 76, 80);
}

}  // namespace

void CAnimatedTile::SetType(int code) {
    animFrames.clear();
    switch (code) {
        case kPickaxeCell + kGlintOffset:
            AppendRange(animFrames, 86, 90);
            break;
        case kBulletsCell + kGlintOffset:
            AppendRange(animFrames, 62, 66);
            break;
        case kRocketCell + kGlintOffset:
            AppendRange(animFrames, 91, 95);
            break;
        case kBlockItemCell + kGlintOffset:
            AppendRange(animFrames, 81, 85);
            break;
        case kPickaxeCell + kTakenOffset:
            AppendRange(animFrames, 96, 104);
            break;
        case kBulletsCell + kTakenOffset:
            AppendRange(animFrames, 67, 75);
            break;
        case kRocketCell + kTakenOffset:
            AppendRange(animFrames, 113, 121);
            break;
        case kBlockItemCell + kTakenOffset:
            AppendRange(animFrames, 105, 113);
            break;
        default:
            break;
    }
    if (IsItemTakenType(code)) AppendTakenEnd(animFrames);
    type = code;
    if (IsGlintType(code)) solid = 1;
}

void CAnimatedTile::Step() {
    const int count = static_cast<int>(animFrames.size());
    if (tick % 4 == 0 && animFrame < count - 1) ++animFrame;
    if ((tick == 25 && IsGlintType(type)) || (tick == 45 && IsItemTakenType(type))) finished = 1;
    ++tick;
}

void CAnimatedTile::Draw(int x, int y) {
    Step();
    if (animFrame < 0 || animFrame >= static_cast<int>(animFrames.size())) return;
    CTile* frame = animFrames[animFrame];
    if (!frame) return;
    const int w = static_cast<int>(static_cast<float>(frame->GetWidth()) * g_tileScale);
    const int h = static_cast<int>(static_cast<float>(frame->GetHeight()) * g_tileScale);
    frame->DrawPlain(x, y, w, h);
}
