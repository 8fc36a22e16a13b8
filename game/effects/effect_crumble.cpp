// The crumble effect: five frames two ticks apart, the remains sinking a pixel every odd tick,
// and one break sound at a tick drawn at creation.
#include "game/effects/effect_crumble.h"

#include "game/drawing/tile.h"
#include "game/startup/sound_slots.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "platform/crt.h"

namespace {
constexpr int kFirstFrame = 53;
constexpr int kLastFrame = 57;
}  // namespace

CCrumbleEffect::CCrumbleEffect() {
    // UpdateFallingTiles ignores running effects of this kind, so blocks can start to move while
    // the remains still sink.
    kind = kCellBreakKind;
    for (int i = kFirstFrame; i <= kLastFrame; ++i) frames.push_back(g_game->ImageAt(i));
    // The draw gives 0 to 19, below the end tick 40, so the sound plays exactly once in a full
    // run.
    soundTick = plat::crt_rand() % 20;
}

void CCrumbleEffect::Update() {
    if (done) return;
    if (tick == soundTick) g_game->PlaySoundSlot(kBreakSound);
    // The first update already moves on to frame 1; the last frame is reached at tick 6 and stays
    // until the end.
    if (tick % 2 == 0 && frameIndex < static_cast<int>(frames.size()) - 1) ++frameIndex;
    if (tick >= 40) {
        done = 1;
        return;
    }
    // A wider tile sinks later and less: at width 50 the first step comes at tick 9 and the last
    // at tick 39, 16 pixels in all.
    if (tick > g_tileWidth - 42 && tick % 2 == 1) box.SetPosition(box.GetLeft(), box.GetTop() + 1);
    ++tick;
}

void CCrumbleEffect::Draw() {
    if (done || frameIndex < 0 || frameIndex >= static_cast<int>(frames.size())) return;
    CTile* frame = frames[frameIndex];
    if (frame) {
        frame->DrawPlain(WorldToScreenX(box.GetLeft()), WorldToScreenY(box.GetTop()),
                         frame->GetWidth(), frame->GetHeight());
    }
}

void AddCrumble(int row, int column) {
    CCrumbleEffect* crumble = new CCrumbleEffect();
    crumble->GetBox()->SetPosition(column * g_tileWidth, row * g_tileHeight);
    g_game->AddObject(crumble);
}
