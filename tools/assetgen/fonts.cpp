// The three font pictures: white glyphs whose alpha is their coverage, each inside the
// rectangle the engine's glyph tables give it. The tables are the engine's; nothing here
// changes a rectangle, it only fills them.
#include <cstdio>
#include <cstring>

#include "engine/glyph_tables.h"
#include "tools/assetgen/font_bitmaps.h"
#include "tools/assetgen/generate.h"

namespace assetgen {

namespace {

// The 8-pt cell of a design: 11 rows, row 0 and row 10 blank.
bool CellInk(const GlyphBitmap& g, int x, int row) {
    if (row < 1 || row > 9 || x < 0 || x >= g.width) return false;
    return g.rows[row - 1][x] == '#';
}

bool DesignIsWellFormed(const GlyphBitmap& g) {
    for (const char* row : g.rows) {
        if (row == nullptr || int(std::strlen(row)) != g.width) return false;
    }
    return true;
}

// White paper everywhere, so filtering at a glyph's edge never darkens it.
Picture BlankFont(int w, int h) {
    Picture pic(w, h);
    for (size_t i = 0; i < pic.rgba.size(); i += 4)
        pic.rgba[i] = pic.rgba[i + 1] = pic.rgba[i + 2] = 255;
    return pic;
}

void Ink(Picture& pic, int x, int y) {
    if (x < 0 || y < 0 || x >= pic.width || y >= pic.height) return;
    pic.At(x, y)[3] = 255;
}

// 8 pt: the design 1:1. The braces' rectangles are one row shorter and start a row lower, so
// their cell starts at row 1.
void Draw8(Picture& pic, const short* rec, const GlyphBitmap& g) {
    int left = rec[1], top = rec[2], height = rec[4] - rec[2] + 1;
    int firstRow = height < 11 ? 1 : 0;
    for (int r = 0; r < height; ++r) {
        for (int x = 0; x < g.width; ++x) {
            if (CellInk(g, x, firstRow + r)) Ink(pic, left + x, top + r);
        }
    }
}

// 16 pt: the design doubled with the Scale2x rule, which rounds the stair steps of diagonals
// and curves while keeping straight strokes exactly two pixels wide.
void Draw16(Picture& pic, const short* rec, const GlyphBitmap& g) {
    int left = rec[1], top = rec[2], height = rec[4] - rec[2] + 1;
    for (int row = 0; row < 11; ++row) {
        for (int x = 0; x < g.width; ++x) {
            bool p = CellInk(g, x, row);
            bool a = CellInk(g, x, row - 1), b = CellInk(g, x + 1, row);
            bool c = CellInk(g, x - 1, row), d = CellInk(g, x, row + 1);
            bool e[4] = {p, p, p, p};
            if (c == a && c != d && a != b) e[0] = a;
            if (a == b && a != c && b != d) e[1] = b;
            if (d == c && d != b && c != a) e[2] = c;
            if (b == d && b != a && d != c) e[3] = d;
            for (int k = 0; k < 4; ++k) {
                int py = row * 2 + k / 2;
                if (!e[k] || py >= height) continue;
                Ink(pic, left + x * 2 + k % 2, top + py);
            }
        }
    }
}

bool MakeFont(const short (*table)[7], int size, int inkBearing, bool doubled, Picture* out) {
    Picture pic = BlankFont(size, size);
    for (int i = 0; i < 92; ++i) {
        const short* rec = table[i];
        const GlyphBitmap* g = FindGlyphBitmap(rec[0] & 0xFF);
        int inkWidth = (doubled ? 2 : 1) * (g ? g->width : 0);
        if (!g || !DesignIsWellFormed(*g) || inkWidth > rec[5] - inkBearing ||
            rec[3] - rec[1] + 1 < inkWidth) {
            std::fprintf(stderr, "assetgen: glyph %d does not fit its rectangle\n", rec[0]);
            return false;
        }
        if (doubled)
            Draw16(pic, rec, *g);
        else
            Draw8(pic, rec, *g);
    }
    *out = std::move(pic);
    return true;
}

}  // namespace

bool WriteFonts(AssetWriter& out) {
    Picture big, small;
    if (!MakeFont(g_glyphs16pt, 256, 2, true, &big)) return false;
    if (!MakeFont(g_glyphs8pt, 128, 1, false, &small)) return false;
    bool ok = out.Tga("images/standard16pt.tga", big);
    ok = out.Tga("images/standard8pt.tga", small) && ok;
    // The second 8-pt font is always tinted black on the light panels; the same crisp
    // glyphs read best there, and both pictures must share every rectangle anyway.
    ok = out.Tga("images/standard8pt2.tga", small) && ok;
    return ok;
}

}  // namespace assetgen
