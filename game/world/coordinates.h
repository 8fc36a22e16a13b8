// The game's coordinate system: tile size, screen size, sprite scale, and the conversions
// between world pixels, screen pixels and map rows and columns. Plain globals and functions;
// nothing here reads the map.
#pragma once

// Size of one map cell in pixels; 42 until the start-up sets the 32-pixel tiles.
extern int g_tileWidth;
extern int g_tileHeight;
// The game's drawing area: 640 x 480 full screen, 480 x 415 windowed.
extern int g_screenWidth;
extern int g_screenHeight;
// Sprites are drawn for tiles of 32 pixels; g_tileScale is the sprites' drawing scale for
// the tile height.
constexpr int kSpriteSize = 32;
extern float g_tileScale;

// The zoom that fits a sprite to a tile of that many pixels (pixels / 32).
float SpriteScale(int tilePixels);
// Sets g_tileScale from g_tileHeight.
void InitTileScale();
// The play's tiles, as the start-up sets them: 32 x 32 pixels at a sprite scale of 1.
void SetPlayTiles();

int WorldToScreenX(int x);
int WorldToScreenY(int y);
int ScreenToWorldX(int x);
int ScreenToWorldY(int y);
// Pixel to row and column, truncated toward zero (so -1 to -31 give 0 with 32-pixel tiles).
int PixelToRow(int y);
int PixelToColumn(int x);
