// The contact sheet: every picture and font the generator wrote, at twice its size on a
// checkerboard (so transparency shows), labelled, with grid cells numbered. For review by eye;
// the game never reads it.
#include <algorithm>
#include <cstdio>
#include <string>

#include "tools/assetgen/draw.h"
#include "tools/assetgen/generate.h"

namespace assetgen {

namespace {

// Works in two passes, because the canvas height must be known before anything is drawn. The first
// pass gives each entry a position and records it as a Placed; the second draws label,
// checkerboard, picture and cell grid at those positions. The finished canvas then becomes a
// Picture and is written as PNG.
constexpr int kScale = 2;
constexpr int kMargin = 16;
constexpr int kLabel = 18;
constexpr int kSheetWidth = 1700;

// Position of the label strip's top left corner; the picture itself starts kLabel lower. The entry
// is borrowed and must stay alive until drawing ends.
struct Placed {
    const SheetEntry* entry;
    int x, y;
};

// Squares are 8 units wide and the clip trims the last ones: a width of 20 draws three columns,
// the third cut to 4.
void Checker(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (int cy = 0; cy * 8 < h; ++cy) {
        for (int cx = 0; cx * 8 < w; ++cx) {
            SetColor(cr, (cx + cy) % 2 ? Hex(0x5a5a64) : Hex(0x6e6e78));
            cairo_rectangle(cr, x + cx * 8, y + cy * 8, 8, 8);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

// Needs positive cell sizes, as it divides by them; the caller checks this. Cell sizes are in
// unscaled picture pixels, hence kScale in every position.
void CellNumbers(cairo_t* cr, const SheetEntry& e, double x, double y) {
    int cols = e.pic.width / e.cellW, rows = e.pic.height / e.cellH;
    cairo_set_line_width(cr, 1);
    SetColor(cr, Hex(0x00e0ff, 0.35));
    for (int c = 1; c < cols; ++c) {
        // The half-unit shift centres a line of width 1 on a pixel column, keeping it sharp.
        cairo_move_to(cr, x + c * e.cellW * kScale + 0.5, y);
        cairo_line_to(cr, x + c * e.cellW * kScale + 0.5, y + rows * e.cellH * kScale);
    }
    for (int r = 1; r < rows; ++r) {
        cairo_move_to(cr, x, y + r * e.cellH * kScale + 0.5);
        cairo_line_to(cr, x + cols * e.cellW * kScale, y + r * e.cellH * kScale + 0.5);
    }
    cairo_stroke(cr);
    if (!UseFont(cr, Face::SansBold, 9)) return;
    for (int n = 0; n < cols * rows; ++n) {
        char label[16];
        std::snprintf(label, sizeof label, "%d", n);
        // Numbers run row by row, as in InCell: with 4 columns, cell 5 is column 1 of row 1.
        DrawText(cr, label, x + (n % cols) * e.cellW * kScale + 2,
                 y + (n / cols) * e.cellH * kScale + 10, Hex(0x00f0ff), Hex(0x000000), 2);
    }
}

}  // namespace

bool WriteContactSheet(const AssetWriter& out, const std::string& path) {
    // Flow layout: left to right, wrapping at the sheet width.
    std::vector<Placed> placed;
    // The extra 30 leaves room for the title line.
    int x = kMargin, y = kMargin + 30, rowH = 0;
    for (const SheetEntry& e : out.Sheet()) {
        if (e.name.rfind("data/help/", 0) == 0) continue;
        // Wide enough for its label too, so small pictures' names do not run into each other.
        int labelW = int(e.name.size() + 10) * 7;
        // A picture 32 wide with a 20-letter name takes max(64, 210) = 210.
        int w = std::max(e.pic.width * kScale, labelW), h = e.pic.height * kScale + kLabel;
        // The second condition stops an entry too wide for the sheet from wrapping away from a row
        // that is still empty.
        if (x + w > kSheetWidth - kMargin && x > kMargin) {
            x = kMargin;
            y += rowH + kMargin;
            rowH = 0;
        }
        placed.push_back(Placed{&e, x, y});
        x += w + kMargin;
        rowH = std::max(rowH, h);
    }
    // The last row never wrapped, so its height is not yet in y and is added here.
    int height = y + rowH + kMargin;
    Canvas c(kSheetWidth, height);
    cairo_t* cr = c.Cr();
    SetColor(cr, Hex(0x202228));
    cairo_paint(cr);
    if (UseFont(cr, Face::SansBold, 18)) {
        DrawText(cr, "Squadlings: generated pictures (2x)", kMargin, 26, Hex(0xffffff));
    }
    for (const Placed& p : placed) {
        const SheetEntry& e = *p.entry;
        if (UseFont(cr, Face::Sans, 12)) {
            char label[160];
            std::snprintf(label, sizeof label, "%s  %dx%d", e.name.c_str(), e.pic.width,
                          e.pic.height);
            DrawText(cr, label, p.x, p.y + 13, Hex(0xe0e0e0));
        }
        int py = p.y + kLabel;
        Checker(cr, p.x, py, e.pic.width * kScale, e.pic.height * kScale);
        c.Blit(e.pic, p.x, py, kScale);
        if (e.cellW > 0 && e.cellH > 0) CellNumbers(cr, e, p.x, py);
    }
    return WritePng(path, c.ToPicture());
}

}  // namespace assetgen
