// CTextButton: a box with a text label, one entry of the level-select list. Its drawing
// belongs to the menu screens; here it is the box and the label.
#pragma once

#include <string>

#include "game/bounding_box.h"

class CTextButton : public CBoundingBox {
public:
    CTextButton() = default;
    ~CTextButton() override = default;
    CTextButton(const CTextButton&) = default;
    CTextButton& operator=(const CTextButton&) = default;

    std::string label;
};
