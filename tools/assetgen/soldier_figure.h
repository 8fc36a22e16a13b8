// The soldier figure: a pose (where hips, hands and feet are) turned into a drawn little
// soldier facing right. Arms and legs are placed by two-bone reach, so a pose names only the
// points that matter to the game (feet on the floor line, hands on a block, muzzle positions).
#pragma once

#include <cairo/cairo.h>

namespace assetgen {

struct Vec {
    double x = 0, y = 0;
};

enum class Held { None, Rifle, Pickaxe, Launcher };

struct Pose {
    Vec hip{25, 33};
    double lean = 0;                              // radians, positive leans forward (to the right)
    double headTilt = 0;                          // radians, added to the lean for the head
    Vec footBack{23, 43.5}, footFront{27, 43.5};  // ankles
    Vec handBack{22, 33}, handFront{28, 33};
    Held held = Held::None;
    Vec heldFrom, heldTo;  // rifle stock to muzzle, pickaxe grip to head, launcher rear to mouth
    double alpha = 1.0;
    double scale = 1.0;  // about the point between the feet
    double roll = 0;     // whole-figure rotation about the feet (lying down), radians
    Vec shift;           // moves the whole figure after the roll
    bool eyesClosed = false;
};

void DrawSoldier(cairo_t* cr, const Pose& pose);

// Shoulder point of a pose, for placing hands relative to it.
Vec ShoulderOf(const Pose& pose);

}  // namespace assetgen
