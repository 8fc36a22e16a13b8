// Map effects: the explosion and floor-break sheet (96 x 96 cells), the item-taken animations
// (32 x 64 cells) and the five muzzle-flash pictures. Everything here is drawn over the map,
// so it is transparent around its object, except the item cells' lower half (the item's own
// cell, which nothing else draws while the animation runs).
#include <cmath>
#include <cstdio>

#include "tools/assetgen/draw.h"
#include "tools/assetgen/generate.h"
#include "tools/assetgen/item_icons.h"
#include "tools/assetgen/map_cells.h"

namespace assetgen {

namespace {

// A fireball: hot white-yellow core, orange body, red rim with a firm edge; heat 1 is fresh
// fire, 0 is grey smoke.
void Fireball(cairo_t* cr, double cx, double cy, double r, double heat, double alpha = 1.0) {
    if (r <= 0.5) return;
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.2, cy - r * 0.25, 0, cx, cy, r);
    Color core = Mix(Hex(0x7a726a), Hex(0xfffce8), heat);
    Color yellow = Mix(Hex(0x686058), Hex(0xffd84a), heat);
    Color body = Mix(Hex(0x564e48), Hex(0xff8a1e), heat);
    Color rim = Mix(Hex(0x3a3634), Hex(0xc8300e), heat);
    cairo_pattern_add_color_stop_rgba(p, 0, core.r, core.g, core.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.3, yellow.r, yellow.g, yellow.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.62, body.r, body.g, body.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.88, rim.r, rim.g, rim.b, alpha * 0.9);
    cairo_pattern_add_color_stop_rgba(p, 1, rim.r, rim.g, rim.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Flame tongues shooting out of a fresh blast.
void Rays(cairo_t* cr, Rng& rng, double cx, double cy, double inner, double outer, int count,
          double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    for (int i = 0; i < count; ++i) {
        double a = (i + rng.Uniform(-0.3, 0.3)) * 2 * M_PI / count;
        double len = outer * rng.Uniform(0.75, 1.0), w = rng.Uniform(0.12, 0.2);
        cairo_move_to(cr, inner * std::cos(a - w * 2), inner * std::sin(a - w * 2));
        cairo_line_to(cr, len * std::cos(a), len * std::sin(a));
        cairo_line_to(cr, inner * std::cos(a + w * 2), inner * std::sin(a + w * 2));
        cairo_close_path(cr);
    }
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, inner, 0, 0, outer);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.85, 0.3, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.9, 0.25, 0.05, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// A billowing cloud made of several fireballs around a centre.
void Cloud(cairo_t* cr, Rng& rng, double cx, double cy, double r, double heat, double alpha) {
    for (int i = 0; i < 7; ++i) {
        double a = rng.Uniform(0, 2 * M_PI), d = rng.Uniform(0.2, 0.55) * r;
        Fireball(cr, cx + d * std::cos(a), cy + d * std::sin(a), r * rng.Uniform(0.45, 0.65),
                 heat * 0.8, alpha * 0.9);
    }
    Fireball(cr, cx, cy, r * 0.75, heat, alpha);
}

void Debris(cairo_t* cr, Rng& rng, double cx, double cy, double dist, int count, double alpha) {
    for (int i = 0; i < count; ++i) {
        double a = rng.Uniform(0, 2 * M_PI), d = dist * rng.Uniform(0.6, 1.0);
        double x = cx + d * std::cos(a), y = cy + d * std::sin(a), s = rng.Uniform(1, 2.2);
        SetColor(cr, Hex(0x2a2420, alpha));
        cairo_rectangle(cr, x - s / 2, y - s / 2, s, s);
        cairo_fill(cr);
    }
}

void Explosion(cairo_t* cr, int cell) {
    Rng rng(1000 + cell);
    switch (cell) {
        case 0:  // the spark before the blast
            Fireball(cr, 48, 48, 7, 1);
            break;
        case 1:
        case 2:
        case 3: {  // the fireball grows at the centre cell
            double r = 10 + (cell - 1) * 7;
            Rays(cr, rng, 48, 48, r * 0.5, r * 1.6, 9, 0.9);
            Cloud(cr, rng, 48, 48, r, 1.0, 1.0);
            Debris(cr, rng, 48, 48, r + 6, 6 + cell * 3, 0.9);
            break;
        }
        case 4:
        case 5:
        case 6:
        case 7: {  // the cross: arms into the four neighbours, then fading to smoke
            double k = cell - 4;
            double heat = 1.0 - k * 0.3, alpha = 1.0 - k * 0.18;
            double reach = 36 + k * 2;
            for (int arm = 0; arm < 4; ++arm) {
                double dx = arm == 0 ? 1 : arm == 1 ? -1 : 0, dy = arm == 2 ? 1 : arm == 3 ? -1 : 0;
                for (int s = 1; s <= 3; ++s) {
                    double d = reach * s / 3.0;
                    Fireball(cr, 48 + dx * d, 48 + dy * d, 15 - s * 1.5 + k,
                             heat * (1.1 - s * 0.15), alpha);
                }
            }
            if (k == 0) Rays(cr, rng, 48, 48, 14, 30, 12, 0.8);
            Cloud(cr, rng, 48, 48, 22 + k * 2, heat, alpha);
            break;
        }
        case 8:
        case 9: {  // the 3 x 3 blast fills all nine cells, then smoke
            double heat = cell == 8 ? 1.0 : 0.35, alpha = cell == 8 ? 1.0 : 0.75;
            for (int i = 0; i < 9; ++i) {
                // Pulled in a little at the corners, so the blast is round, not a box.
                double x = 21 + (i % 3) * 27 + rng.Uniform(-3, 3);
                double y = 21 + (i / 3) * 27 + rng.Uniform(-3, 3);
                Fireball(cr, x, y, 19, heat * 0.85, alpha);
            }
            if (cell == 8) Rays(cr, rng, 48, 48, 20, 46, 14, 0.8);
            Cloud(cr, rng, 48, 48, 40, heat, alpha);
            if (cell == 8) Debris(cr, rng, 48, 48, 44, 20, 0.9);
            break;
        }
        default:
            break;
    }
}

// One broken piece of plank, at an offset and turn from its place in the cell.
void PlankPiece(cairo_t* cr, double x, double y, double w, double h, double dx, double dy,
                double turn) {
    cairo_save(cr);
    cairo_translate(cr, x + w / 2 + dx, y + h / 2 + dy);
    cairo_rotate(cr, turn);
    cairo_rectangle(cr, -w / 2, -h / 2, w, h);
    Color wood = Mix(pal::kPlank, Hex(0x9a8f7c), 0.35);
    FillVertical(cr, -h / 2, h / 2, Lighter(wood, 0.2), Darker(wood, 0.25), true);
    SetColor(cr, pal::kOutline);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The floor giving way: the breaking cell is (16..47, 16..47), the cell below it (16..47, 48..79).
void FloorBreak(cairo_t* cr, int frame) {
    Rng rng(1100);
    if (frame <= 1) {
        // Cracks spreading over the still intact planks.
        cairo_set_line_width(cr, frame == 0 ? 1.0 : 1.5);
        SetColor(cr, Hex(0x1a120a));
        for (int c = 0; c < 3 + frame * 2; ++c) {
            double x = 20 + rng.Uniform(0, 24), y = 16;
            cairo_move_to(cr, x, y);
            for (int k = 0; k < 5; ++k) {
                x += rng.Uniform(-4, 4);
                y += rng.Uniform(3, 6.5);
                if (y > 47) y = 47;
                cairo_line_to(cr, x, y);
            }
            cairo_stroke(cr);
        }
        if (frame == 1) Debris(cr, rng, 32, 48, 6, 6, 0.8);
        return;
    }
    // Frames 2..5: the planks split into pieces that sag and fall into the cell below.
    double t = frame - 2;
    for (int row = 0; row < 3; ++row) {
        for (int piece = 0; piece < 2; ++piece) {
            double x = 16 + piece * 16, y = 16 + row * 32.0 / 3;
            double dir = piece == 0 ? -1 : 1;
            double fall = t * t * 4 + t * (3 + row * 2);
            double drift = dir * t * rng.Uniform(1, 2.5);
            double turn = dir * t * rng.Uniform(0.15, 0.4);
            if (frame == 2) {
                fall = 1 + row;
                drift = dir * 1;
                turn = dir * 0.08;
            }
            if (y + fall > 90) continue;
            PlankPiece(cr, x, y, 16, 32.0 / 3, drift, fall, turn);
        }
    }
    for (int i = 0; i < 4 + frame * 2; ++i) {
        double x = rng.Uniform(18, 46), y = rng.Uniform(40, 50) + t * 6;
        SetColor(cr, Hex(0xb9a58a, 0.25 - 0.03 * t));
        cairo_arc(cr, x, y, rng.Uniform(2, 4) + t, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    Debris(cr, rng, 32, 50 + t * 8, 10 + t * 2, 8, 0.8);
}

Picture MakeExplosions() {
    Canvas c(384, 384);
    cairo_t* cr = c.Cr();
    for (int n = 0; n < 10; ++n) InCell(cr, n, 4, 96, 96, [&] { Explosion(cr, n); });
    for (int f = 0; f < 6; ++f) InCell(cr, 10 + f, 4, 96, 96, [&] { FloorBreak(cr, f); });
    return c.ToPicture();
}

// The opaque lower half of an item-taken cell: the item's own cell, now a plain stand.
void StandBelow(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 0, 32);
    DrawStand(cr);
    cairo_restore(cr);
}

// The tool rising out of its stand into the cell above and fading. k is 0 (in place) to 8.
void Rising(cairo_t* cr, Tool tool, int k) {
    StandBelow(cr);
    double y = 51.5 - k * 4.6;
    double alpha = k <= 5 ? 1.0 : 1.0 - (k - 5) * 0.27;
    double size = 0.85;
    DrawTool(cr, tool, 16, y, size, alpha);
    if (k >= 3) DrawSparkle(cr, 16 + (k % 2 ? 8 : -8), y - 4, 3, 0.8);
}

// The shared end: a sparkle where the tool vanished, fading.
void Vanish(cairo_t* cr, int k) {
    StandBelow(cr);
    static const double kR[5] = {9, 7, 5, 3, 3};
    static const double kA[5] = {1.0, 0.8, 0.55, 0.3, 0.3};
    DrawSparkle(cr, 16, 14, kR[k], kA[k]);
    DrawSparkle(cr, 9, 20 - k, kR[k] * 0.4, kA[k]);
    DrawSparkle(cr, 23, 18 - k, kR[k] * 0.35, kA[k]);
}

Picture MakePickups1() {
    Canvas c(256, 320);
    cairo_t* cr = c.Cr();
    auto cell = [&](int n, auto draw) { InCell(cr, n, 8, 32, 64, draw); };
    for (int k = 0; k <= 8; ++k) cell(k, [&] { Rising(cr, Tool::Bullets, k); });
    for (int k = 0; k < 5; ++k) cell(9 + k, [&] { Vanish(cr, k); });
    for (int k = 1; k <= 8; ++k) cell(13 + k, [&] { Rising(cr, Tool::Rocket, k); });
    for (int k = 0; k <= 6; ++k) cell(22 + k, [&] { Rising(cr, Tool::Block, k); });
    cell(39, [&] { Rising(cr, Tool::Block, 7); });
    cell(30, [&] { Rising(cr, Tool::Block, 8); });
    cell(32, [&] { Rising(cr, Tool::Pickaxe, 0); });
    for (int n : {29, 31, 33, 34, 35, 36, 37, 38}) cell(n, [&] { StandBelow(cr); });
    return c.ToPicture();
}

Picture MakePickups2() {
    Canvas c(256, 64);
    cairo_t* cr = c.Cr();
    for (int k = 1; k <= 8; ++k) {
        InCell(cr, k - 1, 8, 32, 64, [&] { Rising(cr, Tool::Pickaxe, k); });
    }
    return c.ToPicture();
}

// A muzzle flash, bright burst to faint smoke; made exactly left-right symmetric because the
// game never mirrors it.
Picture MuzzleFlash(int n) {
    Canvas c(38, 38);
    cairo_t* cr = c.Cr();
    static const double kR[5] = {15, 11, 8, 6, 4.5};
    static const double kHeat[5] = {1.0, 0.9, 0.55, 0.2, 0.0};
    static const double kA[5] = {1.0, 0.95, 0.8, 0.55, 0.35};
    double r = kR[n], heat = kHeat[n];
    if (n <= 2) {
        cairo_save(cr);
        cairo_translate(cr, 19, 19);
        for (int i = 0; i < 8; ++i) {
            double a = i * M_PI / 4 + M_PI / 8, len = (i % 2 ? 1.0 : 0.65) * (r + 3);
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, len * std::cos(a - 0.18), len * std::sin(a - 0.18));
            cairo_line_to(cr, (len + 3) * std::cos(a), (len + 3) * std::sin(a));
            cairo_line_to(cr, len * std::cos(a + 0.18), len * std::sin(a + 0.18));
            cairo_close_path(cr);
        }
        SetColor(cr, Hex(0xffd35a, 0.85 * kA[n]));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    Fireball(cr, 19, 19, r, heat, kA[n]);
    if (n >= 2) {
        for (int i = 0; i < 4; ++i) {
            double a = i * M_PI / 2 + M_PI / 4;
            Fireball(cr, 19 + (r * 0.7) * std::cos(a), 19 + (r * 0.7) * std::sin(a), r * 0.6, 0.0,
                     kA[n] * 0.6);
        }
    }
    Picture pic = c.ToPicture();
    for (int y = 0; y < 38; ++y) {
        for (int x = 0; x < 19; ++x) {
            for (int k = 0; k < 4; ++k) pic.At(37 - x, y)[k] = pic.At(x, y)[k];
        }
    }
    return pic;
}

}  // namespace

bool WriteEffects(AssetWriter& out) {
    bool ok = out.Png("images/explode1.png", MakeExplosions(), 96, 96);
    ok = out.Png("images/pickups1.png", MakePickups1(), 32, 64) && ok;
    ok = out.Png("images/pickups2.png", MakePickups2(), 32, 64) && ok;
    for (int n = 0; n < 5; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "images/rifle_shot%d.png", n + 1);
        ok = out.Png(name, MuzzleFlash(n)) && ok;
    }
    return ok;
}

}  // namespace assetgen
