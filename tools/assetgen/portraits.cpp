// The commander's portrait: peaked cap, moustache and a uniform with ribbons, lit from the top
// left like everything else. The mood changes the brows, eyes, mouth and the hands.
#include "tools/assetgen/portraits.h"

#include <cmath>

#include "tools/assetgen/draw.h"

namespace assetgen {

namespace {

// Paints the figure back to front on one cairo context, in fixed coordinates with the face centred
// on x = 64. DrawCommander sets the order: a saluting sleeve when the mood calls for it, then
// shoulders, head and cap, and last the saluting hand or a pointer stick. Later parts cover the
// edges of earlier ones, so the order of the calls is part of the picture. The helpers pass the
// context's current path, colour and line width from step to step, and a shape has to use up its
// path before the next one begins.
const Color kJacket = Hex(0x58703a);
const Color kCap = Hex(0x4b5f30);

// Only adds the outline to the current path; the caller fills or strokes it. The scale is undone
// before returning, so a later stroke keeps an even width instead of being stretched with the
// radii. Both radii must be non-zero, since cairo puts the context into an error state on a scale
// of 0. Start with no current point, or cairo_arc joins it to the ellipse with a line.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void Shoulders(cairo_t* cr) {
    cairo_move_to(cr, 4, 160);
    cairo_curve_to(cr, 4, 128, 20, 114, 46, 110);
    cairo_line_to(cr, 82, 110);
    cairo_curve_to(cr, 108, 114, 124, 128, 124, 160);
    cairo_close_path(cr);
    // The outline below strokes this same path, so the fill has to leave it in place.
    FillLit(cr, 4, 108, 120, 52, kJacket, 0.25, true);
    SetColor(cr, pal::kOutline);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Collar and tie.
    cairo_move_to(cr, 46, 110);
    cairo_line_to(cr, 64, 134);
    cairo_line_to(cr, 82, 110);
    cairo_close_path(cr);
    FillStroke(cr, Hex(0xd9cfb4), pal::kOutline, 1.5);
    cairo_move_to(cr, 60, 118);
    cairo_line_to(cr, 68, 118);
    cairo_line_to(cr, 70, 140);
    cairo_line_to(cr, 64, 146);
    cairo_line_to(cr, 58, 140);
    cairo_close_path(cr);
    FillStroke(cr, Hex(0x5b4a2e), pal::kOutline, 1.2);
    // Lapels.
    for (int side = -1; side <= 1; side += 2) {
        // With side = -1 and 1 the top corners fall at x = 46 and 82, the same points where the
        // collar meets the shoulders.
        cairo_move_to(cr, 64 + side * 18, 110);
        cairo_line_to(cr, 64 + side * 4, 140);
        cairo_line_to(cr, 64 + side * 24, 124);
        cairo_close_path(cr);
        FillStroke(cr, Darker(kJacket, 0.15), pal::kOutline, 1.2);
    }
    // Epaulettes with gold fringe.
    for (int side = -1; side <= 1; side += 2) {
        double x = 64 + side * 44;
        Ellipse(cr, x, 120, 14, 5);
        FillStroke(cr, pal::kBrass, pal::kOutline, 1.2);
    }
    // Ribbons on the chest.
    const uint32_t ribbon[3] = {0xc8372d, 0x3a78c8, 0xf2c230};
    for (int i = 0; i < 3; ++i) {
        // Each ribbon is 6 wide on a step of 7, so they start at x = 86, 93 and 100 with a gap of
        // 1 between them.
        cairo_rectangle(cr, 86 + i * 7, 132, 6, 4);
        FillStroke(cr, Hex(ribbon[i]), pal::kOutline, 0.8);
    }
    ShadedCircle(cr, 96, 145, 4, pal::kBrass);
}

void DrawFace(cairo_t* cr, Mood mood) {
    // Neck, ears and head.
    cairo_rectangle(cr, 50, 92, 28, 22);
    FillStroke(cr, Darker(pal::kSkin, 0.12), pal::kOutline, 1.5);
    Ellipse(cr, 31, 72, 6, 9);
    FillStroke(cr, Darker(pal::kSkin, 0.05), pal::kOutline, 1.5);
    Ellipse(cr, 97, 72, 6, 9);
    FillStroke(cr, Darker(pal::kSkin, 0.05), pal::kOutline, 1.5);
    Ellipse(cr, 64, 70, 33, 36);
    // The small inner circle sits up and to the left of the head's centre, which puts the
    // highlight there. The outer circle's radius of 40 encloses the 33 by 36 head, so the skin
    // never quite reaches the darkest stop.
    cairo_pattern_t* p = cairo_pattern_create_radial(50, 56, 4, 64, 70, 40);
    Color hi = Lighter(pal::kSkin, 0.3), lo = Darker(pal::kSkin, 0.18);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.6, pal::kSkin.r, pal::kSkin.g, pal::kSkin.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern once it is the source, so this drops only
    // ours.
    cairo_pattern_destroy(p);
    SetColor(cr, pal::kOutline);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Cheeks.
    SetColor(cr, Hex(0xe07a5a, 0.25));
    Ellipse(cr, 44, 82, 7, 5);
    cairo_fill(cr);
    Ellipse(cr, 84, 82, 7, 5);
    cairo_fill(cr);
    // Eyes.
    double eyeOpen = mood == Mood::Disappointed ? 2.2 : 4.2;
    for (int side = -1; side <= 1; side += 2) {
        double x = 64 + side * 13;
        Ellipse(cr, x, 68, 5, eyeOpen);
        FillStroke(cr, Hex(0xffffff), pal::kOutline, 1.2);
        SetColor(cr, Hex(0x2a2a30));
        // Both pupils sit 1 to the right of the eye's centre, so the gaze goes the same way in
        // both eyes.
        cairo_arc(cr, x + 1, 68 + (mood == Mood::Disappointed ? 0.5 : 0), 2.2, 0, 2 * M_PI);
        cairo_fill(cr);
        if (mood == Mood::Disappointed) {
            // Heavy lids.
            cairo_move_to(cr, x - 6, 67);
            cairo_line_to(cr, x + 6, 67);
            SetColor(cr, pal::kOutline);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    }
    // Brows.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3.5);
    SetColor(cr, Hex(0x6b5a48));
    for (int side = -1; side <= 1; side += 2) {
        double x = 64 + side * 13;
        double inner = 0, outer = 0;
        if (mood == Mood::Briefing) inner = side < 0 ? -1 : 1, outer = side < 0 ? -2 : 0;
        if (mood == Mood::Disappointed) inner = -3, outer = 2;
        if (mood == Mood::Proud) inner = -2, outer = -2;
        // The two offsets have opposite signs: a positive inner raises the end near the nose,
        // while a positive outer lowers the far end. For Proud, -2 and -2 give 59 + 2 - 1 = 60
        // inside and 59 - 2 = 57 outside, so the brow rises outward.
        cairo_move_to(cr, x - side * 7, 59 + inner * -1 - 1);
        cairo_line_to(cr, x + side * 7, 59 + outer);
        cairo_stroke(cr);
    }
    // Nose.
    cairo_move_to(cr, 64, 70);
    cairo_curve_to(cr, 60, 80, 58, 84, 64, 86);
    cairo_curve_to(cr, 70, 86, 70, 82, 66, 80);
    SetColor(cr, Darker(pal::kSkin, 0.35));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Mouth under a grey moustache.
    cairo_set_line_width(cr, 2);
    SetColor(cr, Hex(0x6a3328));
    if (mood == Mood::Proud) {
        cairo_move_to(cr, 52, 94);
        // Control points below the end points (101 against 94) make a smile; the Disappointed
        // branch puts them above (94 against 99) for a frown.
        cairo_curve_to(cr, 58, 101, 70, 101, 76, 94);
    } else if (mood == Mood::Disappointed) {
        cairo_move_to(cr, 54, 99);
        cairo_curve_to(cr, 60, 94, 68, 94, 74, 99);
    } else {
        cairo_move_to(cr, 55, 96);
        cairo_line_to(cr, 73, 95);
    }
    // One stroke serves all three mouths, and it must come before the moustache, which overlaps
    // the mouth's upper part.
    cairo_stroke(cr);
    cairo_move_to(cr, 64, 86);
    cairo_curve_to(cr, 56, 84, 46, 88, 44, 95);
    cairo_curve_to(cr, 52, 92, 58, 93, 64, 91);
    cairo_curve_to(cr, 70, 93, 76, 92, 84, 95);
    cairo_curve_to(cr, 82, 88, 72, 84, 64, 86);
    cairo_close_path(cr);
    FillStroke(cr, Hex(0xbdb6aa), pal::kOutline, 1.2);
    if (mood == Mood::Disappointed) {
        // A drop of sweat.
        cairo_move_to(cr, 92, 50);
        cairo_curve_to(cr, 96, 56, 97, 60, 92, 61);
        cairo_curve_to(cr, 87, 60, 88, 56, 92, 50);
        FillStroke(cr, Hex(0x9fd0f0), pal::kOutline, 1);
    }
}

void Cap(cairo_t* cr) {
    // Crown, band, badge and the shiny visor.
    cairo_move_to(cr, 22, 46);
    cairo_curve_to(cr, 14, 30, 30, 14, 64, 13);
    cairo_curve_to(cr, 98, 14, 114, 30, 106, 46);
    cairo_close_path(cr);
    FillLit(cr, 14, 12, 100, 36, kCap, 0.25, true);
    SetColor(cr, pal::kOutline);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_rectangle(cr, 27, 40, 74, 9);
    FillStroke(cr, Hex(0x3a2a20), pal::kOutline, 1.5);
    cairo_move_to(cr, 25, 49);
    cairo_curve_to(cr, 40, 60, 88, 60, 103, 49);
    cairo_close_path(cr);
    // The visor's curve is lowest at 0.25 * 49 + 0.75 * 60 = 57.25, so a gradient from 49 to 58
    // spans its whole depth.
    FillVertical(cr, 49, 58, Hex(0x3a3a40), Hex(0x15151a), true);
    SetColor(cr, pal::kOutline);
    cairo_stroke(cr);
    SetColor(cr, Hex(0xffffff, 0.35));
    cairo_move_to(cr, 36, 52);
    cairo_curve_to(cr, 44, 56, 54, 56, 60, 56);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Badge: a gold star.
    cairo_save(cr);
    cairo_translate(cr, 64, 31);
    cairo_move_to(cr, 0, -9);
    for (int i = 1; i < 10; ++i) {
        // Ten corners 36 degrees apart, starting at the top: even ones lie on the tips at radius
        // 9, odd ones in the notches at 3.8. Corner 0 is the move above, and closing the path
        // draws the tenth edge.
        double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? 3.8 : 9;
        cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
    }
    cairo_close_path(cr);
    FillStroke(cr, pal::kBrass, pal::kOutline, 1.2);
    cairo_restore(cr);
}

// Centres the fist on (x, y) and turns it about that point; angles are in radians, and a negative
// one turns it anticlockwise on the page.
void Hand(cairo_t* cr, double x, double y, double angle) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    RoundedRect(cr, -9, -6, 18, 12, 5);
    FillStroke(cr, pal::kSkin, pal::kOutline, 1.5);
    SetColor(cr, Darker(pal::kSkin, 0.3));
    cairo_set_line_width(cr, 1);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, -3 + i * 4, -6);
        cairo_line_to(cr, -3 + i * 4, -1);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The salute: the upper arm raised out to the side from the right shoulder, bent at the
// elbow, the forearm up and in, and the flat hand's fingertips at the cap's brim over the eye.
// The sleeve is drawn first, so it comes out from behind the shoulder.
constexpr double kSaluteElbow[2] = {122, 96};
// The sleeve and the hand are drawn at different times but both read these points, so a change
// here keeps the cuff on the end of the forearm.
constexpr double kSaluteWrist[2] = {104, 62};

void SaluteSleeve(cairo_t* cr) {
    const double shoulder[2] = {106, 130};
    const double elbow[2] = {kSaluteElbow[0], kSaluteElbow[1]};
    const double wrist[2] = {kSaluteWrist[0], kSaluteWrist[1]};
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The path is built twice because cairo_stroke clears it. The 13 wide sleeve over the 17 wide
    // dark stroke leaves an outline of 2 on each side.
    auto sleevePath = [&] {
        cairo_move_to(cr, shoulder[0], shoulder[1]);
        cairo_line_to(cr, elbow[0], elbow[1]);
        cairo_line_to(cr, wrist[0], wrist[1]);
    };
    sleevePath();
    SetColor(cr, pal::kOutline);
    cairo_set_line_width(cr, 17);
    cairo_stroke(cr);
    sleevePath();
    SetColor(cr, kJacket);
    cairo_set_line_width(cr, 13);
    cairo_stroke(cr);
    // Light along the outer edge of the sleeve, a fold at the inside of the elbow.
    cairo_move_to(cr, shoulder[0] + 3, shoulder[1] - 6);
    cairo_line_to(cr, elbow[0] - 1, elbow[1] - 3);
    cairo_line_to(cr, wrist[0] + 3, wrist[1] - 1);
    SetColor(cr, Lighter(kJacket, 0.22));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, elbow[0] - 9, elbow[1] + 2);
    cairo_line_to(cr, elbow[0] - 5, elbow[1] - 1);
    SetColor(cr, Darker(kJacket, 0.35));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The salute's hand, drawn over the cap: the cuff, and the flat hand turned toward the brim.
void SaluteHand(cairo_t* cr) {
    const double elbow[2] = {kSaluteElbow[0], kSaluteElbow[1]};
    const double wrist[2] = {kSaluteWrist[0], kSaluteWrist[1]};
    // The cuff at the wrist, across the forearm.
    const double angle = std::atan2(wrist[1] - elbow[1], wrist[0] - elbow[0]);
    cairo_save(cr);
    cairo_translate(cr, wrist[0], wrist[1]);
    cairo_rotate(cr, angle);
    cairo_rectangle(cr, -3, -7.5, 5, 15);
    FillStroke(cr, Darker(kJacket, 0.2), pal::kOutline, 1.5);
    cairo_restore(cr);
    // The hand, flat with the fingers together, turned toward the brim.
    cairo_save(cr);
    cairo_translate(cr, wrist[0], wrist[1]);
    // Aims the hand's x axis from the wrist (104, 62) at the point (88, 47), about 21.9 away. The
    // hand spans 1 to 22 along that axis, so the fingertips land on the point.
    cairo_rotate(cr, std::atan2(47.0 - wrist[1], 88.0 - wrist[0]));
    RoundedRect(cr, 1, -5, 21, 10, 4.5);
    FillStroke(cr, pal::kSkin, pal::kOutline, 1.5);
    SetColor(cr, Darker(pal::kSkin, 0.3));
    cairo_set_line_width(cr, 1);
    for (int i = 0; i < 2; ++i) {
        // Lines at -1.7 and 1.7 split the hand's width of 10 into three nearly equal fingers.
        cairo_move_to(cr, 10, -1.7 + i * 3.4);
        cairo_line_to(cr, 20, -1.7 + i * 3.4);
    }
    cairo_stroke(cr);
    // The thumb, tucked along the palm.
    cairo_move_to(cr, 3, 4);
    cairo_curve_to(cr, 7, 7, 11, 6, 13, 4);
    SetColor(cr, pal::kOutline);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace

void DrawCommander(cairo_t* cr, Mood mood) {
    // Must precede Shoulders, which covers the sleeve's lower end, while SaluteHand has to wait
    // for the cap it touches.
    if (mood == Mood::Proud) SaluteSleeve(cr);
    Shoulders(cr);
    DrawFace(cr, mood);
    Cap(cr);
    if (mood == Mood::Proud) {
        SaluteHand(cr);
    } else if (mood == Mood::Briefing) {
        // A pointer stick held up at the side.
        cairo_move_to(cr, 114, 150);
        cairo_line_to(cr, 124, 96);
        SetColor(cr, pal::kOutline);
        cairo_set_line_width(cr, 4);
        // Keeping the path lets the thinner wood stroke follow the same line, leaving a dark edge
        // of 1 on each side.
        cairo_stroke_preserve(cr);
        SetColor(cr, pal::kWood);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // Drawn after the stick so that the fist covers it and seems to grip it; -1.3 radians is
        // about 74 degrees, close to the stick's own slope.
        Hand(cr, 114, 146, -1.3);
    }
}

}  // namespace assetgen
