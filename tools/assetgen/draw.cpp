// Drawing helpers shared by every picture: palette, lit shapes, random numbers and text.
// FreeType faces are loaded once from Debian's DejaVu fonts and shared by every picture.
#include "tools/assetgen/draw.h"

#include <cairo/cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace assetgen {

// Turns colours into cairo sources and paths into lit shapes and text, with a small number
// generator for variation. A Color holds fractions from 0 to 1; Mix is the base of the lighter and
// darker shades the lit helpers build their gradients from. The fill helpers act on the context's
// current path and use it up unless asked to preserve it. Text needs UseFont first, since
// measuring and drawing rely on the font set on the context, and UseFont gets its face from the
// cache in FontFace.
Color Hex(uint32_t rgb, double alpha) {
    return Color{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                 alpha};
}

// Interpolates alpha as well as colour. t is not clamped; going from 0.2 to 0.6 at t = 0.25 gives
// 0.3.
Color Mix(Color a, Color b, double t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                 a.a + (b.a - a.a) * t};
}

// The white takes c's own alpha, so the mix changes brightness and leaves transparency alone.
Color Lighter(Color c, double t) {
    return Mix(c, Color{1, 1, 1, c.a}, t);
}
Color Darker(Color c, double t) {
    return Mix(c, Color{0, 0, 0, c.a}, t);
}
Color WithAlpha(Color c, double a) {
    return Color{c.r, c.g, c.b, a};
}

namespace pal {
// These are filled by calls to Hex while the program starts, so a global in another source file
// must not read them in its own initialiser: it might run first and see zeros.
const Color kBackground = Hex(0x161b26);
const Color kOutline = Hex(0x12141a);
const Color kConcrete = Hex(0x8c929b);
const Color kEarth = Hex(0x8f5b32);
const Color kPlank = Hex(0xb7854a);
const Color kSteel = Hex(0x6f8294);
const Color kStone = Hex(0x8a8170);
const Color kBomb = Hex(0x3b3f4a);
const Color kBarrel = Hex(0xc8372d);
const Color kHazard = Hex(0xf2c230);
const Color kBoulder = Hex(0x8d7f6c);
const Color kWood = Hex(0xa8743e);
const Color kSpike = Hex(0xc3ccd6);
const Color kExitGlow = Hex(0xffd66b);
const Color kUniform = Hex(0x5f8f34);
const Color kHelmet = Hex(0x4e7a2b);
const Color kSkin = Hex(0xf1c28f);
const Color kBoot = Hex(0x3a2c22);
const Color kBrass = Hex(0xe0a93a);
const Color kFire = Hex(0xff9a2e);
const Color kPanel = Hex(0xeee3c8);
const Color kPanelEdge = Hex(0x7b6644);
const Color kAccent = Hex(0xf08a24);
const Color kIconFill = Hex(0xf4f1e6);
const Color kGood = Hex(0x43b649);
const Color kBad = Hex(0xd8402f);
const Color kFrame = Hex(0x3a3f4b);
}  // namespace pal

void SetColor(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Adds an outline to the path and paints nothing; the caller fills or strokes it.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Corners larger than half the shorter side would overlap: for 10 x 6 a radius of 5 is cut to
    // 3.
    r = std::min(r, std::min(w, h) / 2);
    // Without a new sub-path, the first arc would be joined by a line to whatever point was
    // current. The straight sides come from cairo linking one arc's end to the next arc's start.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// y0 and y1 place the gradient and do not limit the fill; beyond them the end colours continue.
void FillVertical(cairo_t* cr, double y0, double y1, Color top, Color bottom, bool preserve) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    if (preserve)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
    // Drops just this function's reference; the context keeps its own for as long as the pattern
    // is its source.
    cairo_pattern_destroy(p);
}

// The rectangle merely positions the gradient from corner to corner, so the path may have any
// shape. The same amount lightens one end and darkens the other.
void FillLit(cairo_t* cr, double x, double y, double w, double h, Color base, double amount,
             bool preserve) {
    Color hi = Lighter(base, amount), lo = Darker(base, amount);
    cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x + w, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, hi.a);
    cairo_pattern_add_color_stop_rgba(p, 1, lo.r, lo.g, lo.b, lo.a);
    cairo_set_source(cr, p);
    if (preserve)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The stroke is centred on the path, so half its width covers the fill's edge. It has to come
