// A soldier's frame on the screen: the pose its action and direction call for, mirrored for
// the left-facing ones, the selection marker, the muzzle flash and the launch blast. The only
// change a draw makes is the step of the animations it step-draws; StepSprites makes that
// step alone. Nothing here moves the soldier or reads the map.
#include "game/ui/interface.h"
#include "game/world/coordinates.h"
#include "game/world/soldier.h"

namespace {

// A shot's flash and a rocket's blast show for these ticks of the action.
constexpr int kFlashTicks = 15;
constexpr int kBlastFirstTick = 16;
constexpr int kBlastEndTick = 30;
// A soldier leaving through the exit vanishes at this tick, before it counts as saved.
constexpr int kExitVanishTick = 20;

CSoldierSprite Stepped(CGridAnimation& anim, int x, int y, bool mirrored) {
    CSoldierSprite sprite;
    sprite.grid = &anim;
    sprite.step = true;
    sprite.x = x;
    sprite.y = y;
    sprite.mirrored = mirrored;
    return sprite;
}

CSoldierSprite Still(CGridAnimation& anim, int frame, int x, int y, bool mirrored) {
    CSoldierSprite sprite = Stepped(anim, x, y, mirrored);
    sprite.step = false;
    sprite.frame = frame;
    return sprite;
}

void Add(CSoldierSprites& sprites, const CSoldierSprite& sprite) {
    if (sprites.count < 2) sprites.parts[sprites.count++] = sprite;
}

// The rifle's pose by direction (up, up-left, up-right, left, right, down, down-right,
// down-left): the frame of the aim animation, and whether it faces left.
constexpr int kAimFrame[8] = {1, 2, 2, 0, 0, 3, 3, 3};
constexpr bool kFacesLeft[8] = {false, true, false, true, false, false, false, true};

bool OddDirection(int direction) {
    return direction % 2 != 0;
}

}  // namespace

CSoldierSprites CSoldier::Sprites() {
    CSoldierSprites sprites;
    const int sx = WorldToScreenX(x);
    const int sy = WorldToScreenY(y);
    switch (action) {
        case kStandRight:
        case kStandLeft: {
            const bool left = action == kStandLeft;
            Add(sprites, Stepped(standAnim, sx, sy, left));
            if (selected == 1 && g_interface.introBoxShown == 0) {
                Add(sprites, Stepped(markerAnim, sx, sy, left));
            }
            break;
        }
        case kWalkRight:
        case kWalkLeft:
            Add(sprites, Stepped(walkAnim, sx, sy, action == kWalkLeft));
            break;
        case kClimbRight:
        case kClimbLeft:
            Add(sprites, Stepped(climbAnim, sx, sy, action == kClimbLeft));
            break;
        case kFallRight:
        case kFallLeft:
            Add(sprites, Stepped(standAnim, sx, sy, action == kFallLeft));
            break;
        case kLandRight:
        case kLandLeft:
            Add(sprites, Stepped(landAnim, sx, sy, action == kLandLeft));
            break;
        case kJumpRight:
        case kJumpLeft:
            Add(sprites, Stepped(jumpAnim, sx, sy, action == kJumpLeft));
            break;
        case kShoot:
            AddShot(sprites, sx, sy);
            break;
        case kFireRocket:
            AddRocket(sprites, sx, sy);
            break;
        case kDig:
            Add(sprites, Stepped(digAnim, sx, sy, OddDirection(direction)));
            break;
        case kExit:
            if (tick < kExitVanishTick) Add(sprites, Stepped(exitAnim, sx, sy, false));
            break;
        case kDying:
            Add(sprites, Stepped(dyingAnim, sx, sy, OddDirection(direction)));
            break;
        case kPushLeft:
        case kPushRight:
            Add(sprites, Stepped(pushAnim, sx, sy, action == kPushLeft));
            break;
        default:
            // Saved and dead soldiers are not drawn.
            break;
    }
    return sprites;
}

