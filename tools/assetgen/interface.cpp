// The interface pictures: menu background, logo, dialogs, check boxes, radio buttons, hint
// label and arrows, small title, notice, mission panel, portraits, frame tiles, and the start
// dialog's picture and window icons under data/. Sizes follow the screen layout the game uses.
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/assetgen/draw.h"
#include "tools/assetgen/generate.h"
#include "tools/assetgen/map_cells.h"
#include "tools/assetgen/portraits.h"
#include "tools/assetgen/soldier_figure.h"

namespace assetgen {

namespace {

// The warm title lettering: dark outline, orange-to-yellow fill, a light top edge.
// The size shrinks until the word, outline included, fits maxWidth.
void TitleText(cairo_t* cr, const std::string& text, double cx, double baseline, double size,
               double outline, double maxWidth) {
    if (!UseFont(cr, Face::SansCondensedBold, size)) return;
    while (size > 6 && TextWidth(cr, text) + outline * 3 > maxWidth) {
        size -= 0.5;
        UseFont(cr, Face::SansCondensedBold, size);
    }
    double x = cx - TextWidth(cr, text) / 2;
    // Drop shadow.
    cairo_move_to(cr, x + outline * 0.6, baseline + outline * 0.8);
    cairo_text_path(cr, text.c_str());
    SetColor(cr, Hex(0x000000, 0.55));
    cairo_set_line_width(cr, outline * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, text.c_str());
    SetColor(cr, Hex(0x2a1a0c));
    cairo_set_line_width(cr, outline * 2);
    cairo_stroke_preserve(cr);
    double top = baseline - size * 0.75;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, baseline);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.95, 0.55);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 1.0, 0.72, 0.18);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.85, 0.38, 0.08);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // A thin highlight along the tops of the letters.
    cairo_save(cr);
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, text.c_str());
    cairo_clip(cr);
    cairo_rectangle(cr, x - 2, top - size * 0.2, 2000, size * 0.28);
    SetColor(cr, Hex(0xffffff, 0.35));
    cairo_fill(cr);
    cairo_restore(cr);
}

Picture Background() {
    // Dark and quiet: a night-blue gradient, faint masonry in the lower part, soft light from
    // the top left. The right edge meets its own mirror image at the screen's centre.
    Canvas c(224, 352);
    cairo_t* cr = c.Cr();
    cairo_rectangle(cr, 0, 0, 220, 351);
    FillVertical(cr, 0, 351, Hex(0x1d2736), Hex(0x10141b));
    Rng rng(1200);
    for (int row = 0; row < 14; ++row) {
        double y = 351 - (row + 1) * 22;
        double fade = 0.10 * (1.0 - row / 14.0);
        double off = row % 2 ? -22 : 0;
        for (double x = off; x < 220; x += 44) {
            RoundedRect(cr, x + 1, y + 1, 42, 20, 2);
            SetColor(cr, Hex(0x8c929b, fade * rng.Uniform(0.6, 1.0)));
            cairo_fill(cr);
        }
    }
    cairo_pattern_t* light = cairo_pattern_create_radial(20, 10, 10, 20, 10, 300);
    cairo_pattern_add_color_stop_rgba(light, 0, 0.55, 0.65, 0.8, 0.16);
    cairo_pattern_add_color_stop_rgba(light, 1, 0.55, 0.65, 0.8, 0);
    cairo_set_source(cr, light);
    cairo_rectangle(cr, 0, 0, 220, 351);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
    Picture pic = c.ToPicture();
    // Padding: columns 220-223 and row 351 repeat the edge, so the stretched draw has no seam.
    for (int y = 0; y < 351; ++y) {
        for (int x = 220; x < 224; ++x) {
            for (int k = 0; k < 4; ++k) pic.At(x, y)[k] = pic.At(219, y)[k];
        }
    }
    for (int x = 0; x < 224; ++x) {
        for (int k = 0; k < 4; ++k) pic.At(x, 351)[k] = pic.At(x, 350)[k];
    }
    return pic;
}

