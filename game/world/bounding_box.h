// CBoundingBox: an axis-aligned rectangle in world pixels, with its screen position through
// the current scroll and an inclusive hit test. Holds no picture and owns nothing.
#pragma once

class CBoundingBox {
public:
    CBoundingBox() = default;
    virtual ~CBoundingBox() = default;
    CBoundingBox(const CBoundingBox&) = default;
    CBoundingBox& operator=(const CBoundingBox&) = default;

    int GetLeft() const { return left; }
    int GetRight() const { return right; }
    int GetTop() const { return top; }
    int GetBottom() const { return bottom; }
    int GetWidth() const { return right - left; }
    int GetHeight() const { return bottom - top; }
    void SetWidth(int w) { right = left + w; }
    void SetHeight(int h) { bottom = top + h; }
    void SetPosition(int x, int y);
    void SetScreenPosition(int x, int y);
    int GetScreenLeft() const;
    int GetScreenRight() const;
    int GetScreenTop() const;
    int GetScreenBottom() const;
    // Both edges belong to the box.
    bool ContainsScreenPoint(int x, int y) const;

    virtual void DrawOutline(float r, float g, float b);
    virtual void DrawDebugOutline();

    int left = 0;
    int right = 0;
    int top = 1;
    int bottom = 1;
};
