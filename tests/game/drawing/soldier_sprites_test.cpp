// What a soldier's draw shows, worked out with no window: the animations each pose plays, the
// poses and mirroring of every action and direction, where the muzzle flash and the launch
// blast go and for which ticks, the selection marker, and that only step-drawn animations
// advance (twice a frame while dying).
#include <gtest/gtest.h>

#include <vector>

#include "game/control/screen.h"
#include "game/ui/interface.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "game/world/soldier.h"
#include "tests/support/headless_harness.h"

using sqtest::HeadlessGame;

namespace {

// The tests share one pattern: put the soldier into an action at a chosen tick with Act, then read
// the parts that Sprites returns, or step the animations and read their frame and tick.
class SoldierSprites : public ::testing::Test {
protected:
    // Scroll and intro box are globals, so they are set here rather than relied on. With the
    // scroll at zero, the coordinates that Sprites returns equal the soldier's own, which is why
    // most tests can expect a plain 100 and 200.
    void SetUp() override {
        g_screen.scrollX = 0;
        g_screen.scrollY = 0;
        g_interface.introBoxShown = 0;
        // The sheets' cells as the game's pictures give them; no picture is loaded here.
        for (CPictureGrid* sheet :
             {&g_game->soldier1Grid, &g_game->soldier2Grid, &g_game->soldier3Grid}) {
            // The cell size is written straight into the fields, because these tests compare pixel
            // positions and need the size without a loaded picture to cut.
            sheet->cellWidth = 50;
            sheet->cellHeight = 50;
        }
        soldier.SetPosition(100, 200);
    }
    // The intro box flag is global and outlives the fixture, so it is cleared again to keep a
    // value set by the marker test from reaching whatever test runs next.
    void TearDown() override { g_interface.introBoxShown = 0; }

    // Starts an action with the delta and moves the action's tick on.
    void Act(int action, int dx, int dy, int tick = 0) {
        // One soldier is reused for many cases, so busy is cleared to start from the same value
        // whatever the last action left there. The tick is written after SetAction so that the
        // value passed in is the one that stands.
        soldier.busy = 0;
        soldier.SetAction(action, dx, dy);
        soldier.tick = tick;
    }

