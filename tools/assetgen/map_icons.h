// The command icons shown over the map and on the toolbar, the mouse pointers and the crumble
// frames: everything in tiles2 that is transparent around its object, each in a 32 x 32 box.
#pragma once

#include <cairo/cairo.h>

namespace assetgen {

enum class Icon {
    WalkLeft,
    WalkRight,
    JumpLeft,
    JumpRight,
    ClimbLeft,
    ClimbRight,
    ShootTarget,
    DigTarget,
    BuildTarget,
    RocketTarget,
    Pointer,
    Restart,
    Menu,
    Marker,
    PushLeft,
    PushRight,
    DragPointer,
    NextSoldier
};

void DrawIcon(cairo_t* cr, Icon icon);
// A block falling apart: frame 0 cracked, 1 breaking, 2 apart, 3 rubble, 4 dust.
void DrawCrumble(cairo_t* cr, int frame);

}  // namespace assetgen
