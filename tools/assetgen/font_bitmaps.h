// The game's pixel font: one hand-drawn bitmap per character of the 8-pt cell. The 16-pt font
// is made from the same bitmaps at twice the size. Only the designs live here, no layout.
#pragma once

namespace assetgen {

// A glyph's design: rows 1..9 of the 11-row 8-pt cell (rows 0 and 10 are always blank),
// each row `width` characters of '#' (ink) or '.' (paper). Capitals and digits use rows 1-7,
// the x-height rows 3-7, descenders rows 8-9.
struct GlyphBitmap {
    int code;
    int width;
    const char* rows[9];
};

// The design for a character code, or null for a code the fonts do not have.
const GlyphBitmap* FindGlyphBitmap(int code);

}  // namespace assetgen
