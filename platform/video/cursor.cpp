// The mouse pointer: its position in screen and client pixels, the cursor display count and
// the injected mouse of test mode. The system cursor is shown or hidden only when the count
// crosses zero, so a game that hides it every frame costs nothing.
#include <SDL.h>

#include "platform/test_mode.h"
#include "platform/test_video.h"
#include "platform/video/video_internal.h"
#include "platform/win32_window.h"

namespace {

// Windows lets the display count run without bound; a game that hides the cursor every frame
// then drives it down by fifty a second and the next "show until visible" loop runs for ages.
// The count stays within these limits, deep enough for any real nesting.
constexpr int kCountLimit = 32;

struct CursorState {
    int count = 0;  // the cursor is visible while the count is 0 or more
    int visibilityChanges = 0;
    int virtualX = 0;  // test mode: client coordinates of the game window
    int virtualY = 0;
    bool cacheValid = false;  // the real pointer, read once per message pump
    int cachedX = 0;
    int cachedY = 0;
};

CursorState& Cursor() {
    static CursorState cursor;
    return cursor;
}

void PostMouse(plat::video::InputKind kind, plat::video::MouseButton button, int x, int y,
               w32::WPARAM held) {
    CursorState& c = Cursor();
    c.virtualX = x;
    c.virtualY = y;
    w32::HWND game = plat::video::GameWindow();
    if (!game) return;
    plat::video::InputEvent e;
    e.kind = kind;
    e.button = button;
    e.x = x;
    e.y = y;
    e.leftHeld = (held & w32::MK_LBUTTON) != 0;
    e.rightHeld = (held & w32::MK_RBUTTON) != 0;
    e.middleHeld = (held & w32::MK_MBUTTON) != 0;
    e.shift = (held & w32::MK_SHIFT) != 0 || (w32::GetAsyncKeyState(w32::VK_SHIFT) & 0x8000);
    e.ctrl = (held & w32::MK_CONTROL) != 0 || (w32::GetAsyncKeyState(w32::VK_CONTROL) & 0x8000);
    plat::video::DeliverInputEvent(game, e);
}

// The pointer in screen pixels. Over one of the program's windows it is where that window's
// last pointer event put it: every move the window sees, a warp by another program included.
// SDL's global mouse state is only the fallback outside them: on X11 it is refreshed by raw
// device motion alone, so a pointer warped there would read as standing still.
void ReadPointer(int* x, int* y) {
    SDL_Window* under = SDL_GetMouseFocus();
    if (!under) {
        SDL_GetGlobalMouseState(x, y);
        return;
    }
    int left = 0;
    int top = 0;
    SDL_GetWindowPosition(under, &left, &top);
    SDL_GetMouseState(x, y);
    *x += left;
    *y += top;
}

}  // namespace

namespace plat::video {

void InvalidateCursorCache() {
    Cursor().cacheValid = false;
}

void ResetCursor() {
    CursorState& c = Cursor();
    bool wasVisible = c.count >= 0;
    c = CursorState{};
    if (!wasVisible && VideoActive()) SDL_ShowCursor(SDL_ENABLE);
}

}  // namespace plat::video

namespace w32 {

int ShowCursor(BOOL show) {
    CursorState& c = Cursor();
    bool wasVisible = c.count >= 0;
    if (show) {
        if (c.count < kCountLimit) ++c.count;
    } else {
        if (c.count > -kCountLimit) --c.count;
    }
    bool visible = c.count >= 0;
    if (visible != wasVisible) {
        ++c.visibilityChanges;
        if (plat::video::VideoActive()) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }
    return c.count;
}

BOOL GetCursorPos(POINT* point) {
    if (!point) return FALSE;
    CursorState& c = Cursor();
    if (plat::test::IsEnabled()) {
        int ox = 0;
        int oy = 0;
        plat::video::ClientOrigin(plat::video::GameWindow(), &ox, &oy);
        point->x = c.virtualX + ox;
        point->y = c.virtualY + oy;
        return TRUE;
    }
    if (!plat::video::VideoActive()) {
        point->x = 0;
        point->y = 0;
        return TRUE;
    }
    // The position only changes between pumps, so it is read once per pump.
    if (!c.cacheValid) {
        ReadPointer(&c.cachedX, &c.cachedY);
        c.cacheValid = true;
    }
    point->x = c.cachedX;
    point->y = c.cachedY;
    return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
    if (!point) return FALSE;
    int ox = 0;
    int oy = 0;
    if (!plat::video::ClientOrigin(window, &ox, &oy)) return FALSE;
    point->x -= ox;
    point->y -= oy;
    return TRUE;
}

}  // namespace w32

namespace plat::test {

void MouseMove(int x, int y, w32::WPARAM buttons) {
    PostMouse(video::InputKind::MouseMotion, video::MouseButton::None, x, y, buttons);
}

void Press(int x, int y) {
    video::SetInjectedKey(w32::VK_LBUTTON, true);
    PostMouse(video::InputKind::ButtonDown, video::MouseButton::Left, x, y, w32::MK_LBUTTON);
}

void Release(int x, int y) {
    video::SetInjectedKey(w32::VK_LBUTTON, false);
    PostMouse(video::InputKind::ButtonUp, video::MouseButton::Left, x, y, 0);
}

void Click(int x, int y) {
    Press(x, y);
    Release(x, y);
}

void SetCursorClientPos(int x, int y) {
    Cursor().virtualX = x;
    Cursor().virtualY = y;
}

void PostClose() {
    w32::HWND game = video::GameWindow();
    if (game) w32::PostMessageA(game, w32::WM_CLOSE, 0, 0);
}

int CursorDisplayCount() {
    return Cursor().count;
}

int CursorVisibilityChanges() {
    return Cursor().visibilityChanges;
}

bool CursorVisible() {
    return Cursor().count >= 0;
}

}  // namespace plat::test
