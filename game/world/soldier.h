// CSoldier: one soldier of the squad: position, running action and its progress, selection,
// collision box and sprite animations. Other code starts its actions only through SetAction;
// Update moves it one play tick. It never owns map cells or other soldiers.
#pragma once

#include <cstdint>

#include "game/drawing/animation.h"
#include "game/drawing/grid_animation.h"
#include "game/world/bounding_box.h"

// Action numbers.
enum SoldierAction {
    kStandRight = 0,
    kStandLeft = 1,
    kWalkRight = 2,
    kWalkLeft = 3,
    kClimbRight = 4,
    kClimbLeft = 5,
    kFallRight = 6,
    kFallLeft = 7,
    kLandRight = 8,
    kLandLeft = 9,
    kJumpRight = 10,
    kJumpLeft = 11,
    kShoot = 12,
    kFireRocket = 13,
    kDig = 14,
    kExit = 15,
    kSaved = 16,
    kDead = 17,
    kDying = 18,
    kPushLeft = 19,
    kPushRight = 20,
};

// Direction codes of a delta: where a command points from the soldier's cell.
enum Direction {
    kDirectionUp = 0,
    kDirectionUpLeft = 1,
    kDirectionUpRight = 2,
    kDirectionLeft = 3,
    kDirectionRight = 4,
    // Also a zero delta.
    kDirectionDown = 5,
    kDirectionDownRight = 6,
    kDirectionDownLeft = 7,
};
int DirectionFromDelta(int dx, int dy);

// One picture of a soldier's frame: an animation that is step-drawn (it advances one step)
// or one frame of it drawn as it stands, at a screen point, mirrored left to right or not.
struct CSoldierSprite {
    CGridAnimation* grid = nullptr;
    CAnimation* picture = nullptr;
    bool step = false;
    int frame = 0;
    int x = 0;
    int y = 0;
    bool mirrored = false;
};

// What one draw of a soldier puts on the screen, in drawing order: its pose, then the
// selection marker, the muzzle flash or the launch blast.
struct CSoldierSprites {
    CSoldierSprite parts[2];
    int count = 0;
};
// Takes up to one item of each kind from the cell.
void PickUpItems(int row, int column);

class CSoldier {
public:
    CSoldier();
    virtual ~CSoldier() = default;
    CSoldier& operator=(const CSoldier&) = delete;
    // A copy of the soldier as it stands, animations included, for a snapshot of the world.
    CSoldier* Clone() const { return new CSoldier(*this); }

    void SetPosition(int px, int py);
    int GetX() const { return x; }
    int GetY() const { return y; }
    int GetAction() const { return action; }
    CBoundingBox* GetBox() { return &box; }
    void SetSelected(bool on) { selected = on ? 1 : 0; }
    void SetAction(int a, int ddx, int ddy);
    void SnapToCell();
    bool IsOnExit(int px, int py);
    // One play tick. A loss can reload the level inside it: the caller must hold its own
    // reference to the soldier for the length of the call.
    void Update();
    // One frame's pictures, chosen by action and direction; the draw steps the animations it
    // step-draws. StepSprites makes exactly those steps without drawing, for runs with no
    // display, where the footsteps depend on the walk animation's frame.
    CSoldierSprites Sprites();
    void Draw();
    void StepSprites();

    // The cell that holds the middle of the box, at the current position.
    int CentreRow() const;
    int CentreColumn() const;
    bool IsLiving() const { return action != kSaved && action != kDead; }

    uint8_t gone = 0;
    CGridAnimation walkAnim;
    CGridAnimation pushAnim;
    CGridAnimation standAnim;
    CGridAnimation jumpAnim;
    CGridAnimation landAnim;
    CGridAnimation digAnim;
    CGridAnimation aimAnim;
    CGridAnimation exitAnim;
    CGridAnimation rocketAnim;
    CGridAnimation dyingAnim;
    CGridAnimation markerAnim;
    CGridAnimation climbAnim;
    CGridAnimation launchAnim;
    uint8_t willDie = 0;
    CAnimation muzzleFlash;
    int x = 0;
    int y = 0;
    int action = 0;
    uint8_t selected = 0;
    uint8_t busy = 0;
    int dx = 0;
    int dy = 0;
    int movedX = 0;
    int movedY = 0;
    int tick = 0;
    CBoundingBox box;
    int direction = kDirectionDown;

private:
    CSoldier(const CSoldier&) = default;
    // The thirteen sprite animations over the game's soldier sheets and the muzzle flash.
    void SetUpAnimations();
    // The rifle's and the launcher's poses with the flash or blast beside the soldier.
    void AddShot(CSoldierSprites& sprites, int sx, int sy);
    void AddRocket(CSoldierSprites& sprites, int sx, int sy);
    // Each step returns true when the update ends there.
    bool StepWalk(int row, int column);
    void StepClimb(int row, int column);
    bool StepFall(int row, int column);
    void StepLand(int row, int column);
    bool StepJump(int row, int column);
    void StepTool(int row, int column);
    bool StepExit();
    bool StepDying();
    bool IdleChecks(int row, int column, int px, int py);
    void FacingRule(int column);
    void Footstep(int row, int column);
    void DieBySpikes();
    int EdgeSearch(int row, int column) const;
    int IdleSearch(int row, int column) const;
};

// Selects the first soldier that is neither dead nor saved and moves the view toward it.
void SelectNextSoldier();
