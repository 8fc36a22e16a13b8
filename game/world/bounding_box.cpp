// Box moves, screen conversions and the hit test; the outline is four engine lines.
#include "game/world/bounding_box.h"

#include "engine/k_graphic.h"
#include "game/control/screen.h"

void CBoundingBox::SetPosition(int x, int y) {
    // Both sizes are read before an edge moves, since they are differences of the edges: moving
    // left 10, right 52 to x = 100 gives right 142, while reading the width after setting left
    // would give -48.
    const int w = GetWidth();
    const int h = GetHeight();
    left = x;
    right = left + w;
    top = y;
    bottom = top + h;
}

void CBoundingBox::SetScreenPosition(int x, int y) {
    SetPosition(x + g_screen.GetScrollX(), y + g_screen.GetScrollY());
}

int CBoundingBox::GetScreenLeft() const {
    return left - g_screen.GetScrollX();
}
int CBoundingBox::GetScreenRight() const {
    return right - g_screen.GetScrollX();
}
int CBoundingBox::GetScreenTop() const {
    return top - g_screen.GetScrollY();
}
int CBoundingBox::GetScreenBottom() const {
    return bottom - g_screen.GetScrollY();
}

bool CBoundingBox::ContainsScreenPoint(int x, int y) const {
    // The point is shifted into world pixels instead of the four edges into screen pixels: at
    // scroll 100, x = 10 tests as 110.
    const int px = x + g_screen.GetScrollX();
    const int py = y + g_screen.GetScrollY();
    return left <= px && px <= right && top <= py && py <= bottom;
}

void CBoundingBox::DrawOutline(float r, float g, float b) {
    const float l = static_cast<float>(GetScreenLeft());
    const float rt = static_cast<float>(GetScreenRight());
    const float t = static_cast<float>(GetScreenTop());
    const float bt = static_cast<float>(GetScreenBottom());
    // The sides run clockwise from the top left corner, each starting where the previous one
    // ended.
    KGraphic::DrawLine(l, t, rt, t, r, g, b, 1.0f);
    KGraphic::DrawLine(rt, t, rt, bt, r, g, b, 1.0f);
    KGraphic::DrawLine(rt, bt, l, bt, r, g, b, 1.0f);
    KGraphic::DrawLine(l, bt, l, t, r, g, b, 1.0f);
}

void CBoundingBox::DrawDebugOutline() {
    // DrawOutline is virtual, so a derived class's override also draws this green outline.
    DrawOutline(0.0f, 1.0f, 0.0f);
}
