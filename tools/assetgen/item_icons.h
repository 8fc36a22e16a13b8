// The four tool pictures (pickaxe, bullets, rocket, block) and the rocket in flight, drawn at
// any size around a centre. The map items, the toolbar, the item-taken animations and the help
// page all use these, so a tool looks the same wherever it appears.
#pragma once

#include <cairo/cairo.h>

namespace assetgen {

enum class Tool { Pickaxe, Bullets, Rocket, Block };

// Draws the tool's picture centred on (cx, cy); size 1.0 fills about 24 px.
void DrawTool(cairo_t* cr, Tool tool, double cx, double cy, double size, double alpha = 1.0);
// The rocket in flight pointing along +x, centred on (cx, cy), about 26 px long at size 1.
void DrawFlyingRocket(cairo_t* cr, double cx, double cy, double size, bool flame);
// A four-pointed sparkle of the given radius.
void DrawSparkle(cairo_t* cr, double cx, double cy, double radius, double alpha);

}  // namespace assetgen