// A row of marching soldiers towards a lit exit, for the logo and the start picture.
void MarchScene(cairo_t* cr, double x, double floorY, double scale, int soldiers) {
    cairo_save(cr);
    cairo_translate(cr, x, floorY - 45 * scale);
    cairo_scale(cr, scale, scale);
    for (int i = 0; i < soldiers; ++i) {
        cairo_save(cr);
        cairo_translate(cr, i * 26, 0);
        Pose p;
        double a = i * 1.3;
        double s = std::cos(a);
        p.lean = 0.1;
        p.hip = Vec{25, 32.6 + 0.9 * std::fabs(s)};
        p.footFront = Vec{25.5 + 5 * s, 43.5 - 2.6 * std::fmax(0, -std::sin(a))};
        p.footBack = Vec{25.5 - 5 * s, 43.5 - 2.6 * std::fmax(0, std::sin(a))};
        Vec sh = ShoulderOf(p);
        p.handFront = Vec{sh.x - 3.8 * s, sh.y + 7.5};
        p.handBack = Vec{sh.x + 3.8 * s, sh.y + 7.5};
        DrawSoldier(cr, p);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

void Ground(cairo_t* cr, double x0, double x1, double y, double tile) {
    cairo_save(cr);
    for (double x = x0; x < x1; x += tile) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, tile / 32, tile / 32);
        DrawWall(cr, int(x / tile) % 2 == 0 ? 0 : 3);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

void Exit(cairo_t* cr, double x, double y, double tile) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, tile / 32, tile / 32);
    cairo_rectangle(cr, 0, 0, 32, 32);
    cairo_clip(cr);
    DrawDoorway(cr);
    cairo_restore(cr);
}

// The menus draw the logo centred on the screen and rest the 100-high dialog a little above
// the screen's middle (rows 96..210 of the logo at either screen size, whichever way the menu
// was reached): the title and its subtitle stand above that band, the squad below it.
Picture Logo() {
    Canvas c(400, 320);
    cairo_t* cr = c.Cr();
    TitleText(cr, "SQUADLINGS", 200, 64, 76, 4, 392);
    if (UseFont(cr, Face::SansBold, 13)) {
        DrawTextCentred(cr, "LEAD THE SQUAD HOME", 200, 86, Hex(0xe8dcc0), Hex(0x10141b), 3);
    }
    Ground(cr, 16, 384, 292, 24);
    Exit(cr, 336, 244, 48);
    MarchScene(cr, 40, 292, 1.5, 7);
    return c.ToPicture();
}

// A light panel with a darker rim and slots for the three dialog words at rows 20, 40, 60.
Picture Dialog(bool options) {
    Canvas c(192, 100);
    cairo_t* cr = c.Cr();
    RoundedRect(cr, 1, 1, 190, 98, 6);
    FillVertical(cr, 1, 99, Lighter(pal::kPanel, 0.3), Darker(pal::kPanel, 0.08), true);
    SetColor(cr, pal::kPanelEdge);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    RoundedRect(cr, 3.5, 3.5, 185, 93, 4);
    SetColor(cr, Hex(0xffffff, 0.5));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Header ribbon.
    RoundedRect(cr, 8, 6, 176, 10, 3);
    FillVertical(cr, 6, 16, Lighter(pal::kAccent, 0.2), Darker(pal::kAccent, 0.15), true);
    SetColor(cr, Darker(pal::kAccent, 0.5));
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
        ShadedCircle(cr, 96 + (i - 1) * 10, 11, 2, Hex(0xfff0c8));
    }
    for (int slot = 0; slot < 3; ++slot) {
        double y = 20 + slot * 20;
        double left = options && slot < 2 ? 24 : 10;
        RoundedRect(cr, left, y + 1.5, 182 - left, 16, 4);
        FillVertical(cr, y + 1.5, y + 17.5, Hex(0xfffaf0), Hex(0xf0e6cf), true);
        SetColor(cr, Darker(pal::kPanel, 0.25));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        if (options && slot < 2) {
            // A recess at the left end where the check box sits.
            RoundedRect(cr, 2.5, y + 1, 19, 17, 3);
            SetColor(cr, Darker(pal::kPanel, 0.12));
            cairo_fill(cr);
        }
    }
    return c.ToPicture();
}

