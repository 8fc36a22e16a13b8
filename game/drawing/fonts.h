// The game's three bitmap fonts, loaded by the start-up and kept for the whole run: the 8-point
// font (labels, tooltips, credits, counts), the 16-point font (menu words, messages, titles)
// and the second 8-point font (the level's info text and the intro box's counts). Null until
// loaded; every drawing that uses one checks it first.
#pragma once

class KText;

extern KText* g_font;
extern KText* g_font16;
extern KText* g_font8b;
