// The commander who briefs the squad: a bust in three moods, for the mission panel, the
// failed screen and the complete screen.
#pragma once

#include <cairo/cairo.h>

namespace assetgen {

enum class Mood { Briefing, Disappointed, Proud };

// Draws the 128 x 160 portrait at the origin, transparent around the figure.
void DrawCommander(cairo_t* cr, Mood mood);

}  // namespace assetgen
