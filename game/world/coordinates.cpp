// The coordinate globals and conversions. The scroll comes from the screen controller; the
// tile size is fixed once the start-up has set it.
#include "game/world/coordinates.h"

#include "game/control/screen.h"

int g_tileWidth = 42;
int g_tileHeight = 42;
int g_screenWidth = 640;
int g_screenHeight = 480;
float g_tileScale = 1.0f;

float SpriteScale(int tilePixels) {
    return static_cast<float>(tilePixels) * (1.0f / kSpriteSize);
}

void InitTileScale() {
    g_tileScale = SpriteScale(g_tileHeight);
}

void SetPlayTiles() {
    g_tileWidth = kSpriteSize;
    g_tileHeight = kSpriteSize;
    InitTileScale();
}

namespace {
// Runs once among the static initialisers, so the scale matches the initial tile size.
struct InitTileScaleStatic {
    InitTileScaleStatic() { InitTileScale(); }
} g_initTileScaleStatic;
}  // namespace

int WorldToScreenX(int x) {
    return x - g_screen.GetScrollX();
}
int WorldToScreenY(int y) {
    return y - g_screen.GetScrollY();
}
int ScreenToWorldX(int x) {
    return x + g_screen.GetScrollX();
}
int ScreenToWorldY(int y) {
    return y + g_screen.GetScrollY();
}
int PixelToRow(int y) {
    return y / g_tileHeight;
}
int PixelToColumn(int x) {
    return x / g_tileWidth;
}
