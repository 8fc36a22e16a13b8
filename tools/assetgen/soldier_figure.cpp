// Draws the soldier from a pose: back arm and leg first, then body, front leg, head and front
// arm, each with its own dark outline so overlapping limbs stay apart at 50 x 50.
#include "tools/assetgen/soldier_figure.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/draw.h"

namespace assetgen {

namespace {

// Turns a Pose into cairo drawing: limbs are solved from their end points, and the other parts are
// drawn in local frames placed at the hip, the neck or the held item's rear end. DrawSoldier sets
// up the whole-figure transform, derives the shoulder and neck from hip and lean, and then paints
// the parts in overlap order. Leg and Arm first shorten an unreachable target with Reach, then ask
// Joint for the knee or elbow, and hand the three points to Segments. These lengths fix the
// limits: a leg reaches 11.2 units from its hip and an arm 9.2 from its shoulder.
constexpr double kThigh = 5.6, kShin = 5.6, kUpperArm = 4.6, kForearm = 4.6, kTorso = 8.0;

Vec Add(Vec a, Vec b) {
    return Vec{a.x + b.x, a.y + b.y};
}
Vec Sub(Vec a, Vec b) {
    return Vec{a.x - b.x, a.y - b.y};
}
Vec Scale(Vec a, double s) {
    return Vec{a.x * s, a.y * s};
}
double Len(Vec a) {
    return std::sqrt(a.x * a.x + a.y * a.y);
}

// The middle joint of a two-bone limb from root to tip, bent towards pref.
Vec Joint(Vec root, Vec tip, double l1, double l2, Vec pref) {
    Vec d = Sub(tip, root);
    // The floor avoids a division by zero when root and tip coincide; d is then zero, so dir is
    // too and the joint falls on the root.
    double len = std::max(Len(d), 1e-6);
    double reach = std::min(len, l1 + l2 - 1e-3);
    Vec dir = Scale(d, 1.0 / len);
    // Law of cosines for the angle at the root between the line to the tip and the first bone. For
    // a leg with hip (25, 33) and ankle (25, 43.5), reach is 10.5 and c is 0.9375, about 20
    // degrees. The two mirrored candidates are then near (23.05, 38.25) and (26.95, 38.25), and a
    // pref pointing right picks the second.
    double c = (l1 * l1 + reach * reach - l2 * l2) / (2 * l1 * reach);
    // Rounding, or a tip too close for bones of unequal length, can push c outside -1..1, where
    // acos gives NaN.
    double a = std::acos(std::clamp(c, -1.0, 1.0));
    Vec j1{root.x + l1 * (dir.x * std::cos(a) - dir.y * std::sin(a)),
           root.y + l1 * (dir.x * std::sin(a) + dir.y * std::cos(a))};
    Vec j2{root.x + l1 * (dir.x * std::cos(a) + dir.y * std::sin(a)),
           root.y + l1 * (-dir.x * std::sin(a) + dir.y * std::cos(a))};
    Vec mid = Scale(Add(root, tip), 0.5);
    double s1 = (j1.x - mid.x) * pref.x + (j1.y - mid.y) * pref.y;
    double s2 = (j2.x - mid.x) * pref.x + (j2.y - mid.y) * pref.y;
    return s1 >= s2 ? j1 : j2;
}

// The tip a limb actually reaches (short of the target when it is too far).
Vec Reach(Vec root, Vec tip, double total) {
    Vec d = Sub(tip, root);
    double len = Len(d);
    if (len <= total) return tip;
    return Add(root, Scale(d, total / len));
}

// Strokes a-b-c as one line, first dark and 2 wider, then in the fill colour, which leaves an
// outline of 1 on each side and no seam at the joint. The round cap and join stay set on the
// context afterwards.
void Segments(cairo_t* cr, Vec a, Vec b, Vec c, double width, Color fill) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_line_to(cr, c.x, c.y);
    SetColor(cr, pal::kOutline);
    cairo_set_line_width(cr, width + 2);
    cairo_stroke_preserve(cr);
    SetColor(cr, fill);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void Leg(cairo_t* cr, Vec hip, Vec foot, Color cloth) {
    // The boot and shin use this reached point, not foot, so the boot stays attached when a pose
    // asks for too long a stride.
    Vec ankle = Reach(hip, foot, kThigh + kShin);
    Vec knee = Joint(hip, ankle, kThigh, kShin, Vec{1, -0.2});
    Segments(cr, hip, knee, ankle, 3.9, cloth);
    // The boot lies flat on the floor; lifted, it turns a little with the shin.
    double shin = std::atan2(ankle.x - knee.x, ankle.y - knee.y);
    // 0 at the standing ankle height of 43.5 or lower, 1 from 41.5 upwards; an ankle at 42.5 gives
    // 0.5.
    double lifted = std::clamp((43.5 - ankle.y) / 2.0, 0.0, 1.0);
    cairo_save(cr);
    cairo_translate(cr, ankle.x, ankle.y);
    // A trailing shin of -0.6 at full lift turns the boot by +0.3, clockwise, so the toe dips. On
    // the floor lifted is 0 and the sole stays flat whatever the shin does.
    cairo_rotate(cr, -shin * 0.5 * lifted);
    RoundedRect(cr, -2.2, -1.4, 6.2, 3.2, 1.3);
    FillStroke(cr, pal::kBoot, pal::kOutline, 1);
    SetColor(cr, Lighter(pal::kBoot, 0.3));
    cairo_rectangle(cr, -1.2, -1, 3.5, 0.8);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Arm(cairo_t* cr, Vec shoulder, Vec hand, Color cloth) {
    Vec tip = Reach(shoulder, hand, kUpperArm + kForearm);
    // The preferred direction is down and a little back, so the elbow hangs below the arm instead
    // of poking up.
    Vec elbow = Joint(shoulder, tip, kUpperArm, kForearm, Vec{-0.4, 1});
    Segments(cr, shoulder, elbow, tip, 3.2, cloth);
    cairo_arc(cr, tip.x, tip.y, 1.6, 0, 2 * M_PI);
    FillStroke(cr, pal::kSkin, pal::kOutline, 0.9);
}

// Works in a frame with the hip at the origin and the spine along -y. Its point (0, -kTorso) is
// where ShoulderOf puts the shoulder, so the rotation here and the formula there must change
// together.
void Torso(cairo_t* cr, Vec hip, double lean) {
    cairo_save(cr);
    cairo_translate(cr, hip.x, hip.y);
    cairo_rotate(cr, lean);
    // Backpack behind the shoulders.
    RoundedRect(cr, -6.8, -kTorso + 0.5, 3.8, 6.5, 1.2);
    FillStroke(cr, Hex(0x6b5a3a), pal::kOutline, 1);
    RoundedRect(cr, -4.0, -kTorso - 1, 8.4, kTorso + 2.6, 2.6);
    cairo_pattern_t* p = cairo_pattern_create_linear(-4.0, 0, 4.4, 0);
    Color hi = Lighter(pal::kUniform, 0.25), lo = Darker(pal::kUniform, 0.25);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, pal::kOutline);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Belt with a buckle.
    cairo_rectangle(cr, -3.5, -1.3, 7.4, 1.7);
    SetColor(cr, Hex(0x3b2f22));
    cairo_fill(cr);
    cairo_rectangle(cr, 1.2, -1.3, 1.6, 1.7);
    SetColor(cr, pal::kBrass);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Head(cairo_t* cr, Vec c, double tilt, bool eyesClosed) {
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_rotate(cr, tilt);
    // Face: big enough below the helmet's brim to show an eye and a nose.
    cairo_arc(cr, 0.3, 0.9, 4.5, 0, 2 * M_PI);
    FillStroke(cr, pal::kSkin, pal::kOutline, 1);
    cairo_arc(cr, 4.7, 1.9, 1.2, -M_PI / 2, M_PI / 2);
    FillStroke(cr, pal::kSkin, pal::kOutline, 0.8);
    SetColor(cr, Hex(0x1b1b22));
    if (eyesClosed) {
        cairo_rectangle(cr, 1.9, 1.2, 1.9, 0.7);
    } else {
        cairo_rectangle(cr, 2.3, 0.2, 1.2, 1.7);
    }
    cairo_fill(cr);
    // Chin strap.
    SetColor(cr, Hex(0x3a3020));
    cairo_set_line_width(cr, 0.7);
    cairo_move_to(cr, -2.8, -0.8);
    cairo_line_to(cr, -0.2, 5.0);
    cairo_stroke(cr);
    // Helmet dome with a forward brim, lit from the top left.
    cairo_move_to(cr, -5.4, -1.0);
    cairo_curve_to(cr, -5.6, -8.0, 5.2, -8.4, 5.3, -2.0);
    cairo_line_to(cr, 6.8, -1.4);
    cairo_line_to(cr, 6.6, -0.4);
    cairo_line_to(cr, -5.4, -0.2);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(-1.8, -4.5, 0.5, 0, -2, 7);
    Color hi = Lighter(pal::kHelmet, 0.45), lo = Darker(pal::kHelmet, 0.3);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.5, pal::kHelmet.r, pal::kHelmet.g, pal::kHelmet.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, pal::kOutline);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Draws along a local x axis that starts at heldFrom and ends at heldTo, x = len, so one drawing
// serves each aiming direction. Parts placed by fractions of len stretch with the item, while its
// thickness stays fixed.
void HeldItem(cairo_t* cr, const Pose& p) {
    Vec a = p.heldFrom, b = p.heldTo;
    Vec d = Sub(b, a);
    double len = std::max(Len(d), 1e-6);
    double ang = std::atan2(d.y, d.x);
    cairo_save(cr);
    cairo_translate(cr, a.x, a.y);
    cairo_rotate(cr, ang);
    cairo_set_line_width(cr, 1);
    switch (p.held) {
        case Held::Rifle:
            // Wooden stock and fore-end, dark barrel to the muzzle at len.
            cairo_move_to(cr, 0, -1.2);
            cairo_line_to(cr, len * 0.42, -1.2);
            cairo_line_to(cr, len * 0.42, 0.6);
            cairo_line_to(cr, len * 0.2, 0.9);
            cairo_line_to(cr, 0, 2.4);
            cairo_close_path(cr);
            FillStroke(cr, pal::kWood, pal::kOutline, 1);
            cairo_rectangle(cr, len * 0.4, -1.3, len * 0.6, 1.8);
            FillStroke(cr, Hex(0x4a4f58), pal::kOutline, 1);
            cairo_rectangle(cr, len * 0.5, -0.8, len * 0.25, 1.8);
            FillStroke(cr, Darker(pal::kWood, 0.15), pal::kOutline, 0.8);
            break;
        case Held::Pickaxe: {
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, len, 0);
            SetColor(cr, pal::kOutline);
            cairo_set_line_width(cr, 3);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke_preserve(cr);
            SetColor(cr, pal::kWood);
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
            // The head: a curved steel bar across the handle's end.
            cairo_move_to(cr, len - 1, -6);
            // The outer curve bulges to about len + 1.6 and the inner one to about len + 0.1,
            // giving a crescent whose tips bend back towards the grip.
            cairo_curve_to(cr, len + 2.5, -3, len + 2.5, 3, len - 1, 6.5);
            cairo_curve_to(cr, len + 0.5, 3, len + 0.5, -3, len - 1, -6);
            cairo_close_path(cr);
            FillStroke(cr, pal::kSpike, pal::kOutline, 1);
            break;
        }
        case Held::Launcher:
            RoundedRect(cr, 0, -2.3, len, 4.6, 1);
            FillVertical(cr, -2.3, 2.3, Lighter(Hex(0x56603a), 0.25), Darker(Hex(0x56603a), 0.3),
                         true);
            SetColor(cr, pal::kOutline);
            cairo_stroke(cr);
            cairo_rectangle(cr, len - 2.5, -2.8, 2.5, 5.6);
            FillStroke(cr, Hex(0x3b3f2c), pal::kOutline, 1);
            cairo_rectangle(cr, len * 0.45, 2.3, 1.8, 2.6);
            FillStroke(cr, Hex(0x3b3f2c), pal::kOutline, 0.8);
            break;
        case Held::None:
            break;
    }
    cairo_restore(cr);
}

}  // namespace

Vec ShoulderOf(const Pose& pose) {
    return Vec{pose.hip.x + kTorso * std::sin(pose.lean),
               pose.hip.y - kTorso * std::cos(pose.lean)};
}

void DrawSoldier(cairo_t* cr, const Pose& pose) {
    if (pose.alpha <= 0.0) return;
    cairo_save(cr);
    Vec feet{(pose.footBack.x + pose.footFront.x) / 2, 45};
    // Points pass through these calls from last to first: the feet move to the origin, then scale,
    // roll, and finally the move back plus shift. So shift is neither scaled nor rotated, and the
    // floor point between the feet stays put under scale and roll.
    cairo_translate(cr, feet.x + pose.shift.x, feet.y + pose.shift.y);
    cairo_rotate(cr, pose.roll);
    cairo_scale(cr, pose.scale, pose.scale);
    cairo_translate(cr, -feet.x, -feet.y);
    // The group lets the figure fade as one picture; painting each part with alpha would show the
    // limbs through one another. The pop below must run under the same condition and before the
    // restore.
    if (pose.alpha < 1.0) cairo_push_group(cr);

    Vec shoulder = ShoulderOf(pose);
    Vec neck{shoulder.x + 5.2 * std::sin(pose.lean + pose.headTilt * 0.5),
             shoulder.y - 5.2 * std::cos(pose.lean + pose.headTilt * 0.5)};
    Color backCloth = Darker(pal::kUniform, 0.3);
    Color trousers = Darker(pal::kUniform, 0.12);
    bool launcher = pose.held == Held::Launcher;
    Arm(cr, Vec{shoulder.x - 1, shoulder.y + 0.5}, pose.handBack, backCloth);
    Leg(cr, pose.hip, pose.footBack, Darker(trousers, 0.25));
    Torso(cr, pose.hip, pose.lean);
    Leg(cr, Vec{pose.hip.x + 0.5, pose.hip.y}, pose.footFront, trousers);
    // The launcher rests on the shoulder, behind the head's outline but over the body.
    if (launcher) HeldItem(cr, pose);
    // The head takes only half the body's lean. Push shows the effect: lean 0.6 and tilt -0.3
    // leave the head level.
    Head(cr, neck, pose.lean * 0.5 + pose.headTilt, pose.eyesClosed);
    // Rifle and pickaxe come after the head but before the front arm, so the front hand closes
    // over them.
    if (pose.held == Held::Rifle || pose.held == Held::Pickaxe) HeldItem(cr, pose);
    Arm(cr, Vec{shoulder.x + 0.5, shoulder.y + 0.5}, pose.handFront, pal::kUniform);

    if (pose.alpha < 1.0) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, pose.alpha);
    }
    cairo_restore(cr);
}

}  // namespace assetgen
