// Drawing pictures and untextured shapes, the 2-D view and the screen settings. Callers give
// screen pixels from the top-left, y down; the view has y up. Without a GL context (headless
// runs) every operation here only keeps its settings and draws nothing.
#include <GL/gl.h>
#include <GL/glext.h>
#include <malloc.h>

#include <cmath>

#include "engine/k_graphic.h"
#include "engine/k_window.h"

namespace {

// Marks the binding as unknown, so that the next Bind sets up the target and texture again instead
// of returning early.
constexpr uint32_t kNoTexture = 0xFFFFFFFFu;

// Blocks from this size up get a mapping of their own. Above the renderer's 68 KB working blocks,
// which it takes and frees many times a frame: below them each frame would map and unmap them.
constexpr int kMmapThreshold = 128 * 1024;

bool HasContext() {
    return g_hglrc != nullptr;
}

// Cuts toward zero, so 2.9 gives 2 and -2.9 gives -2.
int Trunc(float v) {
    return static_cast<int>(v);
}

// Leaves untextured shapes to be drawn in plain colour. Callers must also reset g_boundTexture, or
// the next Bind could return early with texturing still off.
void DisableTextureTargets() {
    glDisable(GL_TEXTURE_2D);
    if (KWindow::HasTextureRectangle()) glDisable(kTextureRectangleTarget);
}

}  // namespace

void KGraphic::SetScreenSize(uint16_t width, uint16_t height, uint16_t depth) {
    g_graphicScreenWidth = width;
    g_graphicScreenHeight = height;
    g_graphicScreenDepth = depth;
    SetTextureFilter(0);
    if (!HasContext()) return;
    // The software renderer compiles a program for each new mix of draw states and frees most
    // of what it used at once. The allocator's mmap limit slides up to the largest block freed
    // (a picture upload frees half a megabyte), so those passing blocks are then carved from the
    // heap, and their freed pages stay resident among the kept ones. A fixed limit maps the large
    // ones (a picture upload) on their own and hands them back when freed; what the heap holds
    // free after a load goes back through ReleaseFreedMemory.
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_FLAT);
}

void KGraphic::ReleaseFreedMemory() {
    if (HasContext()) malloc_trim(0);
}

void KGraphic::SetClearColor(float red, float green, float blue, float alpha) {
    if (HasContext()) glClearColor(red, green, blue, alpha);
}

// GL applies the last matrix call to a vertex first: shift by (x, y), move the screen centre to
// the origin, zoom, rotate, move back. Zoom and rotation therefore turn about the screen centre,
// and x and y are scaled by the zoom too.
void KGraphic::SetView(float x, float y, float angle, float zoom, uint8_t clear) {
    g_boundTexture = kNoTexture;
    if (!HasContext()) return;
    const int w = g_graphicScreenWidth;
    const int h = g_graphicScreenHeight;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel, with the origin at the bottom-left.
    glOrtho(0, w, 0, h, -100, 100);
    if (clear == 1) glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The half sizes are whole numbers here and in the shift back, so they cancel exactly: a width
    // of 641 uses 320 both times.
    glTranslatef(static_cast<float>(w / 2), static_cast<float>(h / 2), 0);
    glRotatef(angle, 0, 0, 1);
    glScalef(zoom, zoom, 0);
    glTranslatef(static_cast<float>(-(w / 2)), static_cast<float>(-(h / 2)), 0);
    glTranslatef(x, y, 0);
    glDisable(GL_DEPTH_TEST);
}

void KGraphic::ResetView() {
    SetView(0, 0, 0, 1, 0);
}