void CSoldier::AddShot(CSoldierSprites& sprites, int sx, int sy) {
    if (direction < 0 || direction > 7) return;
    Add(sprites, Still(aimAnim, kAimFrame[direction], sx, sy, kFacesLeft[direction]));
    // Straight down the barrel is hidden by the soldier: no flash.
    if (tick >= kFlashTicks || direction == kDirectionDown) return;
    const int tileW = g_tileWidth;
    const int tileH = g_tileHeight;
    const int left = box.GetLeft();
    const int right = box.GetRight();
    const int leftX = WorldToScreenX(left - tileW / 2);
    const int rightX = WorldToScreenX(static_cast<int>(right - 2.0 / 3.0 * tileW));
    const int raisedY = WorldToScreenY(static_cast<int>(y - 0.4 * tileH));
    const int lowY = WorldToScreenY(static_cast<int>(box.GetBottom() - 2.0 / 3.0 * tileH));
    int fx = 0;
    int fy = 0;
    switch (direction) {
        case kDirectionUp:
            fx = WorldToScreenX(static_cast<int>(left + 0.4 * tileW));
            fy = WorldToScreenY(y - tileH);
            break;
        case kDirectionUpLeft:
            fx = leftX;
            fy = raisedY;
            break;
        case kDirectionUpRight:
            fx = rightX;
            fy = raisedY;
            break;
        case kDirectionLeft:
            fx = leftX;
            fy = sy + tileH / 3;
            break;
        case kDirectionRight:
            fx = rightX;
            fy = sy + tileH / 3;
            break;
        case kDirectionDownRight:
            fx = rightX;
            fy = lowY;
            break;
        default:
            fx = leftX;
            fy = lowY;
            break;
    }
    CSoldierSprite flash;
    flash.picture = &muzzleFlash;
    flash.step = true;
    flash.x = fx;
    flash.y = fy;
    Add(sprites, flash);
}

void CSoldier::AddRocket(CSoldierSprites& sprites, int sx, int sy) {
    switch (direction) {
        case kDirectionUp:
            Add(sprites, Still(rocketAnim, 0, sx, sy, false));
            return;
        case kDirectionUpLeft:
        case kDirectionUpRight:
            Add(sprites, Still(aimAnim, 2, sx, sy, direction == kDirectionUpLeft));
            return;
        case kDirectionLeft:
        case kDirectionRight:
            Add(sprites, Still(rocketAnim, 1, sx, sy, direction == kDirectionLeft));
            break;
        case kDirectionDown:
        case kDirectionDownRight:
        case kDirectionDownLeft:
            Add(sprites, Still(aimAnim, 3, sx, sy, direction == kDirectionDownLeft));
            return;
        default:
            return;
    }
    if (tick < kBlastFirstTick || tick >= kBlastEndTick) return;
    // The blast overlaps the side of the box the rocket leaves from.
    const double overlap = 5.0 / 14.0 * g_tileWidth;
    const int by = static_cast<int>(sy - 2.0 * g_tileScale);
    if (direction == kDirectionLeft) {
        const int w = launchAnim.GetFrameWidth();
        const int bx = WorldToScreenX(static_cast<int>(box.GetLeft() - w + overlap));
        Add(sprites, Stepped(launchAnim, bx, by, true));
        return;
    }
    Add(sprites,
        Stepped(launchAnim, WorldToScreenX(static_cast<int>(box.GetRight() - overlap)), by, false));
}

void CSoldier::Draw() {
    const CSoldierSprites sprites = Sprites();
    for (int i = 0; i < sprites.count; ++i) {
        const CSoldierSprite& s = sprites.parts[i];
        if (s.grid) {
            // Mirroring toggles the flag around the draw, so the stored facing never changes.
            if (s.mirrored) s.grid->ToggleFlipX();
            if (s.step) {
                s.grid->Draw(s.x, s.y);
            } else {
                s.grid->DrawFrame(s.frame, s.x, s.y);
            }
            if (s.mirrored) s.grid->ToggleFlipX();
        }
        if (s.picture) {
            if (s.step) {
                s.picture->Draw(s.x, s.y);
            } else {
                s.picture->DrawFrame(s.frame, s.x, s.y);
            }
        }
    }
}

void CSoldier::StepSprites() {
    const CSoldierSprites sprites = Sprites();
    for (int i = 0; i < sprites.count; ++i) {
        const CSoldierSprite& s = sprites.parts[i];
        if (!s.step) continue;
        if (s.grid) s.grid->Step();
        if (s.picture) s.picture->Step();
    }
}
