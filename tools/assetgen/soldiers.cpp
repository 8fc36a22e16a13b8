// The three soldier sheets (50 x 50 cells, 5 per row): every animation's frames as poses of the
// one figure. The soldier's own map cell is x 9..40, y 13..44 of a frame, feet on the floor line
// y 45, centred on x 25; the game moves the sprite, the frames only change the pose.
#include <cmath>

#include "tools/assetgen/draw.h"
#include "tools/assetgen/generate.h"
#include "tools/assetgen/item_icons.h"
#include "tools/assetgen/soldier_figure.h"

namespace assetgen {

namespace {

// Builds three 250 x 250 sheets of 50 x 50 cells and writes them as PNG files. Small functions
// turn a frame number into a Pose, mostly by starting from Stand or Crouch and overriding a few
// points, and DrawSoldier renders it; Marker and LaunchBlast paint straight onto the context, and
// Exit mixes both ways. Sheet1, Sheet2 and Sheet3 decide which frame goes into which cell, and
// WriteSoldiers saves them. Coordinates inside a frame are local to its cell, with y growing
// downwards. Cell numbers are not always frame numbers, so moving a frame means changing the sheet
// function as well.
constexpr int kCell = 50;
constexpr int kCols = 5;
constexpr double kFloor = 43.5;  // ankle height when standing: boot soles on y 45

Vec V(double x, double y) {
    return Vec{x, y};
}
Vec LerpV(Vec a, Vec b, double t) {
    return Vec{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// Blends the body points and angles only; held item, alpha, scale, roll, shift and eyes are taken
// from a unchanged. t is not clamped, so values outside 0..1 extrapolate past the two poses.
Pose Lerp(const Pose& a, const Pose& b, double t) {
    Pose p = a;
    p.hip = LerpV(a.hip, b.hip, t);
    p.lean = a.lean + (b.lean - a.lean) * t;
    p.headTilt = a.headTilt + (b.headTilt - a.headTilt) * t;
    p.footBack = LerpV(a.footBack, b.footBack, t);
    p.footFront = LerpV(a.footFront, b.footFront, t);
    p.handBack = LerpV(a.handBack, b.handBack, t);
    p.handFront = LerpV(a.handFront, b.handFront, t);
    return p;
}

Pose Stand() {
    Pose p;
    p.hip = V(25, 33);
    p.lean = 0.04;
    p.footBack = V(22.5, kFloor);
    p.footFront = V(27, kFloor);
    // Hip and lean have to be set before this call, because the hands are hung from the shoulder
    // it computes. The drop of 8.6 stays within the arm's reach of 9.2, leaving a slight bend.
    Vec s = ShoulderOf(p);
    p.handBack = V(s.x - 1.8, s.y + 8.6);
    p.handFront = V(s.x + 1.6, s.y + 8.6);
    return p;
}

// Walk: eight frames with the feet striking the floor on frames 0 and 5.
Pose Walk(int frame) {
    // Phases of one full stride, unevenly spaced: five steps of 0.1 cover the first half and three
    // of 1/6 the second, which is what puts the second footfall on frame 5. frame must be 0..7.
    static const double kPhase[8] = {0, 0.1, 0.2, 0.3, 0.4, 0.5, 2.0 / 3, 5.0 / 6};
    double a = 2 * M_PI * kPhase[frame];
    double s = std::cos(a), lift = std::sin(a);
    Pose p;
    p.lean = 0.1;
    // The hip is lowest (33.5) when the feet are furthest apart and highest (32.6) as they pass,
    // so the body bobs twice per stride.
    p.hip = V(25, 32.6 + 0.9 * std::fabs(s));
    // Only the foot swinging forward is lifted. In the first half lift is positive, so the front
    // foot slides back along the floor from x 30.5 to 20.5 while the back foot rises and comes
    // forward; the second half swaps them.
    p.footFront = V(25.5 + 5 * s, kFloor - 2.6 * std::fmax(0, -lift));
    p.footBack = V(25.5 - 5 * s, kFloor - 2.6 * std::fmax(0, lift));
    Vec sh = ShoulderOf(p);
    // The arms use the opposite sign of s from the legs on the same side, giving the usual
    // counter-swing.
    p.handFront = V(sh.x - 3.8 * s, sh.y + 8.2 - std::fabs(s));
    p.handBack = V(sh.x + 3.8 * s, sh.y + 8.2 - std::fabs(s));
    return p;
}

// Push: leaning into the block whose face is at x 41, legs driving.
Pose Push(int frame) {
    double a = 2 * M_PI * frame / 8.0;
    double s = std::cos(a), lift = std::sin(a);
    Pose p;
    p.lean = 0.6;
    p.hip = V(27, 33.3 + 0.5 * std::fabs(s));
    p.footFront = V(24 + 3.5 * s, kFloor - 1.8 * std::fmax(0, -lift));
    p.footBack = V(24 - 3.5 * s, kFloor - 1.8 * std::fmax(0, lift));
    // The hands barely move, staying at x 40 and 40.5 so they remain against the block while the
    // feet cycle.
    p.handFront = V(40.5, 28.5 + 0.5 * s);
    p.handBack = V(40, 31 - 0.5 * s);
    p.headTilt = -0.3;
    return p;
}

// Lowers the hip by depth while the feet stay on the floor, so the leg solver folds the knees by
// itself. The lean grows with depth, for example to 0.45 at depth 5. The head tilt then nearly
// cancels it, since the head is drawn at half the lean plus the tilt, here -0.1 of the lean.
Pose Crouch(double depth) {
    Pose p = Stand();
    p.hip = V(24.5, 33 + depth);
    p.lean = 0.1 + depth * 0.07;
    p.footBack = V(21.5, kFloor);
    p.footFront = V(27.5, kFloor);
    Vec s = ShoulderOf(p);
    p.handBack = V(s.x - 4, s.y + 7);
    p.handFront = V(s.x + 3, s.y + 7.5);
    p.headTilt = -p.lean * 0.6;
    return p;
}

Pose Jump(int frame) {
    // Each case overrides only what differs from Stand; case 6, for instance, keeps its lean of
    // 0.04. Cases 0 and 7 replace the whole pose with a crouch, so their own changes must follow
    // that assignment.
    Pose p = Stand();
    switch (frame) {
        case 0:  // crouch before take-off
            p = Crouch(4.5);
            p.handBack = V(17, 34);
            p.handFront = V(19, 35);
            break;
        case 1:  // stretched take-off, also the landed pose at the end
            p.hip = V(25, 32.2);
            p.lean = 0.12;
            p.footBack = V(22.5, 44);
            p.footFront = V(26, kFloor + 0.3);
            p.handBack = V(30, 19);
            p.handFront = V(32, 21);
            break;
        case 2:  // rising, knees coming up
            p.hip = V(25, 31);
            p.lean = 0.1;
            p.footBack = V(21, 40);
            p.footFront = V(28, 39.5);
            p.handBack = V(31, 18);
            p.handFront = V(33, 20);
            break;
        case 3:  // tucked
            p.hip = V(25, 31);
            p.lean = 0.2;
            p.footBack = V(22, 38);
            p.footFront = V(29, 37.5);
            p.handBack = V(32, 25);
            p.handFront = V(34, 26);
            break;
        case 4:  // top of the arc, legs opening
            p.hip = V(25, 31.5);
            p.lean = 0.12;
            p.footBack = V(21.5, 41);
            p.footFront = V(29, 40.5);
            p.handBack = V(18, 22);
            p.handFront = V(33, 22);
            break;
        case 5:  // descending, arms out for balance
            p.hip = V(25, 32.5);
            p.lean = 0.05;
            p.footBack = V(22.5, 43);
            p.footFront = V(28, 42.5);
            p.handBack = V(17, 23);
            p.handFront = V(33, 22.5);
            break;
        case 6:  // reaching for the floor
            p.hip = V(25, 33);
            p.footBack = V(22.5, kFloor);
            p.footFront = V(27.5, kFloor);
            p.handBack = V(18, 27);
            p.handFront = V(32, 27);
            break;
        default:  // touching down, knees giving
            p = Crouch(2);
            break;
    }
    return p;
}

// Dig: the pickaxe swings over the shoulder, forward and down into the block at the right.
Pose Dig(int frame) {
    // Three tables indexed by the same frame, 0..5: where the hands grip, the direction from grip
    // to pick head, and the body's lean. The directions are close to unit length, so the handle
    // keeps nearly the same size through the swing.
    static const double kGrip[6][2] = {{22, 19}, {25, 17},   {31, 21},
                                       {33, 30}, {32, 28.5}, {28, 21}};
    static const double kDir[6][2] = {{-0.55, -0.83}, {0.15, -0.99}, {0.9, -0.44},
                                      {0.72, 0.69},   {0.94, 0.33},  {0.3, -0.95}};
    static const double kLean[6] = {-0.12, -0.05, 0.25, 0.45, 0.35, 0.08};
    Pose p = Stand();
    p.lean = kLean[frame];
    p.hip = V(25, 33.3 + (frame == 3 ? 0.8 : 0));
    p.footBack = V(21, kFloor);
    p.footFront = V(29, kFloor);
    Vec grip = V(kGrip[frame][0], kGrip[frame][1]);
    Vec dir = V(kDir[frame][0], kDir[frame][1]);
    p.held = Held::Pickaxe;
    // The handle runs from 2.5 behind the grip to 10 ahead of it. In frame 3 the grip (33, 30) and
    // direction (0.72, 0.69) put the head at about (40.2, 36.9), the lowest point of the swing.
    p.heldFrom = V(grip.x - dir.x * 2.5, grip.y - dir.y * 2.5);
    p.heldTo = V(grip.x + dir.x * 10, grip.y + dir.y * 10);
    p.handFront = V(grip.x + dir.x * 0.5, grip.y + dir.y * 0.5);
    p.handBack = V(grip.x - dir.x * 2, grip.y - dir.y * 2);
    return p;
}

Pose Dying(int frame) {
    Pose p = Stand();
    p.eyesClosed = frame > 0;
    switch (frame) {
        case 0:  // hit: thrown back, arms up
            p.lean = -0.35;
            p.headTilt = -0.3;
            p.hip = V(24, 33.5);
            p.handBack = V(16, 19);
            p.handFront = V(27, 17);
            break;
        case 1:  // knees buckle
            p.lean = -0.5;
            p.hip = V(22.5, 37.5);
            p.footBack = V(24, kFloor);
            p.footFront = V(29.5, kFloor);
            p.handBack = V(14, 28);
            p.handFront = V(22, 22);
            break;
        case 2:  // falling on the back
            p.lean = -0.3;
            p.hip = V(23, 36);
            p.footBack = V(25, kFloor);
            p.footFront = V(30, kFloor - 1);
            p.handBack = V(15, 29);
            p.handFront = V(24, 24);
            p.roll = -0.85;
            p.shift = V(3, -2);
            break;
        default:  // lying still on the floor
            p.lean = 0;
            p.hip = V(25, 33);
            p.footBack = V(23.5, kFloor);
            p.footFront = V(26.5, kFloor - 0.5);
            p.handBack = V(21, 41);
            p.handFront = V(30, 39);
            // A quarter turn anticlockwise about the floor point (25, 45) lays the figure on its
            // back with the head to the left. The shift then carries that point to (39, 38), and
            // the hip, 12 above it when upright, ends at (27, 38).
            p.roll = -M_PI / 2;
            p.shift = V(14, -7);
            break;
    }
    return p;
}

Pose Aim(int frame) {
    Pose p = Stand();
    p.held = Held::Rifle;
    p.footBack = V(21.5, kFloor);
    p.footFront = V(29, kFloor);
    // In each case heldTo sets the muzzle and both hands lie close to the line from heldFrom to
    // it. Change them together, or the rifle leaves the hands; the head tilt follows the aim,
    // negative for looking up.
    switch (frame) {
        case 0:  // level right, muzzle at (45, 28.5)
            p.lean = 0.08;
            p.heldFrom = V(24.5, 28);
            p.heldTo = V(45.5, 28.5);
            p.handBack = V(29, 29.5);
            p.handFront = V(34.5, 29.5);
            p.headTilt = 0.1;
            break;
        case 1:  // straight up, muzzle at (31, 1)
            p.lean = 0.16;
            p.heldFrom = V(30.5, 24);
            p.heldTo = V(31, 1.5);
            p.handBack = V(30.3, 22);
            p.handFront = V(30.8, 17);
            p.headTilt = -0.45;
            break;
        case 2:  // up and right at 45 degrees, muzzle at (44, 9)
            p.lean = 0.12;
            p.heldFrom = V(26.5, 26);
            p.heldTo = V(44, 8.5);
            p.handBack = V(29.5, 23);
            p.handFront = V(33.5, 19);
            p.headTilt = -0.35;
            break;
        default:  // down and right, muzzle at (44, 41)
            p.lean = 0.18;
            p.heldFrom = V(27, 27);
            p.heldTo = V(44, 40.5);
            p.handBack = V(30.5, 30);
            p.handFront = V(35, 33.5);
            p.headTilt = 0.35;
            break;
    }
    return p;
}

Pose Launcher(bool up) {
    Pose p = Stand();
    p.held = Held::Launcher;
    p.footBack = V(21, kFloor);
    p.footFront = V(29, kFloor);
    if (up) {
        p.lean = 0.05;
        p.heldFrom = V(29.5, 32);
        p.heldTo = V(30, 3);
        p.handBack = V(29, 28);
        p.handFront = V(29.5, 21);
        p.headTilt = -0.3;
    } else {
        p.lean = 0.1;
        // The tube runs over the shoulder from behind the back to x 48.5, short of the cell's edge
        // at 50. DrawSoldier paints it before the head, so the head overlaps it.
        p.heldFrom = V(14, 21.5);
        p.heldTo = V(48.5, 20);
        p.handBack = V(29, 23.5);
        p.handFront = V(35, 24);
    }
    return p;
}

// Each key pose starts as a copy of the one before, so a value not overridden carries on: grab
// keeps the head tilt of reach. Frame 1 has no case and would reach the default with t = -0.6;
// Sheet3 therefore draws frame 0 in cell 1 as well.
Pose Climb(int frame) {
    Pose reach = Stand();
    reach.hip = V(28, 33);
    reach.lean = 0.22;
    reach.footBack = V(24.5, kFloor);
    reach.footFront = V(30, kFloor);
    reach.handBack = V(36, 13);
    reach.handFront = V(38, 14);
    reach.headTilt = -0.5;
    Pose grab = reach;
    grab.hip = V(30, 33.5);
    grab.lean = 0.28;
    grab.footFront = V(36.5, 38.5);
    grab.footBack = V(27, kFloor);
    grab.handBack = V(38, 15);
    grab.handFront = V(39.5, 15.5);
    Pose pull = grab;
    pull.hip = V(30, 31.5);
    pull.lean = 0.38;
    pull.footFront = V(36, 33.5);
    pull.footBack = V(28.5, 40);
    pull.handBack = V(37, 21);
    pull.handFront = V(38.5, 21.5);
    pull.headTilt = -0.2;
    Pose knee = pull;
    knee.hip = V(29, 31);
    knee.lean = 0.5;
    knee.footFront = V(34.5, 33);
    knee.footBack = V(26, 42);
    knee.handBack = V(35.5, 30);
    knee.handFront = V(37, 31);
    knee.headTilt = -0.1;
    switch (frame) {
        case 0:
            return reach;
        case 2:
            return grab;
        case 3:
            return pull;
        case 4:
            return knee;
        default:  // 5..9: standing up on the step
            // Frame 5 gives t = 0.2 and frame 9 gives 1.0, which is the Stand pose itself, so the
            // climb ends without a jump into standing. At frame 7 the hip is 0.6 of the way, at
            // (26.6, 32.2).
            return Lerp(knee, Stand(), (frame - 4) / 5.0);
    }
}

void Marker(cairo_t* cr, int frame) {
    // Centred on the sprite's mirror axis (between columns 24 and 25), so flipping the sprite
    // for a left-facing soldier leaves it unchanged; it stays in rows 0..12, above the head.
    static const double kBob[4] = {0, 1, 2, 1};
    const double cx = 25;
    double y = 2 + kBob[frame];
    // The glow fades to alpha 0 at the same radius as the arc that is filled, so it has no visible
    // rim.
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, y + 3, 0, cx, y + 3, 5.5);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.9, 0.3, 0.5);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.9, 0.3, 0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, cx, y + 3, 5.5, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_move_to(cr, cx - 5, y);
    cairo_line_to(cr, cx + 5, y);
    cairo_line_to(cr, cx, y + 7.5);
    cairo_close_path(cr);
    FillVertical(cr, y, y + 8, Hex(0xfff3a0), Hex(0xf0a020), true);
    SetColor(cr, pal::kOutline);
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// The rocket's back-blast: starts at the cell's left middle and billows to the right.
void LaunchBlast(cairo_t* cr, int frame) {
    // The same seed for each frame gives each puff the same spread and vertical drift throughout,
    // so the cloud grows smoothly instead of flickering. Another random draw inside the loop would
    // shift the values of the puffs after it.
    Rng rng(900);
    double t = frame / 6.0;
    for (int i = 0; i < 7; ++i) {
        double spread = rng.Uniform(0.6, 1.0);
        // At frame 0 t is 0 and the puffs all sit at (10, 22) with radius 3. By frame 6 a first
        // puff with spread 1 would have moved to x 46 and grown to radius 12, while its alpha
        // falls from 0.55 to about 0.08.
        double x = 10 + (6 + 30 * spread) * t + i * 2.5 * t;
        double y = 22 + rng.Uniform(-5, 5) * t;
        double r = 3 + 9 * t * spread;
        double smokeA = 0.55 * (1 - t * 0.85);
        Color smoke = Mix(Hex(0xd8d2c8), Hex(0x8a847c), t);
        SetColor(cr, WithAlpha(smoke, smokeA));
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    if (frame <= 3) {
        // The flame shrinks from 6 to 2.4 over frames 0..3 and is painted after the smoke, so it
        // shines in front of it.
        double r = 6 - frame * 1.2;
        cairo_pattern_t* fire = cairo_pattern_create_radial(11, 22, 0, 11, 22, r * 1.6);
        cairo_pattern_add_color_stop_rgba(fire, 0, 1, 1, 0.8, 1);
        cairo_pattern_add_color_stop_rgba(fire, 0.5, 1, 0.65, 0.15, 0.9);
        cairo_pattern_add_color_stop_rgba(fire, 1, 1, 0.3, 0.05, 0);
        cairo_set_source(cr, fire);
        cairo_arc(cr, 11, 22, r * 1.6, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(fire);
    }
}

void Exit(cairo_t* cr, int frame) {
    // Stepping into the light: the figure fades and shrinks, sparks rise round it.
    Pose p = Walk(frame * 2);
    static const double kAlpha[4] = {0.85, 0.6, 0.35, 0.15};
    static const double kScale[4] = {0.95, 0.82, 0.68, 0.52};
    p.alpha = kAlpha[frame];
    p.scale = kScale[frame];
    cairo_pattern_t* glow = cairo_pattern_create_radial(25, 32, 0, 25, 32, 16);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.92, 0.6, 0.25 + 0.1 * frame);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.9, 0.5, 0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, 25, 32, 16, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    DrawSoldier(cr, p);
    // The seed changes with the frame, so the sparks appear in new places each time. Their band
    // climbs by 5 per frame, from y 24..40 at frame 0 to 9..25 at frame 3.
    Rng rng(950 + frame);
    for (int i = 0; i < 3 + frame; ++i) {
        DrawSparkle(cr, rng.Uniform(16, 34), 40 - frame * 5 - rng.Uniform(0, 16),
                    rng.Uniform(1.5, 3), 0.9);
    }
}

// The callers' lambdas capture the loop counter by reference, so draw has to run before this
// returns.
template <class F>
void Cell(Canvas& c, int n, F draw) {
    InCell(c.Cr(), n, kCols, kCell, kCell, draw);
}

// Jump frames are not in order here: frame 0 is in cell 17, frames 2..7 in cells 18..23, and frame
// 1 in the last cell, 24, where it also serves as the landed pose.
Picture Sheet1() {
    Canvas c(250, 250);
    cairo_t* cr = c.Cr();
    for (int f = 0; f < 8; ++f) Cell(c, f, [&] { DrawSoldier(cr, Walk(f)); });
    Cell(c, 8, [&] { DrawSoldier(cr, Stand()); });
    for (int f = 0; f < 8; ++f) Cell(c, 9 + f, [&] { DrawSoldier(cr, Push(f)); });
    Cell(c, 17, [&] { DrawSoldier(cr, Jump(0)); });
    Cell(c, 24, [&] { DrawSoldier(cr, Jump(1)); });
    for (int f = 2; f < 8; ++f) Cell(c, 16 + f, [&] { DrawSoldier(cr, Jump(f)); });
    return c.ToPicture();
}

Picture Sheet2() {
    Canvas c(250, 250);
    cairo_t* cr = c.Cr();
    for (int f = 0; f < 6; ++f) Cell(c, f, [&] { DrawSoldier(cr, Dig(f)); });
    for (int f = 0; f < 4; ++f) Cell(c, 6 + f, [&] { DrawSoldier(cr, Dying(f)); });
    // Depths of the landing crouch, deepest first, so cells 10..13 show the soldier rising back to
    // nearly upright.
    static const double kLand[4] = {5, 3.2, 1.6, 0.3};
    for (int f = 0; f < 4; ++f) Cell(c, 10 + f, [&] { DrawSoldier(cr, Crouch(kLand[f])); });
    for (int f = 0; f < 4; ++f) Cell(c, 14 + f, [&] { DrawSoldier(cr, Aim(f)); });
    for (int f = 0; f < 4; ++f) Cell(c, 18 + f, [&] { Exit(cr, f); });
    Cell(c, 22, [&] { DrawSoldier(cr, Launcher(false)); });
    Cell(c, 23, [&] { DrawSoldier(cr, Launcher(true)); });
    Cell(c, 24, [&] { DrawSoldier(cr, Stand()); });
    return c.ToPicture();
}

// Cells 0..9 hold the climb, 10..13 the marker and 14..20 the blast; nothing is drawn into the
// last four.
Picture Sheet3() {
    Canvas c(250, 250);
    cairo_t* cr = c.Cr();
    Cell(c, 0, [&] { DrawSoldier(cr, Climb(0)); });
    Cell(c, 1, [&] { DrawSoldier(cr, Climb(0)); });
    for (int f = 2; f < 10; ++f) Cell(c, f, [&] { DrawSoldier(cr, Climb(f)); });
    for (int f = 0; f < 4; ++f) Cell(c, 10 + f, [&] { Marker(cr, f); });
    for (int f = 0; f < 7; ++f) Cell(c, 14 + f, [&] { LaunchBlast(cr, f); });
    return c.ToPicture();
}

}  // namespace

bool WriteSoldiers(AssetWriter& out) {
    bool ok = out.Png("images/soldier1.png", Sheet1(), kCell, kCell);
    // The call stands to the left of && so that an earlier failure does not skip it: each sheet is
    // attempted, and the result is false if one of them failed.
    ok = out.Png("images/soldier2.png", Sheet2(), kCell, kCell) && ok;
    ok = out.Png("images/soldier3.png", Sheet3(), kCell, kCell) && ok;
    return ok;
}

}  // namespace assetgen
