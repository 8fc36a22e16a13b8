// A soldier's sprite animations: which cells of which soldier sheet each pose plays, how fast,
// whether it loops and where it starts, and the muzzle flash's pictures. Set up once when the
// soldier is made; nothing here draws or moves the soldier.
#include <initializer_list>

#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "game/world/soldier.h"

namespace {

struct SheetAnimation {
    CGridAnimation CSoldier::*anim;
    int sheet;  // 1, 2 or 3: soldier1.png to soldier3.png
    std::initializer_list<int> cells;
    int delay;
    uint8_t loop;
    int startFrame;
};

// The soldier's poses on the three 50 x 50 sheets.
const SheetAnimation kSheetAnimations[] = {
    {&CSoldier::walkAnim, 1, {0, 1, 2, 3, 4, 5, 6, 7}, 2, 1, 0},
    {&CSoldier::pushAnim, 1, {9, 10, 11, 12, 13, 14, 15, 16}, 3, 1, 0},
    {&CSoldier::standAnim, 1, {8}, 6, 1, 0},
    {&CSoldier::jumpAnim, 1, {17, 24, 18, 19, 20, 21, 22, 23, 24}, 3, 0, 0},
    // The first landing starts on its last cell and wraps; each landing's end rewinds it.
    {&CSoldier::landAnim, 2, {10, 11, 12, 13}, 5, 1, 3},
    {&CSoldier::digAnim, 2, {0, 1, 2, 3, 4, 5}, 1, 1, 0},
    {&CSoldier::aimAnim, 2, {14, 15, 16, 17}, 6, 1, 0},
    {&CSoldier::exitAnim, 2, {18, 19, 20, 21}, 5, 0, 0},
    {&CSoldier::rocketAnim, 2, {23, 22}, 10, 1, 0},
    {&CSoldier::dyingAnim, 2, {6, 7, 8, 9}, 12, 0, 0},
    {&CSoldier::markerAnim, 3, {10, 11, 12, 13}, 3, 1, 0},
    {&CSoldier::climbAnim, 3, {0, 2, 3, 4, 5, 6, 7, 8, 9}, 5, 1, 0},
    {&CSoldier::launchAnim, 3, {14, 15, 16, 17, 18, 19, 20}, 4, 1, 0},
};

const char* const kFlashPictures[] = {
    "images\\rifle_shot1.png", "images\\rifle_shot2.png", "images\\rifle_shot3.png",
    "images\\rifle_shot4.png", "images\\rifle_shot5.png",
};

// The game's sheet, or none when there is no game object (a soldier made on its own).
CPictureGrid* Sheet(int sheet) {
    if (!g_game) return nullptr;
    if (sheet == 1) return &g_game->soldier1Grid;
    if (sheet == 2) return &g_game->soldier2Grid;
    return &g_game->soldier3Grid;
}

}  // namespace

void CSoldier::SetUpAnimations() {
    for (const SheetAnimation& setup : kSheetAnimations) {
        CGridAnimation& anim = this->*setup.anim;
        anim.SetGrid(Sheet(setup.sheet));
        anim.SetDelay(setup.delay);
        anim.SetLoop(setup.loop);
        anim.SetFrame(setup.startFrame);
        for (int cell : setup.cells) anim.AddFrame(cell);
    }
    // Every soldier shows the same flash pictures: the game loads them once for all.
    if (g_game) {
        muzzleFlash.frames = g_game->MuzzleFlashPictures().frames;
    } else {
        for (const char* picture : kFlashPictures) muzzleFlash.AddFrame(picture);
    }
    // The flash plays once and rests on its last picture until a shot rewinds it.
    muzzleFlash.SetLoop(0);
    muzzleFlash.SetDelay(2);
    muzzleFlash.SetBlend(1);
    muzzleFlash.SetZoom(g_tileScale);
}

const CAnimation& CGame::MuzzleFlashPictures() {
    if (muzzleFlashPictures.frames.empty()) {
        for (const char* picture : kFlashPictures) muzzleFlashPictures.AddFrame(picture);
    }
    return muzzleFlashPictures;
}
