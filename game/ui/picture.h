// CPicture: one command icon: its box (one tile, world pixels), its type, the offset of its
// target cell from the selected soldier, its alpha and a shared image cell.
#pragma once

#include <boost/shared_ptr.hpp>

#include "game/world/bounding_box.h"

class CTile;

class CPicture {
public:
    CPicture() = default;

    CBoundingBox* GetBox() { return &box; }
    void SetImage(boost::shared_ptr<CTile> tile) { image = tile; }
    int GetType() const { return type; }
    void SetType(int value) { type = value; }
    void SetDelta(int ddx, int ddy) {
        deltaX = ddx;
        deltaY = ddy;
    }
    int GetDeltaX() const { return deltaX; }
    int GetDeltaY() const { return deltaY; }
    void SetAlpha(float value) { alpha = value; }
    // The shared tile is drawn at this icon's alpha and set back to opaque afterwards.
    void Draw();

    CBoundingBox box;
    boost::shared_ptr<CTile> image;
    int type = 0;
    int deltaX = 0;
    int deltaY = 0;
    float alpha = 1.0f;
};
