// The menus' look and the frame around the play screen: the dark gradient with the background
// picture and its mirror image, the wall tiles of the frame, the small title, the notice, the
// tool counts of the play state and the credit lines. Only draws; the frame tiles' flips are
// toggled around the draws that need them and always left as they were found.
#include <GL/gl.h>

#include <cstdio>

#include "engine/k_graphic.h"
#include "engine/k_text.h"
#include "engine/k_window.h"
#include "game/control/screen.h"
#include "game/drawing/fonts.h"
#include "game/ui/interface.h"
#include "game/ui/interface_layout.h"
#include "game/world/coordinates.h"

namespace {

// Frames of the frame's tile animation.
constexpr int kCornerTile = 0;
constexpr int kWallTile = 1;
constexpr int kSideWallTile = 2;

// Draws one frame tile with the flips asked for, restoring the animation's own flips after.
void DrawTile(CAnimation& tiles, int frame, int x, int y, bool flipX, bool flipY) {
    if (flipX) tiles.ToggleFlipX();
    if (flipY) tiles.ToggleFlipY();
    tiles.DrawFrame(frame, x, y);
    if (flipX) tiles.ToggleFlipX();
    if (flipY) tiles.ToggleFlipY();
}

// From a dark olive along the bottom edge to nothing at the top, over what is drawn already.
void DrawGradient(const ScreenMetrics& m) {
    if (!g_hglrc) return;
    const float w = static_cast<float>(m.screenW);
    const float h = static_cast<float>(m.screenH);
    const float r = 60.0f / 255.0f;
    const float g = 60.0f / 255.0f;
    const float b = 30.0f / 255.0f;
    glEnable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    if (KWindow::HasTextureRectangle()) glDisable(kTextureRectangleTarget);
    glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);
    // The view's own coordinates: origin at the bottom left, y up.
    glBegin(GL_POLYGON);
    glColor4f(r, g, b, 1.0f);
    glVertex2f(w, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glColor4f(r, g, b, 0.0f);
    glVertex2f(0.0f, h);
    glVertex2f(w, h);
    glEnd();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

}  // namespace

void CInterface::DrawMenuBackground() {
    // Also forgets the texture bound last, so the next picture binds and enables its own.
    KGraphic::ResetView();
    const ScreenMetrics m = CurrentMetrics();
    DrawGradient(m);
    const int half = m.screenW / 2;
    background.DrawCellStretched(0, 0, 0, half, m.screenH, 0, 0);
    background.DrawCellStretched(0, half, 0, half, m.screenH, 1, 0);
    DrawMenuFrame();
    DrawMenuOrnaments();
    const ScreenPoint at =
        NoticePosition(m, notice.GetFrameWidth(0), notice.GetFrameHeight(0), g_tileScale);
    notice.Draw(at.x, at.y);
}

void CInterface::DrawMenuFrame() {
    const ScreenMetrics m = CurrentMetrics();
    const FrameLayout f = ComputeFrameLayout(m);
    for (int i = 0; i < f.columns; ++i) {
        DrawTile(frameTiles, kWallTile, i * m.tileW, f.bottomLowerY, false, true);
        DrawTile(frameTiles, kWallTile, i * m.tileW, f.bottomUpperY, false, false);
    }
    DrawTile(frameTiles, kSideWallTile, f.leftX, f.lowerSideY1, false, false);
    DrawTile(frameTiles, kSideWallTile, f.leftX, f.lowerSideY2, false, false);
    DrawTile(frameTiles, kSideWallTile, f.rightX, f.lowerSideY1, true, false);
    DrawTile(frameTiles, kSideWallTile, f.rightX, f.lowerSideY2, true, false);
    DrawTile(frameTiles, kCornerTile, f.rightX, f.bottomUpperY, false, false);
    DrawTile(frameTiles, kCornerTile, f.leftX, f.bottomUpperY, true, false);
    const ScreenPoint title = SmallTitlePosition(m, titleSmall.GetFrameWidth(0));
    titleSmall.Draw(title.x, title.y);
}

void CInterface::DrawMenuOrnaments() {
    const ScreenMetrics m = CurrentMetrics();
    const FrameLayout f = ComputeFrameLayout(m);
    for (int i = 0; i < f.upperSideRows; ++i) {
        DrawTile(frameTiles, kSideWallTile, f.leftX, i * m.tileH, false, false);
        DrawTile(frameTiles, kSideWallTile, f.rightX, i * m.tileH, true, false);
    }
    for (int i = 0; i < f.columns; ++i) {
        DrawTile(frameTiles, kWallTile, i * m.tileW + f.topOffsetX, f.topY, false, true);
    }
    DrawTile(frameTiles, kCornerTile, f.rightX, f.topY, false, true);
    DrawTile(frameTiles, kCornerTile, f.leftX, f.topY, true, true);
    if (g_screen.state != kStatePlay || !g_font) return;
    for (int k = 0; k < kToolSlotCount; ++k) {
        char text[kToolCountBuffer];
        FormatToolCount(text, ToolCount(k));
        const ScreenPoint at = ToolCountPosition(m, k);
        g_font->DrawString(text, at.x, at.y, 0);
    }
}

void DrawCredits() {
    if (!g_font) return;
    const ScreenMetrics m = CurrentMetrics();
    for (int line = 0; line < 2; ++line) {
        char text[kCreditBuffer];
        std::snprintf(text, sizeof text, "%s", CreditLine(line));
        const ScreenPoint at = CreditPosition(m, line);
        g_font->DrawString(text, at.x, at.y, 0);
    }
}
