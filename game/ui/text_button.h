// CTextButton: a box with a text label and a radio indicator that shows whether the mouse is
// over it; one entry of the level-select list. Drawing only: clicks are the input hook's.
#pragma once

#include <cstdint>
#include <string>

#include "game/world/bounding_box.h"

class CTextButton : public CBoundingBox {
public:
    CTextButton() = default;
    ~CTextButton() override = default;
    CTextButton(const CTextButton&) = default;
    CTextButton& operator=(const CTextButton&) = default;

    // The label (at most 15 characters shown) in the current colour, then the indicator in
    // white: empty away from the mouse, red under it when locked, green when free.
    void Draw(uint8_t locked);

    std::string label;
};
