// The drawing colour that the next picture or text is multiplied by: black, red and grey
// words, white messages. Only set while a GL context exists, so headless runs skip it.
#pragma once

#include <GL/gl.h>

#include "engine/k_window.h"

inline void SetDrawColour(float red, float green, float blue) {
    if (g_hglrc) glColor3f(red, green, blue);
}
inline void SetBlack() {
    SetDrawColour(0.0f, 0.0f, 0.0f);
}
inline void SetRed() {
    SetDrawColour(1.0f, 0.0f, 0.0f);
}
inline void SetGrey() {
    SetDrawColour(0.7f, 0.7f, 0.7f);
}
inline void SetWhite() {
    SetDrawColour(1.0f, 1.0f, 1.0f);
}