void KGraphic::SetTextureFilter(uint8_t linear) {
    // Kept even without a context, as LoadPicture reads it for each texture it uploads.
    g_textureFilterLinear = linear;
    if (!HasContext()) return;
    const GLint filter = linear == 1 ? GL_LINEAR : GL_NEAREST;
    // Changes the texture now bound to the target; other loaded textures keep the filter they
    // have.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Without rectangle textures the driver would only reject these calls.
    if (KWindow::HasTextureRectangle()) {
        glTexParameteri(kTextureRectangleTarget, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(kTextureRectangleTarget, GL_TEXTURE_MAG_FILTER, filter);
    }
}

void KGraphic::DrawRect(float x1, float y1, float x2, float y2, float red, float green, float blue,
                        float alpha) {
    g_boundTexture = kNoTexture;
    if (!HasContext()) return;
    const float h = g_graphicScreenHeight;
    DisableTextureTargets();
    // Exactly 1 draws without blending; any other alpha mixes with what is already on screen.
    if (alpha == 1.0f) {
        glDisable(GL_BLEND);
        glColor3f(red, green, blue);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(red, green, blue, alpha);
    }
    glBegin(GL_QUADS);
    // On a 480-pixel-high screen, y1 = 10 becomes 470.
    glVertex2i(Trunc(x1), Trunc(h - y1));
    glVertex2i(Trunc(x2), Trunc(h - y1));
    glVertex2i(Trunc(x2), Trunc(h - y2));
    glVertex2i(Trunc(x1), Trunc(h - y2));
    glEnd();
    glDisable(GL_BLEND);
    // The current colour normally tints textured draws, and Blit doesn't set one, so a leftover
    // red would colour the next picture.
    glColor4f(1, 1, 1, 1);
}

// Blends even at alpha 1 and, unlike DrawRect, keeps the fractions of its end points.
void KGraphic::DrawLine(float x1, float y1, float x2, float y2, float red, float green, float blue,
                        float alpha) {
    g_boundTexture = kNoTexture;
    if (!HasContext()) return;
    const float h = g_graphicScreenHeight;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DisableTextureTargets();
    glColor4f(red, green, blue, alpha);
    glBegin(GL_LINES);
    glVertex2f(x1, h - y1);
    glVertex2f(x2, h - y2);
    glEnd();
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
}

// Makes no context check of its own; the blits do that first. The early return trusts
// g_boundTexture, so code that changes the binding or the enabled targets must update it.
void KGraphic::Bind() {
    if (g_boundTexture == textureName) return;
    if (textureTarget == kTextureRectangleTarget) {
        glEnable(kTextureRectangleTarget);
        glDisable(GL_TEXTURE_2D);
    } else {
        // An enabled rectangle target takes precedence over GL_TEXTURE_2D, so it has to be off for
        // a 2-D texture to show.
        if (KWindow::HasTextureRectangle()) glDisable(kTextureRectangleTarget);
        glEnable(GL_TEXTURE_2D);
    }
    glBindTexture(textureTarget, textureName);
    g_boundTexture = textureName;
}

// A 2-D texture is addressed from 0 to 1 and a rectangle texture in texels. In a 128-wide 2-D
// texture, s = 64 becomes 0.5, even if the picture fills just part of that width. The size tests
// prevent a division by zero.
void KGraphic::TexCoord(float s, float t) const {
    if (textureTarget == kTexture2DTarget && textureWidth > 0 && textureHeight > 0) {
        glTexCoord2f(s / textureWidth, t / textureHeight);
    } else {
        glTexCoord2f(s, t);
    }
}

// Takes the top-left corner in y-up coordinates and extends right and down. A 32 x 32 source at x
// = 100, y = 380 covers x 100 to 132 and y 348 to 380. The far corners are held in 16 bits, so
// they must lie between -32768 and 32767.
void KGraphic::DrawSourceRect(float sx1, float sy1, float sx2, float sy2, int x, int y,
                              uint8_t flipX, uint8_t flipY) {
    const int16_t yb = static_cast<int16_t>(y - Trunc(sy2 - sy1));
    const int16_t xr = static_cast<int16_t>(x + Trunc(sx2 - sx1));
    // Texture points at the corners (x, y), (x, yb), (xr, yb), (xr, y) as the flips choose.
    const float left = flipX ? sx2 : sx1;
    // A flip swaps the texture edges and leaves the corners alone, so the picture stays in the
    // same place.
    const float right = flipX ? sx1 : sx2;
    const float top = flipY ? sy2 : sy1;
    const float bottom = flipY ? sy1 : sy2;
    glBegin(GL_QUADS);
    TexCoord(left, top);
    glVertex2i(x, y);
    TexCoord(left, bottom);
    glVertex2i(x, yb);
    TexCoord(right, bottom);
    glVertex2i(xr, yb);
    TexCoord(right, top);
    glVertex2i(xr, y);
    glEnd();
}

// A picture without a texture (nothing loaded, or a headless load) draws nothing.

void KGraphic::Blit(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy,
                    uint8_t flipX, uint8_t flipY) {
    if (!HasContext() || textureName == 0) return;
    Bind();
    // With blending off, the texture's alpha does not mix the picture with the background.
    glDisable(GL_BLEND);
    glPushMatrix();
    DrawSourceRect(sx1, sy1, sx2, sy2, dx, g_graphicScreenHeight - dy, flipX, flipY);
    glPopMatrix();
}

void KGraphic::BlitAlpha(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy,
                         uint8_t flipX, uint8_t flipY) {
    if (!HasContext() || textureName == 0) return;
    Bind();
    glEnable(GL_BLEND);
    // Set again for each draw, because DrawRect and DrawLine install their own blend function.
    glBlendFunc(blendSource, blendDestination);
    glPushMatrix();
    DrawSourceRect(sx1, sy1, sx2, sy2, dx, g_graphicScreenHeight - dy, flipX, flipY);
    glPopMatrix();
}

void KGraphic::BlitRotoZoom(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy,
                            float angle, float zoom, uint8_t flipX, uint8_t flipY) {
    // A zoom of 0 would shrink the quad to a point.
    if (zoom == 0.0f) return;
    if (!HasContext() || textureName == 0) return;
    const float hw = (sx2 - sx1) * 0.5f;
    const float hh = (sy2 - sy1) * 0.5f;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // Moves the origin to the picture's centre so that it turns and grows in place. A 32 x 32
    // source at dx = 100, dy = 50 on a 480-high screen has its centre at (116, 414), and its quad
    // then starts at (-16, 16).
    glTranslatef(dx + hw, (g_graphicScreenHeight - dy) - hh, 0);
    glRotatef(angle, 0, 0, 1);
    glScalef(zoom, zoom, 0);
    Bind();
    glDisable(GL_BLEND);
    glPushMatrix();
    DrawSourceRect(sx1, sy1, sx2, sy2, Trunc(-hw), Trunc(hh), flipX, flipY);
    glPopMatrix();
    glPopMatrix();
}

void KGraphic::BlitAlphaRotoZoom(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy,
                                 float angle, float zoom, float alpha, uint8_t flipX,
                                 uint8_t flipY) {
    // Written as a negation so that a NaN alpha is refused as well.
    if (zoom == 0.0f || !(alpha > 0.0f)) return;
    if (!HasContext() || textureName == 0) return;
    const float hw = (sx2 - sx1) * 0.5f;
    const float hh = (sy2 - sy1) * 0.5f;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // With no turn or zoom the quad goes straight to its screen position, just as in BlitAlpha.
    // This avoids the half-pixel shift that halving an odd size brings: 33 / 2 = 16.5 is cut to
    // 16.
    const bool transformed = angle != 0.0f || zoom != 1.0f;
    if (transformed) {
        glTranslatef(dx + hw, (g_graphicScreenHeight - dy) - hh, 0);
        if (angle != 0.0f) glRotatef(angle, 0, 0, 1);
        if (zoom != 1.0f) glScalef(zoom, zoom, 0);
    }
    // Fades the picture through the current colour. At alpha 1 this relies on the colour already
    // being white, which is why it is restored after the draw.
    if (alpha != 1.0f) glColor4f(1, 1, 1, alpha);
    Bind();
    glEnable(GL_BLEND);
    glBlendFunc(blendSource, blendDestination);
    glPushMatrix();
    if (transformed) {
        DrawSourceRect(sx1, sy1, sx2, sy2, Trunc(-hw), Trunc(hh), flipX, flipY);
    } else {
        DrawSourceRect(sx1, sy1, sx2, sy2, dx, g_graphicScreenHeight - dy, flipX, flipY);
    }
    glPopMatrix();
    glColor4f(1, 1, 1, 1);
    glPopMatrix();
}

// Pairs each texture point with the screen point of the same number. The points must run around
// the outline in order, or the quad crosses itself.
void KGraphic::BlitQuad(float s1, float t1, float s2, float t2, float s3, float t3, float s4,
                        float t4, float x1, float y1, float x2, float y2, float x3, float y3,
                        float x4, float y4) {
    if (!HasContext() || textureName == 0) return;
    const float h = g_graphicScreenHeight;
    Bind();
    glEnable(GL_BLEND);
    glBlendFunc(blendSource, blendDestination);
    glPushMatrix();
    if (textureTarget == kTextureRectangleTarget) {
        // Bind returns early when this texture is already the bound one, so the targets are set
        // here in that case too.
        glEnable(kTextureRectangleTarget);
        glDisable(GL_TEXTURE_2D);
    }
    glBegin(GL_QUADS);
    TexCoord(s1, t1);
    glVertex2i(Trunc(x1), Trunc(h - y1));
    TexCoord(s2, t2);
    glVertex2i(Trunc(x2), Trunc(h - y2));
    TexCoord(s3, t3);
    glVertex2i(Trunc(x3), Trunc(h - y3));
    TexCoord(s4, t4);
    glVertex2i(Trunc(x4), Trunc(h - y4));
    glEnd();
    glPopMatrix();
}
