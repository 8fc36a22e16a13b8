// Drawing helpers shared by every picture: the game's one palette, light from the top left,
// bevelled blocks, outlines, a fixed-seed random generator and DejaVu text through FreeType.
// Helpers draw; they never decide where a picture's cells go.
#pragma once

#include <cairo/cairo.h>

#include <cstdint>
#include <string>

namespace assetgen {

struct Color {
    double r, g, b, a = 1.0;
};

// Hex colour 0xRRGGBB.
Color Hex(uint32_t rgb, double alpha = 1.0);
Color Mix(Color a, Color b, double t);
Color Lighter(Color c, double t);  // towards white
Color Darker(Color c, double t);   // towards black
Color WithAlpha(Color c, double a);

// The palette. Every picture takes its colours from here so the game reads as one piece.
namespace pal {
extern const Color kBackground;  // the flat empty-cell colour behind every map object
extern const Color kOutline;     // the dark line around objects and figures
extern const Color kConcrete;
extern const Color kEarth;
extern const Color kPlank;
extern const Color kSteel;
extern const Color kStone;
extern const Color kBomb;
extern const Color kBarrel;
extern const Color kHazard;  // warning yellow
extern const Color kBoulder;
extern const Color kWood;
extern const Color kSpike;
extern const Color kExitGlow;
extern const Color kUniform;
extern const Color kHelmet;
extern const Color kSkin;
extern const Color kBoot;
extern const Color kBrass;
extern const Color kFire;
extern const Color kPanel;      // light parchment of dialogs and panels
extern const Color kPanelEdge;  // their darker rim
extern const Color kAccent;     // the interface's warm orange
extern const Color kIconFill;   // the light fill of map icons
extern const Color kGood;
extern const Color kBad;
extern const Color kFrame;  // the dark frame around the play field
}  // namespace pal

void SetColor(cairo_t* cr, Color c);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Fills the current path with a vertical gradient from top colour to bottom colour.
void FillVertical(cairo_t* cr, double y0, double y1, Color top, Color bottom,
                  bool preserve = false);
// Fills the current path with a diagonal gradient lit from the top left.
void FillLit(cairo_t* cr, double x, double y, double w, double h, Color base, double amount,
             bool preserve = false);
// Fills then strokes the current path.
void FillStroke(cairo_t* cr, Color fill, Color line, double width);
// A square block lit from the top left: a light rim top/left and a dark rim bottom/right.
void BevelRect(cairo_t* cr, double x, double y, double w, double h, Color base, double rim = 1.0);
// A filled circle with a highlight towards the top left.
void ShadedCircle(cairo_t* cr, double cx, double cy, double r, Color base);

// Runs draw with the origin at cell n of a grid (n mod cols, n div cols) and clipped to it.
template <class F>
void InCell(cairo_t* cr, int n, int cols, int cw, int ch, F draw) {
    cairo_save(cr);
    cairo_translate(cr, (n % cols) * cw, (n / cols) * ch);
    cairo_rectangle(cr, 0, 0, cw, ch);
    cairo_clip(cr);
    cairo_new_path(cr);
    draw();
    cairo_restore(cr);
}

// A fixed-seed generator (the same numbers on every run and machine).
class Rng {
public:
    explicit Rng(uint32_t seed) : state(seed * 2654435761u + 1u) {}
    uint32_t Next();
    double Uniform(double lo, double hi);  // [lo, hi)
    int Int(int lo, int hi);               // [lo, hi]

private:
    uint32_t state;
};

enum class Face { Sans, SansBold, SansCondensedBold, Serif, SerifBold };

// A DejaVu face for cairo, loaded through FreeType once and kept for the program's life.
// Null when the font file is missing (then text is simply not drawn).
cairo_font_face_t* FontFace(Face face);
// Sets font and size on the context; false without the font.
bool UseFont(cairo_t* cr, Face face, double size);
double TextWidth(cairo_t* cr, const std::string& text);
// Text with its left baseline at (x, y); an outline of the given width goes under the fill.
void DrawText(cairo_t* cr, const std::string& text, double x, double y, Color fill,
              Color outline = Color{0, 0, 0, 0}, double outlineWidth = 0);
// Centred horizontally on cx.
void DrawTextCentred(cairo_t* cr, const std::string& text, double cx, double y, Color fill,
                     Color outline = Color{0, 0, 0, 0}, double outlineWidth = 0);

}  // namespace assetgen
