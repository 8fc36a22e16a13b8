// KText: text drawn in a bitmap font, one glyph after the other with the blended blit, so the
// text takes the current drawing colour. The glyph table is program data and is never owned.
#pragma once

#include "engine/glyph_tables.h"

class KGraphic;

class KText {
public:
    // Loads the font picture (path already made absolute) and keeps the table of glyphCount
    // records (both game tables hold 92).
    KText(const char* path, const short (*glyphs)[7], int glyphCount = 92);
    ~KText();
    KText(const KText&) = delete;
    KText& operator=(const KText&) = delete;

    void SetAlpha(float value);
    // Index of the character's first record, or -1.
    int FindGlyph(char character) const;
    void DrawString(const char* text, int x, int y, int spacing);
    // Width in pixels, or -1 without a picture, a text or a table, or for an empty text.
    int GetStringWidth(const char* text, int spacing) const;
    void DrawStringCentered(const char* text, int x1, int x2, int y, int spacing);

    KGraphic* picture = nullptr;
    const short (*glyphs)[7] = nullptr;
    float alpha = 1.0f;
    int glyphCount = 0;
};
