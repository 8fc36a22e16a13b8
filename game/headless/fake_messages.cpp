// The made-up messages of the mouse and the keys, sent to the input hook as the window
// procedure sends the real ones.
#include "game/headless/fake_messages.h"

#include "game/control/input_hook.h"
#include "platform/win32_window.h"

namespace {

// A window handle the hook accepts; it is never looked into.
w32::HWND FakeWindow() {
    static char record;
    return reinterpret_cast<w32::HWND>(&record);
}

w32::LPARAM Point(int x, int y) {
    return w32::MAKELPARAM(static_cast<w32::WORD>(x), static_cast<w32::WORD>(y));
}

}  // namespace

void SendPress(int x, int y) {
    GameMessageHook(FakeWindow(), w32::WM_LBUTTONDOWN, w32::MK_LBUTTON, Point(x, y));
}

void SendRelease(int x, int y) {
    GameMessageHook(FakeWindow(), w32::WM_LBUTTONUP, 0, Point(x, y));
}

void SendMove(int x, int y, bool buttonHeld) {
    GameMessageHook(FakeWindow(), w32::WM_MOUSEMOVE, buttonHeld ? w32::MK_LBUTTON : 0, Point(x, y));
}

void SendKeyDown(int key) {
    GameMessageHook(FakeWindow(), w32::WM_KEYDOWN, static_cast<w32::WPARAM>(key), 1);
}

void SendKeyUp(int key) {
    GameMessageHook(FakeWindow(), w32::WM_KEYUP, static_cast<w32::WPARAM>(key),
                    static_cast<w32::LPARAM>(0xC0000001u));
}

void SendClick(int x, int y) {
    SendMove(x, y, false);
    SendPress(x, y);
    SendRelease(x, y);
}