Picture CheckBox(bool checked) {
    Canvas c(18, 18);
    cairo_t* cr = c.Cr();
    RoundedRect(cr, 3.5, 2.5, 13, 13, 2.5);
    FillVertical(cr, 2.5, 15.5, Hex(0xffffff), Hex(0xe2dccb), true);
    SetColor(cr, pal::kPanelEdge);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    if (checked) {
        cairo_move_to(cr, 6, 9);
        cairo_line_to(cr, 9, 12.5);
        cairo_line_to(cr, 15.5, 3.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetColor(cr, Darker(pal::kGood, 0.5));
        cairo_set_line_width(cr, 3.8);
        cairo_stroke_preserve(cr);
        SetColor(cr, pal::kGood);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    }
    return c.ToPicture();
}

Picture Radio(int kind) {
    Canvas c(16, 16);
    cairo_t* cr = c.Cr();
    cairo_arc(cr, 8, 8, 6.5, 0, 2 * M_PI);
    FillVertical(cr, 1.5, 14.5, Hex(0x4a505c), Hex(0x23272f), true);
    SetColor(cr, Hex(0x9aa3b0));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    if (kind > 0) {
        Color c0 = kind == 1 ? pal::kBad : pal::kGood;
        cairo_pattern_t* glow = cairo_pattern_create_radial(8, 8, 0, 8, 8, 8);
        cairo_pattern_add_color_stop_rgba(glow, 0, c0.r, c0.g, c0.b, 0.6);
        cairo_pattern_add_color_stop_rgba(glow, 1, c0.r, c0.g, c0.b, 0);
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        cairo_pattern_destroy(glow);
        ShadedCircle(cr, 8, 8, 4.2, Lighter(c0, 0.1));
    } else {
        cairo_arc(cr, 8, 8, 3, 0, 2 * M_PI);
        SetColor(cr, Hex(0x15181e));
        cairo_fill(cr);
    }
    return c.ToPicture();
}

Picture ClickHere() {
    Canvas c(64, 16);
    cairo_t* cr = c.Cr();
    if (UseFont(cr, Face::SansBold, 11)) {
        DrawTextCentred(cr, "click here", 32, 12, Hex(0xfff4c8), Hex(0x14100a), 3);
    }
    return c.ToPicture();
}

// The hint arrow points down and left with its tip at the bottom-left corner; each frame
// pulls it back along the diagonal so the animation bobs while the tip stays inside.
Picture Arrow(int back) {
    Canvas c(32, 32);
    cairo_t* cr = c.Cr();
    cairo_translate(cr, back, -back);
    cairo_move_to(cr, 1, 31);
    cairo_line_to(cr, 1, 15);
    cairo_line_to(cr, 7, 20);
    cairo_line_to(cr, 20, 7);
    cairo_line_to(cr, 25, 12);
    cairo_line_to(cr, 12, 25);
    cairo_line_to(cr, 17, 31);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x14100a));
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    FillVertical(cr, 7, 31, Hex(0xfff0a0), Hex(0xf08a24));
    return c.ToPicture();
}

Picture TitleSmall() {
    Canvas c(128, 32);
    TitleText(c.Cr(), "SQUADLINGS", 64, 25, 26, 2, 126);
    return c.ToPicture();
}

Picture Notice() {
    Canvas c(128, 16);
    cairo_t* cr = c.Cr();
    if (UseFont(cr, Face::Sans, 10)) {
        // A soft drop shadow keeps the small letters open where an outline would fill them.
        DrawTextCentred(cr, "\xC2\xA9 the Squadlings crew", 65, 13, Hex(0x0c0e12, 0.85));
        DrawTextCentred(cr, "\xC2\xA9 the Squadlings crew", 64, 12, Hex(0xe4ddc8));
    }
    return c.ToPicture();
}

