// The command icons: light shapes with a dark outline, so they read over any cell at the
// game's 0.7 alpha. Left and right versions are exact mirror images.
#include "tools/assetgen/map_icons.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/draw.h"

namespace assetgen {

namespace {

const Color kInk = pal::kIconFill;

// Expects a finished path and uses it up. The 2.5-wide stroke is centred on the edge and the fill
// then hides its inner half, so a rim of 1.25 stays outside the shape. The round join remains set
// on the context afterwards.
void OutlinedFill(cairo_t* cr, Color fill) {
    SetColor(cr, pal::kOutline);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    SetColor(cr, fill);
    cairo_fill(cr);
}

// A thick stroke with a dark rim: the rim first, then the light line over it.
void RimmedStroke(cairo_t* cr, double width, Color c) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, pal::kOutline);
    // The extra 2.5 leaves 1.25 of dark on either side: a line of width 3 lies on a dark one of
    // 5.5. The path is preserved for the second stroke, which then clears it.
    cairo_set_line_width(cr, width + 2.5);
    cairo_stroke_preserve(cr);
    SetColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void Mirror(cairo_t* cr) {
    // Together the two steps map x to 32 - x, so 5 becomes 27. The order matters: scaling first
    // would send the picture off to the left of the cell. The flip lasts until the caller restores
    // the context.
    cairo_translate(cr, 32, 0);
    cairo_scale(cr, -1, 1);
}

void ArrowRight(cairo_t* cr) {
    cairo_move_to(cr, 5, 13);
    cairo_line_to(cr, 16, 13);
    cairo_line_to(cr, 16, 7);
    cairo_line_to(cr, 27, 16);
    cairo_line_to(cr, 16, 25);
    cairo_line_to(cr, 16, 19);
    cairo_line_to(cr, 5, 19);
    cairo_close_path(cr);
    OutlinedFill(cr, kInk);
}

void JumpRight(cairo_t* cr) {
    cairo_move_to(cr, 5, 27);
    cairo_curve_to(cr, 7, 8, 19, 5, 23, 18);
    RimmedStroke(cr, 3, kInk);
    // The head goes on after the curve, so it covers the round cap where the curve ends at (23,
    // 18).
    cairo_move_to(cr, 17.5, 16);
    cairo_line_to(cr, 24.5, 25);
    cairo_line_to(cr, 28.5, 14);
    cairo_close_path(cr);
    OutlinedFill(cr, kInk);
}

void ClimbRight(cairo_t* cr) {
    // Up a step and on to the right.
    cairo_move_to(cr, 7, 28);
    cairo_line_to(cr, 7, 14);
    cairo_line_to(cr, 19, 14);
    RimmedStroke(cr, 3.5, kInk);
    cairo_move_to(cr, 18, 7.5);
    cairo_line_to(cr, 27, 14);
    cairo_line_to(cr, 18, 20.5);
    cairo_close_path(cr);
    OutlinedFill(cr, kInk);
    // A half-transparent bar without a rim marks the ledge, which keeps it behind the arrow in
    // weight.
    SetColor(cr, WithAlpha(kInk, 0.5));
    cairo_rectangle(cr, 11, 22, 16, 1.5);
    cairo_fill(cr);
}

void Crosshair(cairo_t* cr, Color ring, Color dot) {
    cairo_arc(cr, 16, 16, 9, 0, 2 * M_PI);
    RimmedStroke(cr, 2, ring);
    // The four ticks run from radius 5 to 14 and so cross the ring at 9. They are stroked after
    // it, which lets their dark rims cut through the ring.
    for (int i = 0; i < 4; ++i) {
        double a = i * M_PI / 2;
        cairo_move_to(cr, 16 + 5 * std::cos(a), 16 + 5 * std::sin(a));
        cairo_line_to(cr, 16 + 14 * std::cos(a), 16 + 14 * std::sin(a));
        RimmedStroke(cr, 2, ring);
    }
    cairo_arc(cr, 16, 16, 2, 0, 2 * M_PI);
    OutlinedFill(cr, dot);
}

void DigTarget(cairo_t* cr) {
    // Cracks spreading from a hit point, with the pick's point on it.
    cairo_move_to(cr, 16, 16);
    cairo_line_to(cr, 9, 12);
    cairo_line_to(cr, 5, 13);
    cairo_move_to(cr, 16, 16);
    cairo_line_to(cr, 12, 23);
    cairo_line_to(cr, 13, 28);
    cairo_move_to(cr, 16, 16);
    cairo_line_to(cr, 23, 19);
    cairo_line_to(cr, 27, 26);
    // The three cracks form one path, so all the dark rims are laid before any light line. Stroked
    // one by one, a later rim would cut across the earlier cracks where they meet.
    RimmedStroke(cr, 1.8, kInk);
    cairo_move_to(cr, 16, 16);
    cairo_line_to(cr, 21, 4);
    cairo_line_to(cr, 25, 6);
    cairo_close_path(cr);
    OutlinedFill(cr, Hex(0xc3ccd6));
    cairo_move_to(cr, 23, 5);
    cairo_line_to(cr, 28, 9);
    RimmedStroke(cr, 2.5, pal::kWood);
}

void BuildTarget(cairo_t* cr) {
    cairo_rectangle(cr, 4, 4, 24, 24);
    SetColor(cr, pal::kOutline);
    cairo_set_line_width(cr, 4);
    double dash[2] = {4, 2};
    // A side of 24 holds exactly four repeats of 4 + 2, so the pattern closes without a stub and
    // starts afresh at the corners. Rim and line use the same dashes and stay in step.
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke_preserve(cr);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    // The plus sign must be solid, so the dashes end here.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_move_to(cr, 16, 10);
    cairo_line_to(cr, 16, 22);
    cairo_move_to(cr, 10, 16);
    cairo_line_to(cr, 22, 16);
    RimmedStroke(cr, 3, Hex(0xf2c230));
}

void Pointer(cairo_t* cr) {
    // The tip at the top-right corner, pointing up and to the right (shown mirrored).
    cairo_move_to(cr, 31, 0.8);
    cairo_line_to(cr, 31, 19);
    cairo_line_to(cr, 26, 14.5);
    cairo_line_to(cr, 22.5, 22);
    cairo_line_to(cr, 19.5, 20.5);
    cairo_line_to(cr, 23, 13);
    cairo_line_to(cr, 16.5, 13);
    cairo_close_path(cr);
    SetColor(cr, pal::kOutline);
    cairo_set_line_width(cr, 1.5);
    // A mitred join keeps the tip sharp, where the rounded one used by the other icons would blunt
    // it. This is also why the shape is stroked here and not through OutlinedFill.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke_preserve(cr);
    FillVertical(cr, 0, 22, Hex(0xffffff), Hex(0xd8dde6));
}

void Restart(cairo_t* cr) {
    // The arc covers 1.8 pi, or 324 degrees, and leaves a gap of 36 near the top. The head is
    // computed from the start angle, around (20.1, 8), so changing that angle here means changing
    // a below as well.
    cairo_arc(cr, 16, 16, 9, -M_PI * 0.35, M_PI * 1.45);
    RimmedStroke(cr, 3.5, kInk);
    double a = -M_PI * 0.35;
    double x = 16 + 9 * std::cos(a), y = 16 + 9 * std::sin(a);
    cairo_move_to(cr, x + 6, y + 1);
    cairo_line_to(cr, x - 2, y + 5);
    cairo_line_to(cr, x - 1, y - 5);
    cairo_close_path(cr);
    OutlinedFill(cr, kInk);
}

void Menu(cairo_t* cr) {
    for (int i = 0; i < 3; ++i) {
        // The bars start at 8.5, 14.5 and 20.5 and are 3.5 high. The 2.5 left between them is just
        // taken up by two rims of 1.25.
        RoundedRect(cr, 7, 8.5 + i * 6, 18, 3.5, 1.5);
        OutlinedFill(cr, kInk);
    }
}

void Marker(cairo_t* cr) {
    // Four corner brackets round the selected soldier.
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 16, 16);
        // One bracket, the top left, is turned by quarter circles around the cell's centre. The
        // save and restore inside the loop keep the turns from adding up.
        cairo_rotate(cr, i * M_PI / 2);
        cairo_move_to(cr, -13, -6);
        cairo_line_to(cr, -13, -13);
        cairo_line_to(cr, -6, -13);
        RimmedStroke(cr, 2.2, Hex(0xffe066));
        cairo_restore(cr);
    }
}

