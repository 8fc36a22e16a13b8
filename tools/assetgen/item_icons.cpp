// The tool pictures, drawn with outlines and top-left light so they read on the dark map, on
// the dark frame and on the light mission panel alike.
#include "tools/assetgen/item_icons.h"

#include <cmath>

#include "tools/assetgen/draw.h"

namespace assetgen {

namespace {

// The point (x, y) is not the centre: x is the left edge of the 5-unit-wide case and y lies just
// below the bullet's tip. The case runs from y + 5 to y + 17 and the bullet rises to y - 1.5, so y
// = -10 covers -11.5 to 7 before outlines.
void Cartridge(cairo_t* cr, double x, double y) {
    // Case: brass, with a rim at the bottom; bullet: copper ogive on top.
    RoundedRect(cr, x, y + 5, 5, 12, 1);
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + 5, 0);
    Color lo = Darker(pal::kBrass, 0.35), hi = Lighter(pal::kBrass, 0.45);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.4, pal::kBrass.r, pal::kBrass.g, pal::kBrass.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, pal::kOutline);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The bullet starts half a unit below the case's top edge and is drawn later, so it covers the
    // joint.
    cairo_move_to(cr, x, y + 5.5);
    cairo_curve_to(cr, x, y + 1, x + 1.5, y - 1.5, x + 2.5, y - 1.5);
    cairo_curve_to(cr, x + 3.5, y - 1.5, x + 5, y + 1, x + 5, y + 5.5);
    cairo_close_path(cr);
    Color copper = Hex(0xc8703a);
    p = cairo_pattern_create_linear(x, 0, x + 5, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.95, 0.7, 0.5);
    cairo_pattern_add_color_stop_rgb(p, 1, copper.r * 0.7, copper.g * 0.7, copper.b * 0.7);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, pal::kOutline);
    cairo_stroke(cr);
    SetColor(cr, Darker(pal::kBrass, 0.5));
    cairo_rectangle(cr, x + 0.5, y + 14, 4, 1);
    cairo_fill(cr);
}

void Bullets(cairo_t* cr) {
    // Left edges 7 apart leave gaps of 2 between the 5-wide cases, and the row spans -9.5 to 9.5,
    // evenly about the origin.
    Cartridge(cr, -9.5, -8);
    Cartridge(cr, -2.5, -10);
    Cartridge(cr, 4.5, -8);
}

void Pickaxe(cairo_t* cr) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Handle from bottom left to the head at top right.
    cairo_move_to(cr, -8, 9);
    cairo_line_to(cr, 5, -5);
    // One path is stroked at falling widths: 5 in the outline colour, then 3 in wood, which leaves
    // a dark border 1 unit wide on each side.
    SetColor(cr, pal::kOutline);
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    SetColor(cr, pal::kWood);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    SetColor(cr, Lighter(pal::kWood, 0.4));
    cairo_set_line_width(cr, 1);
    cairo_save(cr);
    cairo_translate(cr, -0.8, -0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    // Curved steel head across the top of the handle.
    cairo_move_to(cr, -7.5, -6);
    cairo_curve_to(cr, -2, -11.5, 7, -10, 11.5, 0);
    cairo_curve_to(cr, 7, -3.5, 4, -5, 2.5, -2);
    cairo_line_to(cr, 0, -4.5);
    cairo_curve_to(cr, 1, -6.5, -3, -7.5, -7.5, -6);
    cairo_close_path(cr);
    FillLit(cr, -8, -11, 18, 11, pal::kSpike, 0.3, true);
    SetColor(cr, pal::kOutline);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void Rocket(cairo_t* cr) {
    cairo_save(cr);
    // Cairo's y axis points down, so a negative angle turns the rocket's +x heading to the upper
    // right: the nose tip at (13, 0) lands near (9.2, -9.2).
    cairo_rotate(cr, -M_PI / 4);
    DrawFlyingRocket(cr, 0, 0, 1.0, false);
    cairo_restore(cr);
}

void Block(cairo_t* cr) {
    // A sandy brick cube seen slightly from above, with a plus: "build one here".
    Color brick = Hex(0xd9a55a);
    cairo_move_to(cr, -10, -5);
    cairo_line_to(cr, -5, -10);
    cairo_line_to(cr, 10, -10);
    cairo_line_to(cr, 10, 5);
    cairo_line_to(cr, 5, 10);
    cairo_line_to(cr, -10, 10);
    cairo_close_path(cr);
    // The silhouette is stroked before the faces are filled. The fills then hide the inner half of
    // this 2-unit line and leave 1 unit of outline outside the cube.
    SetColor(cr, pal::kOutline);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_rectangle(cr, -10, -5, 15, 15);
    FillLit(cr, -10, -5, 15, 15, brick, 0.15);
    cairo_move_to(cr, -10, -5);
    cairo_line_to(cr, -5, -10);
    cairo_line_to(cr, 10, -10);
    cairo_line_to(cr, 5, -5);
    cairo_close_path(cr);
    SetColor(cr, Lighter(brick, 0.35));
    cairo_fill(cr);
    cairo_move_to(cr, 5, -5);
    cairo_line_to(cr, 10, -10);
    cairo_line_to(cr, 10, 5);
    cairo_line_to(cr, 5, 10);
    cairo_close_path(cr);
    SetColor(cr, Darker(brick, 0.3));
    cairo_fill(cr);
    // Brick joints on the front face.
    SetColor(cr, Darker(brick, 0.45));
    // The level joint at 2.5 halves the face, which runs from -5 to 10. The upper course has one
    // upright joint and the lower has two, placed so that none line up.
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, -10, 2.5);
    cairo_line_to(cr, 5, 2.5);
    cairo_move_to(cr, -2.5, -5);
    cairo_line_to(cr, -2.5, 2.5);
    cairo_move_to(cr, -6, 2.5);
    cairo_line_to(cr, -6, 10);
    cairo_move_to(cr, 1.5, 2.5);
    cairo_line_to(cr, 1.5, 10);
    cairo_stroke(cr);
    // The silhouette is traced again because the fills covered the inner part of the first line.
    // The three inner edges that meet at (5, -5) join the same stroke.
    cairo_move_to(cr, -10, -5);
    cairo_line_to(cr, -5, -10);
    cairo_line_to(cr, 10, -10);
    cairo_line_to(cr, 10, 5);
    cairo_line_to(cr, 5, 10);
    cairo_line_to(cr, -10, 10);
    cairo_close_path(cr);
    cairo_move_to(cr, -10, -5);
    cairo_line_to(cr, 5, -5);
    cairo_line_to(cr, 10, -10);
    cairo_move_to(cr, 5, -5);
    cairo_line_to(cr, 5, 10);
    SetColor(cr, pal::kOutline);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

}  // namespace