Picture MissionInfo() {
    // Light parchment: black text lines from (80, 40), the tool row at (80.., 99..135).
    Canvas c(376, 147);
    cairo_t* cr = c.Cr();
    RoundedRect(cr, 1, 1, 374, 145, 8);
    FillVertical(cr, 1, 146, Hex(0xf6eed8), Hex(0xe3d4b0), true);
    SetColor(cr, pal::kPanelEdge);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    RoundedRect(cr, 5, 5, 366, 137, 5);
    SetColor(cr, WithAlpha(pal::kPanelEdge, 0.45));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Header: a stamped label and a rule under it.
    if (UseFont(cr, Face::SansBold, 12)) {
        DrawText(cr, "MISSION BRIEFING", 80, 24, Darker(pal::kPanelEdge, 0.1));
    }
    cairo_rectangle(cr, 80, 30, 286, 1.5);
    SetColor(cr, WithAlpha(pal::kPanelEdge, 0.6));
    cairo_fill(cr);
    // A faint paper texture, kept off the tool row so its counts stay clear.
    Rng rng(1300);
    for (int i = 0; i < 160; ++i) {
        double x = rng.Uniform(6, 370), y = rng.Uniform(6, 141);
        if (x > 76 && x < 336 && y > 92 && y < 138) continue;
        SetColor(cr, Hex(0x8a7550, 0.08));
        cairo_rectangle(cr, std::floor(x), std::floor(y), 1, 1);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 78, 94, 256, 1);
    SetColor(cr, WithAlpha(pal::kPanelEdge, 0.35));
    cairo_fill(cr);
    return c.ToPicture();
}

Picture Portrait(Mood mood) {
    Canvas c(128, 160);
    DrawCommander(c.Cr(), mood);
    return c.ToPicture();
}

// Frame tiles: a dark steel girder, low in contrast so white text over it stays readable.
void Girder(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 32, 32);
    SetColor(cr, pal::kFrame);
    cairo_fill(cr);
    // Inner edge lit from the play field's side.
    cairo_rectangle(cr, 0, 0, 32, 2);
    SetColor(cr, Lighter(pal::kFrame, 0.22));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 2, 32, 1);
    SetColor(cr, Darker(pal::kFrame, 0.35));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 13, 32, 1);
    SetColor(cr, Darker(pal::kFrame, 0.25));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 14, 32, 1);
    SetColor(cr, Lighter(pal::kFrame, 0.08));
    cairo_fill(cr);
    for (double x : {8.0, 24.0}) {
        ShadedCircle(cr, x, 8, 1.6, Lighter(pal::kFrame, 0.15));
    }
}

Picture FrameWall() {
    Canvas c(32, 32);
    Girder(c.Cr());
    return c.ToPicture();
}

Picture FrameSide() {
    // The left wall: the girder turned so its inner edge is column 31.
    Canvas c(32, 32);
    cairo_t* cr = c.Cr();
    cairo_translate(cr, 32, 0);
    cairo_rotate(cr, M_PI / 2);
    Girder(cr);
    return c.ToPicture();
}

Picture FrameCorner() {
    // The bottom-right corner: a bolted plate where the right wall meets the bottom wall.
    Canvas c(32, 32);
    cairo_t* cr = c.Cr();
    Girder(cr);
    cairo_rectangle(cr, 0, 0, 16, 32);
    SetColor(cr, pal::kFrame);
    cairo_fill(cr);
    RoundedRect(cr, 1, 1, 14, 14, 2);
    FillLit(cr, 1, 1, 14, 14, Lighter(pal::kFrame, 0.06), 0.15, true);
    SetColor(cr, Darker(pal::kFrame, 0.4));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    ShadedCircle(cr, 8, 8, 2, Lighter(pal::kFrame, 0.15));
    cairo_rectangle(cr, 0, 16, 16, 16);
    SetColor(cr, pal::kFrame);
    cairo_fill(cr);
    return c.ToPicture();
}