    // Members are built in this order and destroyed in reverse. The soldier's animations point at
    // sheets held by g_game, so the game has to be declared before the soldier to exist first and
    // be destroyed last.
    HeadlessGame game;
    CSoldier soldier;
};

// Checks a freshly built soldier before anything has stepped. The land animation is the one that
// starts away from frame 0. A loop of 1 wraps to the first cell, and a loop of 0 stops on the
// last.
TEST_F(SoldierSprites, AnimationsUseTheirSheetsCellsAndSpeeds) {
    struct Case {
        const char* name;
        // A pointer to member lets one table name any of the soldier's animations, which is then
        // picked out with soldier.*c.anim.
        CGridAnimation CSoldier::*anim;
        CPictureGrid* sheet;
        std::vector<int> cells;
        int delay;
        int loop;
        int frame;
    } cases[] = {
        {"walk", &CSoldier::walkAnim, &g_game->soldier1Grid, {0, 1, 2, 3, 4, 5, 6, 7}, 2, 1, 0},
        {"push",
         &CSoldier::pushAnim,
         &g_game->soldier1Grid,
         {9, 10, 11, 12, 13, 14, 15, 16},
         3,
         1,
         0},
        {"stand", &CSoldier::standAnim, &g_game->soldier1Grid, {8}, 6, 1, 0},
        {"jump",
         &CSoldier::jumpAnim,
         &g_game->soldier1Grid,
         {17, 24, 18, 19, 20, 21, 22, 23, 24},
         3,
         0,
         0},
        {"land", &CSoldier::landAnim, &g_game->soldier2Grid, {10, 11, 12, 13}, 5, 1, 3},
        {"dig", &CSoldier::digAnim, &g_game->soldier2Grid, {0, 1, 2, 3, 4, 5}, 1, 1, 0},
        {"aim", &CSoldier::aimAnim, &g_game->soldier2Grid, {14, 15, 16, 17}, 6, 1, 0},
        {"exit", &CSoldier::exitAnim, &g_game->soldier2Grid, {18, 19, 20, 21}, 5, 0, 0},
        {"rocket", &CSoldier::rocketAnim, &g_game->soldier2Grid, {23, 22}, 10, 1, 0},
        {"dying", &CSoldier::dyingAnim, &g_game->soldier2Grid, {6, 7, 8, 9}, 12, 0, 0},
        {"marker", &CSoldier::markerAnim, &g_game->soldier3Grid, {10, 11, 12, 13}, 3, 1, 0},
        {"climb",
         &CSoldier::climbAnim,
         &g_game->soldier3Grid,
         {0, 2, 3, 4, 5, 6, 7, 8, 9},
         5,
         1,
         0},
        {"launch",
         &CSoldier::launchAnim,
         &g_game->soldier3Grid,
         {14, 15, 16, 17, 18, 19, 20},
         4,
         1,
         0},
    };
    for (const Case& c : cases) {
        const CGridAnimation& anim = soldier.*c.anim;
        EXPECT_EQ(anim.grid, c.sheet) << c.name;
        EXPECT_EQ(anim.cells, c.cells) << c.name;
        EXPECT_EQ(anim.delay, c.delay) << c.name;
        EXPECT_EQ(anim.loop, c.loop) << c.name;
        EXPECT_EQ(anim.frame, c.frame) << c.name;
        EXPECT_EQ(anim.tick, 0) << c.name;
        EXPECT_EQ(anim.blend, 1) << c.name;
        EXPECT_FLOAT_EQ(anim.zoom, 1.0f) << c.name;
    }
    // The flash is a set of separate pictures and not cells of a sheet, so its frames are checked
    // apart from the table. Its zoom follows the tile scale, where the sheet animations stay at 1.
    EXPECT_EQ(soldier.muzzleFlash.frames.size(), 5u);
    EXPECT_EQ(soldier.muzzleFlash.loop, 0);
    EXPECT_EQ(soldier.muzzleFlash.delay, 2);
    EXPECT_EQ(soldier.muzzleFlash.blend, 1);
    EXPECT_FLOAT_EQ(soldier.muzzleFlash.zoom, g_tileScale);
    // Every soldier shows the game's one copy of the flash pictures, opened once.
    CSoldier other;
    // This has to stop the test on failure, since the loop below indexes five frames.
    ASSERT_EQ(other.muzzleFlash.frames.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        // Compares addresses, not contents, so a second copy of the same picture would fail here.
        EXPECT_EQ(other.muzzleFlash.frames[i].get(), soldier.muzzleFlash.frames[i].get()) << i;
    }
}

// Pins the stepping rule: a step raises the tick, and once it passes the delay the frame moves on
// and the tick returns to 0. With delay 5 and a start at frame 3, steps 1 to 5 stay on cell 13,
// step 6 wraps to cell 10, and step 12 reaches cell 11. A cell entered by stepping therefore lasts
// delay + 1 steps.
TEST_F(SoldierSprites, FirstLandingStartsOnItsLastCellThenWraps) {
    CGridAnimation& land = soldier.landAnim;
    std::vector<int> cells;
    for (int i = 0; i < 12; ++i) {
        land.Step();
        cells.push_back(land.cells[land.frame]);
    }
    const std::vector<int> expected = {13, 13, 13, 13, 13, 10, 10, 10, 10, 10, 10, 11};
    EXPECT_EQ(cells, expected);
}

// The soldier is left unselected, so a standing pose has no marker and exactly one part is
// expected throughout.
TEST_F(SoldierSprites, MovesPlayTheirAnimationFacingTheirWay) {
    struct Case {
        int action;
        int dx, dy;
        CGridAnimation CSoldier::*anim;
        bool mirrored;
    } cases[] = {
        {kStandRight, 0, 0, &CSoldier::standAnim, false},
        {kStandLeft, 0, 0, &CSoldier::standAnim, true},
        {kWalkRight, 1, 0, &CSoldier::walkAnim, false},
        {kWalkLeft, -1, 0, &CSoldier::walkAnim, true},
        {kClimbRight, 1, -1, &CSoldier::climbAnim, false},
        {kClimbLeft, -1, -1, &CSoldier::climbAnim, true},
        {kFallRight, 0, 3, &CSoldier::standAnim, false},
        {kFallLeft, 0, 3, &CSoldier::standAnim, true},
        {kLandRight, 0, 0, &CSoldier::landAnim, false},
        {kLandLeft, 0, 0, &CSoldier::landAnim, true},
        {kJumpRight, 2, 0, &CSoldier::jumpAnim, false},
        {kJumpLeft, -2, 0, &CSoldier::jumpAnim, true},
        {kPushLeft, -1, 0, &CSoldier::pushAnim, true},
        {kPushRight, 1, 0, &CSoldier::pushAnim, false},
        {kExit, 0, 0, &CSoldier::exitAnim, false},
        // Digging and dying face left for the odd directions, down (5) included.
        {kDig, 1, 0, &CSoldier::digAnim, false},
        {kDig, -1, 0, &CSoldier::digAnim, true},
        {kDig, 0, 1, &CSoldier::digAnim, true},
        {kDig, 0, -1, &CSoldier::digAnim, false},
        {kDig, 1, 1, &CSoldier::digAnim, false},
        {kDig, -1, 1, &CSoldier::digAnim, true},
        {kDying, 1, 0, &CSoldier::dyingAnim, false},
        {kDying, -1, 0, &CSoldier::dyingAnim, true},
        {kDying, -1, -1, &CSoldier::dyingAnim, true},
    };
    for (const Case& c : cases) {
        Act(c.action, c.dx, c.dy);
        const CSoldierSprites sprites = soldier.Sprites();
        ASSERT_EQ(sprites.count, 1) << c.action;
        const CSoldierSprite& pose = sprites.parts[0];
        // The part points at the soldier's own animation object, so comparing addresses tells
        // apart animations that share a sheet.
        EXPECT_EQ(pose.grid, &(soldier.*c.anim)) << c.action << " " << c.dx << "," << c.dy;
        // A part with step set moves its animation on when drawn; one without it shows the fixed
        // frame named in the part.
        EXPECT_TRUE(pose.step) << c.action;
        EXPECT_EQ(pose.mirrored, c.mirrored) << c.action << " " << c.dx << "," << c.dy;
        EXPECT_EQ(pose.x, 100) << c.action;
        EXPECT_EQ(pose.y, 200) << c.action;
    }
}

// Screen position is the soldier's x and y less the scroll, so a negative scroll moves the pose
// down: 200 - (-16) = 216.
TEST_F(SoldierSprites, PosesFollowTheScrollNotTheBox) {
    g_screen.scrollX = 40;
    g_screen.scrollY = -16;
    Act(kWalkRight, 1, 0);
    // The walk moves x alone; the box stays where the last placement put it.
    soldier.x += 9;
    const CSoldierSprites sprites = soldier.Sprites();
    EXPECT_EQ(sprites.parts[0].x, 100 + 9 - 40);
    EXPECT_EQ(sprites.parts[0].y, 216);
}

// The exit pose is still drawn at tick 19 and gone from tick 20, even though the action is still
// kExit. The saved and dead actions give no parts even at tick 0.
TEST_F(SoldierSprites, SavedDeadAndVanishedSoldiersDrawNothing) {
    struct Case {
        int action;
        int tick;
        int count;
    } cases[] = {{kExit, 19, 1}, {kExit, 20, 0}, {kExit, 25, 0}, {kSaved, 0, 0}, {kDead, 0, 0}};
    for (const Case& c : cases) {
        Act(c.action, 0, 0, c.tick);
        EXPECT_EQ(soldier.Sprites().count, c.count) << c.action << " tick " << c.tick;
    }
}

TEST_F(SoldierSprites, MarkerOnlyOverASelectedStandingSoldierWithNoIntroBox) {
    struct Case {
        int action;
        bool selected;
        int introBox;
        bool marker;
    } cases[] = {
        {kStandRight, true, 0, true},  {kStandLeft, true, 0, true},  {kStandRight, false, 0, false},
        {kStandRight, true, 1, false}, {kWalkRight, true, 0, false}, {kFallLeft, true, 0, false},
        {kShoot, true, 0, false},      {kDying, true, 0, false},
    };
    for (const Case& c : cases) {
        // Tick 20 is past the flash's ticks, so the shooting case has no second part besides a
        // possible marker.
        Act(c.action, c.action == kStandLeft ? -1 : 1, 0, 20);
        soldier.SetSelected(c.selected);
        g_interface.introBoxShown = static_cast<uint8_t>(c.introBox);
        const CSoldierSprites sprites = soldier.Sprites();
        bool marker = false;
        for (int i = 0; i < sprites.count; ++i) {
            // The marker is looked for by address rather than inferred from the count, so some
            // other extra part could not pass for it.
            if (sprites.parts[i].grid != &soldier.markerAnim) continue;
            marker = true;
            EXPECT_TRUE(sprites.parts[i].step);
            EXPECT_EQ(sprites.parts[i].mirrored, c.action == kStandLeft);
            EXPECT_EQ(sprites.parts[i].x, 100);
            EXPECT_EQ(sprites.parts[i].y, 200);
            // The marker goes over the pose.
            EXPECT_EQ(i, 1);
        }
        EXPECT_EQ(marker, c.marker)
            << c.action << " selected " << c.selected << " intro " << c.introBox;
    }
}

// Where a flash is expected; x and y are read only when shown is true.
struct FlashPlace {
    bool shown;
    int x, y;
};

// The shot's pose and flash for every direction, with the soldier at (100, 200): its box runs
// from (100, 200) to (150, 250).
TEST_F(SoldierSprites, ShotPoseAndFlashByDirection) {
    // The aim frame follows the vertical part of the shot: 0 for level, 1 for straight up, 2 for
    // diagonally up and 3 for downward. Mirroring follows dx alone, so straight down is not
    // mirrored here, while digging straight down is.
    struct Case {
        int dx, dy;
        int poseFrame;
        bool mirrored;
        FlashPlace flash;
    } cases[] = {
        {0, -1, 1, false, {true, 112, 168}},  // up: box left + 12.8, one tile above
        {-1, -1, 2, true, {true, 84, 187}},   // up-left
        {1, -1, 2, false, {true, 128, 187}},  // up-right: box right - 21.33
        {-1, 0, 0, true, {true, 84, 210}},    // left: 16 left of the box, a third tile down
        {1, 0, 0, false, {true, 128, 210}},   // right: 28 right of the left edge, 10 down
        {0, 1, 3, false, {false, 0, 0}},      // down: no flash
        {1, 1, 3, false, {true, 128, 228}},   // down-right: box bottom - 21.33
        {-1, 1, 3, true, {true, 84, 228}},    // down-left
    };
    for (const Case& c : cases) {
        // Tick 0 lies inside the flash's ticks, so a missing second part can only come from the
        // direction.
        Act(kShoot, c.dx, c.dy, 0);
        const CSoldierSprites sprites = soldier.Sprites();
        ASSERT_GE(sprites.count, 1);
        const CSoldierSprite& pose = sprites.parts[0];
        EXPECT_EQ(pose.grid, &soldier.aimAnim);
        EXPECT_FALSE(pose.step) << "the rifle poses are drawn frame by frame";
        EXPECT_EQ(pose.frame, c.poseFrame) << c.dx << "," << c.dy;
        EXPECT_EQ(pose.mirrored, c.mirrored) << c.dx << "," << c.dy;
        EXPECT_EQ(sprites.count, c.flash.shown ? 2 : 1) << c.dx << "," << c.dy;
        // Shooting straight down gives one part, so there is no flash entry to read.
        if (sprites.count < 2) continue;
        const CSoldierSprite& flash = sprites.parts[1];
        // The flash is carried in the picture field, while poses, marker and blast use grid.
        EXPECT_EQ(flash.picture, &soldier.muzzleFlash);
        EXPECT_TRUE(flash.step);
        // The flash is never mirrored, even for shots to the left; only its place changes.
        EXPECT_FALSE(flash.mirrored);
        EXPECT_EQ(flash.x, c.flash.x) << c.dx << "," << c.dy;
        EXPECT_EQ(flash.y, c.flash.y) << c.dx << "," << c.dy;
    }
}

// Firing right is used because that direction has a flash. Ticks 0 to 14 give two parts, and from
// tick 15 the pose is alone.
TEST_F(SoldierSprites, FlashShowsForTheFirstFifteenTicksOnly) {
    for (int tick = 0; tick <= 30; ++tick) {
        Act(kShoot, 1, 0, tick);
        EXPECT_EQ(soldier.Sprites().count, tick < 15 ? 2 : 1) << tick;
    }
}

// Negative places tell truncation from rounding down, which agree for positive ones. Here the
// box's right edge is -40 + 50 = 10, and 10 - 21.33 = -11.33 becomes -11, where rounding down
// would give -12.
TEST_F(SoldierSprites, FlashPlacesTruncateTowardZeroLeftOfTheMap) {
    soldier.SetPosition(-40, -60);
    Act(kShoot, 1, 0, 3);
    EXPECT_EQ(soldier.Sprites().parts[1].x, -11);  // trunc(10 - 21.33)
    Act(kShoot, 0, -1, 3);
    EXPECT_EQ(soldier.Sprites().parts[1].x, -27);  // trunc(-40 + 12.8)
    EXPECT_EQ(soldier.Sprites().parts[1].y, -92);
    Act(kShoot, -1, -1, 3);
    EXPECT_EQ(soldier.Sprites().parts[1].y, -72);  // trunc(-60 - 12.8)
}

// Only the two level directions have a blast. The diagonals and straight down borrow the aim
// animation's frames, while level and straight up use the rocket's own two cells.
TEST_F(SoldierSprites, RocketPoseAndBlastByDirection) {
    struct Case {
        int dx, dy;
        CGridAnimation CSoldier::*pose;
        int frame;
        bool mirrored;
        bool blast;
        int blastX;
    } cases[] = {
        {0, -1, &CSoldier::rocketAnim, 0, false, false, 0},
        {-1, -1, &CSoldier::aimAnim, 2, true, false, 0},
        {1, -1, &CSoldier::aimAnim, 2, false, false, 0},
        // Left: box left - 50 + 11.43; right: box right - 11.43.
        {-1, 0, &CSoldier::rocketAnim, 1, true, true, 61},
        {1, 0, &CSoldier::rocketAnim, 1, false, true, 138},
        {0, 1, &CSoldier::aimAnim, 3, false, false, 0},
        {1, 1, &CSoldier::aimAnim, 3, false, false, 0},
        {-1, 1, &CSoldier::aimAnim, 3, true, false, 0},
    };
    for (const Case& c : cases) {
        // These ticks sit on both sides of each limit: the blast is drawn at 16 and 29 but not at
        // 15 or 30.
        for (int tick : {15, 16, 29, 30}) {
            Act(kFireRocket, c.dx, c.dy, tick);
            const CSoldierSprites sprites = soldier.Sprites();
            ASSERT_GE(sprites.count, 1);
            EXPECT_EQ(sprites.parts[0].grid, &(soldier.*c.pose)) << c.dx << "," << c.dy;
            EXPECT_FALSE(sprites.parts[0].step);
            EXPECT_EQ(sprites.parts[0].frame, c.frame) << c.dx << "," << c.dy;
            EXPECT_EQ(sprites.parts[0].mirrored, c.mirrored) << c.dx << "," << c.dy;
            const bool blastTick = tick > 15 && tick < 30;
            ASSERT_EQ(sprites.count, c.blast && blastTick ? 2 : 1)
                << c.dx << "," << c.dy << " " << tick;
            if (sprites.count < 2) continue;
            const CSoldierSprite& blast = sprites.parts[1];
            EXPECT_EQ(blast.grid, &soldier.launchAnim);
            EXPECT_TRUE(blast.step);
            // Unlike the muzzle flash, the blast is mirrored together with its pose.
            EXPECT_EQ(blast.mirrored, c.mirrored);
            EXPECT_EQ(blast.x, c.blastX);
            EXPECT_EQ(blast.y, 198);  // two pixels above the soldier
        }
    }
}

// Everything an animation's stepping can change, for comparing two soldiers.
std::vector<int> AnimationState(const CSoldier& s) {
    std::vector<int> out;
    for (const CGridAnimation* a :
         {&s.walkAnim, &s.pushAnim, &s.standAnim, &s.jumpAnim, &s.landAnim, &s.digAnim, &s.aimAnim,
          &s.exitAnim, &s.rocketAnim, &s.dyingAnim, &s.markerAnim, &s.climbAnim, &s.launchAnim}) {
        out.insert(out.end(), {a->frame, a->tick, a->flipX, a->flipY});
    }
    out.insert(out.end(), {s.muzzleFlash.frame, s.muzzleFlash.tick, s.muzzleFlash.flipX});
    return out;
}

// Draw and StepSprites have to advance the same animations by the same amount, so that animation
// timing does not depend on whether anything is drawn. Two fresh soldiers are given the same
// state, and one is drawn while the other is only stepped.
TEST_F(SoldierSprites, DrawStepsWhatStepSpritesStepsAndKeepsTheFlips) {
    struct Case {
        int action, dx, dy, tick;
        bool selected;
        bool advances;
    } cases[] = {
        {kStandLeft, -1, 0, 0, true, true},
        {kWalkLeft, -1, 0, 0, false, true},
        {kShoot, -1, 0, 2, false, true},
        {kFireRocket, -1, 0, 20, false, true},
        {kDig, 0, 1, 0, false, true},
        {kDying, -1, 0, 0, false, true},
        {kExit, 0, 0, 3, false, true},
        // Poses drawn frame by frame with no flash or blast left: nothing moves on.
        {kShoot, 1, -1, 20, false, false},
        {kFireRocket, 0, -1, 20, false, false},
    };
    for (const Case& c : cases) {
        CSoldier drawn;
        CSoldier stepped;
        for (CSoldier* s : {&drawn, &stepped}) {
            s->SetPosition(100, 200);
            s->SetAction(c.action, c.dx, c.dy);
            s->tick = c.tick;
            s->SetSelected(c.selected);
        }
        const std::vector<int> before = AnimationState(drawn);
        // Seven steps bring the one-cell stand animation, with delay 6, back to frame 0 and tick
        // 0. The standing case therefore shows its change through the selected marker, which with
        // delay 3 is then at frame 1, tick 3. Changing the count or the selection can upset the
        // advances check.
        for (int i = 0; i < 7; ++i) {
            drawn.Draw();
            stepped.StepSprites();
        }
        EXPECT_EQ(AnimationState(drawn), AnimationState(stepped)) << c.action;
        EXPECT_EQ(AnimationState(drawn) != before, c.advances) << c.action;
        // Mirrored cases are among those drawn, so a flip set for drawing must be back at 0
        // afterwards; otherwise the next pose facing right could inherit it.
        EXPECT_EQ(drawn.standAnim.flipX, 0);
        EXPECT_EQ(drawn.walkAnim.flipX, 0);
        EXPECT_EQ(drawn.markerAnim.flipX, 0);
        EXPECT_EQ(drawn.dyingAnim.flipX, 0);
        EXPECT_EQ(drawn.launchAnim.flipX, 0);
    }
}

TEST_F(SoldierSprites, OnlyStepDrawnAnimationsAdvance) {
    Act(kShoot, 1, 0, 0);
    // With delay 2 the flash changes picture at steps 3, 6, 9 and 12, so 40 steps run well past
    // its end and show that it does not wrap.
    for (int i = 0; i < 40; ++i) soldier.StepSprites();
    EXPECT_EQ(soldier.aimAnim.frame, 0);
    EXPECT_EQ(soldier.aimAnim.tick, 0);
    EXPECT_EQ(soldier.walkAnim.tick, 0);
    // The flash plays once and rests on its last picture.
    EXPECT_EQ(soldier.muzzleFlash.frame, 4);
}

// Uses soldiers placed on a played map, because the doubled stepping happens in the game's
// StepSoldierSprites and not in the soldier's own StepSprites.
TEST_F(SoldierSprites, DyingSoldiersStepTwiceAFrameTheDeadNotAtAll) {
    game.Play({"......", ".S.S..", "######"});
    CSoldier& dying = game.Soldier(0);
    CSoldier& dead = game.Soldier(1);
    dying.busy = 0;
    dying.SetAction(kDying, 1, 0);
    // The action is written directly, so the soldier is dead without going through SetAction or
    // any dying ticks.
    dead.action = kDead;
    const std::vector<int> deadBefore = AnimationState(dead);
    // 12 ticks a frame: two map drawings take the dying animation from frame 0 to frame 1
    // after 13 steps.
    for (int frame = 0; frame < 6; ++frame) g_game->StepSoldierSprites();
    EXPECT_EQ(dying.dyingAnim.frame, 0);
    // Six calls make 12 steps, which reach the delay of 12 but do not pass it.
    EXPECT_EQ(dying.dyingAnim.tick, 12);
    g_game->StepSoldierSprites();
    EXPECT_EQ(dying.dyingAnim.frame, 1);
    // The seventh call makes steps 13 and 14: the first moves to frame 1 with tick 0, the second
    // raises the tick to 1.
    EXPECT_EQ(dying.dyingAnim.tick, 1);
    EXPECT_EQ(AnimationState(dead), deadBefore);
    // Within the 21 ticks of dying it reaches its last picture.
    for (int frame = 7; frame < 21; ++frame) g_game->StepSoldierSprites();
    // Frames change at steps 13, 26 and 39, and 21 calls make 42 steps. Stepping once a call would
    // give only 21 steps and stop at frame 1.
    EXPECT_EQ(dying.dyingAnim.frame, 3);
}

}  // namespace