void PushRight(cairo_t* cr) {
    // An arrow pressing against the block's face.
    cairo_rectangle(cr, 22, 6, 7, 20);
    // The block goes first, so the arrow and its rim lie over the block's edge.
    OutlinedFill(cr, Hex(0x9aaabb));
    cairo_move_to(cr, 3, 13);
    cairo_line_to(cr, 11, 13);
    cairo_line_to(cr, 11, 8);
    cairo_line_to(cr, 20, 16);
    cairo_line_to(cr, 11, 24);
    cairo_line_to(cr, 11, 19);
    cairo_line_to(cr, 3, 19);
    cairo_close_path(cr);
    OutlinedFill(cr, kInk);
}

void DragPointer(cairo_t* cr) {
    Pointer(cr);
    // A four-way move mark below the arrow.
    cairo_save(cr);
    // The mark is centred on (11, 21) with arms 9 long, so it covers 2 to 20 across and 12 to 30
    // down, and overlaps the pointer's lower part.
    cairo_translate(cr, 11, 21);
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_rotate(cr, i * M_PI / 2);
        cairo_move_to(cr, 0, -9);
        cairo_line_to(cr, 3.5, -5);
        cairo_line_to(cr, 1.2, -5);
        cairo_line_to(cr, 1.2, 0);
        cairo_line_to(cr, -1.2, 0);
        cairo_line_to(cr, -1.2, -5);
        cairo_line_to(cr, -3.5, -5);
        cairo_close_path(cr);
        SetColor(cr, pal::kOutline);
        // The arms are small, so the rim is thinner than OutlinedFill's. The mitred join left over
        // from Pointer still applies.
        cairo_set_line_width(cr, 1.6);
        cairo_stroke_preserve(cr);
        SetColor(cr, kInk);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

void NextSoldier(cairo_t* cr) {
    // A helmeted head with an arrow to the next one.
    cairo_arc(cr, 12, 18, 6, 0, 2 * M_PI);
    OutlinedFill(cr, pal::kSkin);
    cairo_arc(cr, 12, 16.5, 7.5, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    OutlinedFill(cr, pal::kHelmet);
    // The brim covers the flat lower edge of the helmet at y = 16.5. Head, helmet and brim have to
    // be drawn in this order.
    cairo_rectangle(cr, 3.5, 15.5, 17, 2);
    OutlinedFill(cr, Darker(pal::kHelmet, 0.2));
    cairo_move_to(cr, 20, 21);
    cairo_line_to(cr, 24, 21);
    cairo_line_to(cr, 24, 17);
    cairo_line_to(cr, 30, 23.5);
    cairo_line_to(cr, 24, 30);
    cairo_line_to(cr, 24, 26);
    cairo_line_to(cr, 20, 26);
    cairo_close_path(cr);
    OutlinedFill(cr, kInk);
}

}  // namespace

void DrawIcon(cairo_t* cr, Icon icon) {
    // The helpers change the matrix, line caps and joins and do not put them back; this save and
    // the restore at the end undo it all. Thus cases can mirror freely, and one icon cannot affect
    // the next. No background is painted.
    cairo_save(cr);
    switch (icon) {
        case Icon::WalkLeft:
            Mirror(cr);
            ArrowRight(cr);
            break;
        case Icon::WalkRight:
            ArrowRight(cr);
            break;
        case Icon::JumpLeft:
            Mirror(cr);
            JumpRight(cr);
            break;
        case Icon::JumpRight:
            JumpRight(cr);
            break;
        case Icon::ClimbLeft:
            Mirror(cr);
            ClimbRight(cr);
            break;
        case Icon::ClimbRight:
            ClimbRight(cr);
            break;
        case Icon::ShootTarget:
            Crosshair(cr, kInk, pal::kBad);
            break;
        case Icon::DigTarget:
            DigTarget(cr);
            break;
        case Icon::BuildTarget:
            BuildTarget(cr);
            break;
        case Icon::RocketTarget:
            Crosshair(cr, Hex(0xff6a4d), Hex(0xffd34d));
            break;
        case Icon::Pointer:
            Pointer(cr);
            break;
        case Icon::Restart:
            Restart(cr);
            break;
        case Icon::Menu:
            Menu(cr);
            break;
        case Icon::Marker:
            Marker(cr);
            break;
        case Icon::PushLeft:
            Mirror(cr);
            PushRight(cr);
            break;
        case Icon::PushRight:
            PushRight(cr);
            break;
        case Icon::DragPointer:
            DragPointer(cr);
            break;
        case Icon::NextSoldier:
            NextSoldier(cr);
            break;
    }
    cairo_restore(cr);
}

void DrawCrumble(cairo_t* cr, int frame) {
    // The same seed in all frames gives chunk i the same numbers each time. That holds because a
    // chunk makes its seven random draws before any continue can skip it; a draw placed after
    // those tests would scramble the later chunks.
    Rng rng(800);
    Color earth = pal::kEarth, grey = Hex(0x8a8580);
    // Each chunk keeps its identity from frame to frame: it drifts out and falls.
    for (int i = 0; i < 11; ++i) {
        // Nine chunks fill a 3 x 3 grid around 6.5, 16 and 25.5 with a small jitter. The last two
        // start anywhere near the middle.
        double bx = i < 9 ? 6.5 + (i % 3) * 9.5 + rng.Uniform(-1.5, 1.5) : rng.Uniform(8, 24);
        double by = i < 9 ? 6.5 + (i / 3) * 9.5 + rng.Uniform(-1.5, 1.5) : rng.Uniform(8, 24);
        // The second term pushes outwards from the centre: a chunk at 25.5 gains 0.57 per frame to
        // the right, one at 6.5 the same to the left.
        double vx = rng.Uniform(-1.2, 1.2) + (bx - 16) * 0.06;
        double vy = rng.Uniform(-1.5, 1.0);
        double spin = rng.Uniform(-0.5, 0.5);
        double size = rng.Uniform(3.5, 4.8) * (frame >= 3 ? 0.7 : 1.0) * (frame >= 4 ? 0.8 : 1.0);
        Color c = Mix(earth, grey, rng.Uniform(0, 0.6));
        double t = frame;
        // The squared term is the fall: 0.6 at frame 1, 5.4 at frame 3 and 9.6 at frame 4, on top
        // of the steady drift.
        double x = bx + vx * t, y = by + vy * t + 0.6 * t * t;
        if (frame == 0) {
            x = bx + 0.5;
            y = by + 0.5;
        }
        // At frame 0 the chunks share one size, 4.6, so they span 9.2 on a grid of 9.5 and nearly
        // close up into a block.
        double s = frame == 0 ? 4.6 : size;
        // Chunks stay inside the cell sideways; one that reaches the floor has left the picture.
        x = std::clamp(x, s + 1, 31 - s);
        if (y + s > 31.5 || y - s < 0.5) continue;
        // The two extra chunks would lie across the tidy grid, so they first appear at frame 1.
        if (frame == 0 && i >= 9) continue;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, spin * t);
        cairo_move_to(cr, -s, -s * 0.7);
        cairo_line_to(cr, s * 0.6, -s);
        cairo_line_to(cr, s, s * 0.4);
        cairo_line_to(cr, -s * 0.3, s);
        cairo_close_path(cr);
        FillLit(cr, -s, -s, 2 * s, 2 * s, c, 0.25, true);
        SetColor(cr, pal::kOutline);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // Dust, thickening as the block comes apart.
    if (frame >= 1) {
        // Frames 1 to 4 get 5, 7, 9 and 11 puffs. The generator is at the same point here in each
        // frame, so existing puffs keep their place and grow by 0.4 while new ones join.
        int puffs = 3 + frame * 2;
        for (int i = 0; i < puffs; ++i) {
            double x = rng.Uniform(9, 23), y = rng.Uniform(10, 23);
            double r = rng.Uniform(2, 3.5) + frame * 0.4;
            // The alpha peaks at frame 3: 0.20, 0.24, 0.28, then 0.24 again as the dust starts to
            // thin.
            SetColor(cr, Hex(0xb9a58a, 0.12 + 0.04 * (4 - std::abs(frame - 3))));
            cairo_arc(cr, x, y, r, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
}

}  // namespace assetgen