Picture StartPicture() {
    Canvas c(160, 120);
    cairo_t* cr = c.Cr();
    cairo_rectangle(cr, 0, 0, 160, 120);
    FillVertical(cr, 0, 120, Hex(0x24324a), Hex(0x10141b));
    TitleText(cr, "SQUADLINGS", 80, 34, 30, 2, 154);
    Ground(cr, 0, 160, 104, 16);
    Exit(cr, 128, 80, 24);
    MarchScene(cr, 4, 104, 0.9, 5);
    return c.ToPicture();
}

Picture WindowIcon(int size) {
    Canvas c(size, size);
    cairo_t* cr = c.Cr();
    double s = size / 32.0;
    cairo_scale(cr, s, s);
    RoundedRect(cr, 1, 1, 30, 30, 7);
    FillVertical(cr, 1, 31, Lighter(pal::kAccent, 0.25), Darker(pal::kAccent, 0.2), true);
    SetColor(cr, pal::kOutline);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The soldier's head: helmet over a face.
    cairo_arc(cr, 16, 19, 8, 0, 2 * M_PI);
    FillStroke(cr, pal::kSkin, pal::kOutline, 1.5);
    cairo_move_to(cr, 5, 17);
    cairo_curve_to(cr, 5, 4, 27, 4, 27, 17);
    cairo_close_path(cr);
    FillLit(cr, 5, 6, 22, 11, pal::kHelmet, 0.3, true);
    SetColor(cr, pal::kOutline);
    cairo_stroke(cr);
    SetColor(cr, pal::kOutline);
    cairo_rectangle(cr, 12, 19, 2, 3);
    cairo_rectangle(cr, 18, 19, 2, 3);
    cairo_fill(cr);
    return c.ToPicture();
}

}  // namespace

bool WriteInterface(AssetWriter& out) {
    bool ok = out.Png("images/background.png", Background());
    ok = out.Png("images/logo.png", Logo()) && ok;
    ok = out.Png("images/maindialog.png", Dialog(false)) && ok;
    ok = out.Png("images/levelintrodialog.png", Dialog(true)) && ok;
    ok = out.Png("images/title_small.png", TitleSmall()) && ok;
    ok = out.Png("images/copyright.png", Notice()) && ok;
    ok = out.Png("images/radio_empty.png", Radio(0)) && ok;
    ok = out.Png("images/radio_red.png", Radio(1)) && ok;
    ok = out.Png("images/radio_green.png", Radio(2)) && ok;
    ok = out.Png("images/clickhere.png", ClickHere()) && ok;
    ok = out.Png("images/checked.png", CheckBox(true)) && ok;
    ok = out.Png("images/unchecked.png", CheckBox(false)) && ok;
    ok = out.Png("images/portrait_1a.png", Portrait(Mood::Briefing)) && ok;
    ok = out.Png("images/portrait_2a.png", Portrait(Mood::Disappointed)) && ok;
    ok = out.Png("images/portrait_3.png", Portrait(Mood::Proud)) && ok;
    ok = out.Png("images/clickhere_arrow1.png", Arrow(0)) && ok;
    ok = out.Png("images/clickhere_arrow2.png", Arrow(2)) && ok;
    ok = out.Png("images/clickhere_arrow3.png", Arrow(4)) && ok;
    ok = out.Png("images/missioninfo.png", MissionInfo()) && ok;
    ok = out.Png("images/tile_corner.png", FrameCorner()) && ok;
    ok = out.Png("images/tile_wall.png", FrameWall()) && ok;
    ok = out.Png("images/tile_wall_2.png", FrameSide()) && ok;
    ok = out.Png("data/startdialog.png", StartPicture()) && ok;
    ok = out.Png("data/icon32.png", WindowIcon(32)) && ok;
    ok = out.Png("data/icon16.png", WindowIcon(16)) && ok;
    return ok;
}

}  // namespace assetgen
