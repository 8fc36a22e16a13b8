// Bitmap text: glyph lookup, widths, drawing and centring. Characters without a glyph are
// skipped and take no width. Draws through the picture's blended blit, so the current colour
// tints the text; the colour is opaque white afterwards.
#include "engine/k_text.h"

#include <GL/gl.h>

#include "engine/k_graphic.h"
#include "engine/k_window.h"

// Finds each character's record by a linear search of the glyph table, then blits that piece of
// the font picture, or only adds up advances to measure. Centring measures first and passes the
// left edge on to drawing, so both loops must skip and advance alike. The table must outlive the
// object.
KText::KText(const char* path, const short (*glyphTable)[7], int count)
    : picture(new KGraphic()), glyphs(glyphTable), glyphCount(glyphTable ? count : 0) {
    picture->LoadPicture(path, 1, 1);
}

KText::~KText() {
    delete picture;
}

void KText::SetAlpha(float value) {
    alpha = value;
}

// Codes compare as 0 to 255, so accented characters match even where char is signed. A record
// whose low byte is 0 ends the table before glyphCount.
int KText::FindGlyph(char character) const {
    if (picture == nullptr || glyphs == nullptr) return -1;
    const int code = static_cast<unsigned char>(character);
    for (int i = 0; i < glyphCount; ++i) {
        const int recordCode = glyphs[i][0] & 0xFF;
        if (recordCode == 0) return -1;
        if (recordCode == code) return i;
    }
    return -1;
}

void KText::DrawString(const char* text, int x, int y, int spacing) {
    if (picture == nullptr || text == nullptr || text[0] == '\0') return;
    const bool hasContext = g_hglrc != nullptr;
    if (alpha != 1.0f && hasContext) glColor4f(1, 1, 1, alpha);
    int pen = x;
    for (const char* c = text; *c != '\0'; ++c) {
        const int index = FindGlyph(*c);
        if (index < 0) continue;
        const short* g = glyphs[index];
        picture->BlitAlpha(g[1], g[2], g[3] + 1, g[4] + 1, static_cast<int16_t>(pen),
                           static_cast<int16_t>(y), 0, 0);
        pen += g[5] + spacing;
    }
    if (hasContext) glColor4f(1, 1, 1, 1);
}

// Spacing is counted after the last glyph too: two glyphs of advance 8 with spacing 2 measure 20,
// not 18.
int KText::GetStringWidth(const char* text, int spacing) const {
    if (picture == nullptr || text == nullptr || glyphs == nullptr || text[0] == '\0') return -1;
    int width = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        const int index = FindGlyph(*c);
        if (index >= 0) width += glyphs[index][5] + spacing;
    }
    return width;
}

void KText::DrawStringCentered(const char* text, int x1, int x2, int y, int spacing) {
    if (picture == nullptr || text == nullptr || glyphs == nullptr) return;
    const int w = GetStringWidth(text, spacing);
    // From 0 to 100, a width of 20 starts at 40; a width of 120 starts at -10, overhanging both
    // sides equally.
    if (w > 0) DrawString(text, x1 + (x2 - w - x1) / 2, y, spacing);
}
