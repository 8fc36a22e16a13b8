// The map's cell pictures, each drawn into a 32 x 32 box at the origin. The tile sheets place
// them in their grids; the help page shows them one by one. A picture used as a map cell paints
// its whole box (the flat background behind any round or thin object).
#pragma once

#include <cairo/cairo.h>

#include "tools/assetgen/item_icons.h"

namespace assetgen {

void DrawBackground(cairo_t* cr, int variant);  // 0 = the flat colour, 1..7 sparse details
void DrawWall(cairo_t* cr, int variant);        // 0..3
void DrawBreakable(cairo_t* cr, int variant);   // 0..2
void DrawBomb(cairo_t* cr, int variant);        // 0..1
void DrawCollapsing(cairo_t* cr, int variant);  // 0..2
void DrawHeavySteel(cairo_t* cr, int variant);  // 0..2
void DrawHeavyStone(cairo_t* cr, int variant);  // 0..2
void DrawExit(cairo_t* cr);
// The exit's lit doorway and its glow alone, over whatever is already drawn.
void DrawDoorway(cairo_t* cr);
void DrawExplosive(cairo_t* cr, int variant);  // 0..1
void DrawBigExplosive(cairo_t* cr);
void DrawStand(cairo_t* cr);
void DrawSpikes(cairo_t* cr);
void DrawBoulder(cairo_t* cr);
void DrawBuiltBlock(cairo_t* cr);
// Stand plus a tool to pick up; glint 0 is the plain item, 1..4 a passing sparkle.
void DrawItem(cairo_t* cr, Tool tool, int glint);
// The block being built, frame 1..5 rising from the bottom; transparent above it.
void DrawBuilding(cairo_t* cr, int frame);

}  // namespace assetgen