// second or the fill would hide that half.
void FillStroke(cairo_t* cr, Color fill, Color line, double width) {
    SetColor(cr, fill);
    cairo_fill_preserve(cr);
    SetColor(cr, line);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void BevelRect(cairo_t* cr, double x, double y, double w, double h, Color base, double rim) {
    cairo_rectangle(cr, x, y, w, h);
    FillLit(cr, x, y, w, h, base, 0.12);
    cairo_set_line_width(cr, rim);
    SetColor(cr, Lighter(base, 0.35));
    // Insetting by half the rim keeps the stroke inside the block: with rim 1 at x = 0 the line
    // runs at 0.5 and covers exactly the first pixel. Both strokes stop one rim short of the
    // corners where light meets dark.
    cairo_move_to(cr, x + rim / 2, y + h - rim);
    cairo_line_to(cr, x + rim / 2, y + rim / 2);
    cairo_line_to(cr, x + w - rim, y + rim / 2);
    cairo_stroke(cr);
    SetColor(cr, Darker(base, 0.4));
    cairo_move_to(cr, x + w - rim / 2, y + rim);
    cairo_line_to(cr, x + w - rim / 2, y + h - rim / 2);
    cairo_line_to(cr, x + rim, y + h - rim / 2);
    cairo_stroke(cr);
}

// The gradient's small inner circle sits up and to the left, which puts the highlight there. Its
// outer circle is 1.05 r, so the rim stops just short of the darkest shade.
void ShadedCircle(cairo_t* cr, double cx, double cy, double r, Color base) {
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r * 1.05);
    Color hi = Lighter(base, 0.35), lo = Darker(base, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, hi.a);
    cairo_pattern_add_color_stop_rgba(p, 0.55, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 1, lo.r, lo.g, lo.b, lo.a);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A state of zero would stay zero for ever; the constructor's + 1 lets seed 0 work, starting from
// state 1 and returning 270369 first. Every call advances the sequence, so an added or removed
// draw changes all later numbers from that generator.
uint32_t Rng::Next() {
    // xorshift32: small, fast and the same everywhere.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Uses the top 24 bits over 2^24, so the fraction stays below 1. Uniform(0, 10) with 8388608 left
// after the shift gives 5.
double Rng::Uniform(double lo, double hi) {
    return lo + (hi - lo) * (Next() >> 8) / 16777216.0;
}

// Needs hi >= lo. For Int(3, 6) the span is 4, so a raw value of 10 gives 3 + 2 = 5.
int Rng::Int(int lo, int hi) {
    return lo + int(Next() % uint32_t(hi - lo + 1));
}

namespace {

const char* FontFile(Face face) {
    switch (face) {
        case Face::Sans:
            return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        case Face::SansBold:
            return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        case Face::SansCondensedBold:
            return "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";
        case Face::Serif:
            return "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
        case Face::SerifBold:
            return "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
    }
    return "";
}

// Started on first use and never shut down, because the cached faces depend on it. A failed start
// is remembered as null.
FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) return FT_Library(nullptr);
        return l;
    }();
    return lib;
}

}  // namespace

cairo_font_face_t* FontFace(Face face) {
    // Indexed by the enum's value, so both arrays must grow if Face gains a member.
    static cairo_font_face_t* faces[5] = {};
    static bool tried[5] = {};
    int i = int(face);
    if (tried[i]) return faces[i];
    // Marked before loading, so a font that fails is not tried again and later calls return the
    // stored null.
    tried[i] = true;
    FT_Library lib = Library();
    if (!lib) return nullptr;
    FT_Face ft = nullptr;
    if (FT_New_Face(lib, FontFile(face), 0, &ft) != 0) return nullptr;
    // Cairo does not take ownership of the FreeType face, so ft has to outlive the cairo face and
    // is deliberately not released here.
    faces[i] = cairo_ft_font_face_create_for_ft_face(ft, 0);
    return faces[i];
}

// On failure the context keeps its earlier font, so callers check the result before drawing.
bool UseFont(cairo_t* cr, Face face, double size) {
    cairo_font_face_t* f = FontFace(face);
    if (!f) return false;
    cairo_set_font_face(cr, f);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* opt = cairo_font_options_create();
    cairo_font_options_set_antialias(opt, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_SLIGHT);
    // Unrounded advances keep spacing proportional to the size, rather than snapping each letter
    // to whole pixels.
    cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, opt);
    cairo_font_options_destroy(opt);
    return true;
}

// Returns the advance, not the inked width, so trailing spaces count. The font must already be set
// on cr.
double TextWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e.x_advance;
}

void DrawText(cairo_t* cr, const std::string& text, double x, double y, Color fill, Color outline,
              double outlineWidth) {
    // Clears leftovers, which would otherwise be stroked and filled along with the letters.
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    // Stroked before the fill, which then covers the inner half: a width of 2 shows 1 unit around
    // an opaque letter. The round joins set here prevent spikes at sharp corners.
    if (outlineWidth > 0) {
        SetColor(cr, outline);
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    SetColor(cr, fill);
    cairo_fill(cr);
}

// Measures with the current font, then shifts left by half: a text 40 wide centred on 100 starts
// at 80.
void DrawTextCentred(cairo_t* cr, const std::string& text, double cx, double y, Color fill,
                     Color outline, double outlineWidth) {
    DrawText(cr, text, cx - TextWidth(cr, text) / 2, y, fill, outline, outlineWidth);
}

}  // namespace assetgen