void DrawTool(cairo_t* cr, Tool tool, double cx, double cy, double size, double alpha) {
    cairo_save(cr);
    // Translating before scaling keeps cx and cy in the caller's units while size acts on the
    // shape alone: at size 2 the point (10, -10) lands at (cx + 20, cy - 20).
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, size, size);
    // A tool is built from overlapping layers, and fading each one would let the outlines show
    // through the fills. The group collects them at full strength and is painted once with alpha.
    // This test must match the one after the switch, because each push needs its pop.
    if (alpha < 1.0) cairo_push_group(cr);
    switch (tool) {
        case Tool::Pickaxe:
            Pickaxe(cr);
            break;
        case Tool::Bullets:
            Bullets(cr);
            break;
        case Tool::Rocket:
            Rocket(cr);
            break;
        case Tool::Block:
            Block(cr);
            break;
    }
    if (alpha < 1.0) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

// Layers go from back to front: flame, fins, body, then the red nose and band. Without the flame
// the shape runs from the fins at x = -12 to the nose at 13; the flame extends it back to -17
// without moving the body.
void DrawFlyingRocket(cairo_t* cr, double cx, double cy, double size, bool flame) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, size, size);
    cairo_set_line_width(cr, 1);
    if (flame) {
        cairo_move_to(cr, -9, -2.5);
        cairo_curve_to(cr, -13, -3, -15, -1, -17, 0);
        cairo_curve_to(cr, -15, 1, -13, 3, -9, 2.5);
        cairo_close_path(cr);
        // The flame is clear at its tail end, 0.9 opaque halfway at x = -13 and solid at -9, where
        // the body, starting at -10, covers its root.
        cairo_pattern_t* p = cairo_pattern_create_linear(-17, 0, -9, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.5, 0.1, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.6, 0.1, 0.9);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.95, 0.6, 1);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // Fins.
    cairo_move_to(cr, -9, -3);
    cairo_line_to(cr, -12, -7);
    cairo_line_to(cr, -5, -3);
    cairo_close_path(cr);
    cairo_move_to(cr, -9, 3);
    cairo_line_to(cr, -12, 7);
    cairo_line_to(cr, -5, 3);
    cairo_close_path(cr);
    FillStroke(cr, pal::kBad, pal::kOutline, 1);
    // Body.
    cairo_move_to(cr, -10, -3);
    cairo_line_to(cr, 5, -3);
    cairo_curve_to(cr, 9, -3, 11, -1, 13, 0);
    cairo_curve_to(cr, 11, 1, 9, 3, 5, 3);
    cairo_line_to(cr, -10, 3);
    cairo_close_path(cr);
    FillVertical(cr, -3, 3, Hex(0xf2f2ee), Hex(0x8d949c), true);
    SetColor(cr, pal::kOutline);
    cairo_stroke(cr);
    // Red nose and band.
    cairo_move_to(cr, 6, -2.9);
    cairo_curve_to(cr, 9, -2.8, 11, -1, 13, 0);
    cairo_curve_to(cr, 11, 1, 9, 2.8, 6, 2.9);
    cairo_close_path(cr);
    FillStroke(cr, pal::kBad, pal::kOutline, 1);
    cairo_rectangle(cr, -4, -3, 2, 6);
    SetColor(cr, pal::kBad);
    cairo_fill(cr);
    cairo_restore(cr);
}

void DrawSparkle(cairo_t* cr, double cx, double cy, double radius, double alpha) {
    // With a zero or negative alpha or radius there is nothing to show, and the context stays
    // untouched.
    if (alpha <= 0 || radius <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 0, 0, 0, radius);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 0.85, 0.8 * alpha);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 0.6, 0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, 0, 0, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    // The star alternates between tips at the full radius and corners at 0.18 of it on the
    // diagonals: radius 10 gives a tip at (0, -10) and a corner at (1.8, -1.8).
    double w = radius * 0.18;
    cairo_move_to(cr, 0, -radius);
    cairo_line_to(cr, w, -w);
    cairo_line_to(cr, radius, 0);
    cairo_line_to(cr, w, w);
    cairo_line_to(cr, 0, radius);
    cairo_line_to(cr, -w, w);
    cairo_line_to(cr, -radius, 0);
    cairo_line_to(cr, -w, -w);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 0.95, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace assetgen
