// Real input for tests of real windows: connections of its own to the X display, to find a
// window by its title, move, warp and click the pointer and press keys through XTest, and
// read back what the window shows. Only tests use it; the game never sees X directly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sqtest {

class XInput {
public:
    XInput();  // opens the display named by DISPLAY
    ~XInput();
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    // False without a display or without the XTest extension.
    bool Ok() const;

    // The viewable top-level window with this title, waiting up to timeoutMs for it to
    // appear; 0 when none did. `except` is a window that no longer counts (the last one).
    unsigned long WaitForWindow(const std::string& title, int timeoutMs, unsigned long except = 0);
    // Waits until no viewable window has this title (a closed one may take a moment to go);
    // false on timeout.
    bool WaitForNoWindow(const std::string& title, int timeoutMs);
    // Waits until the window (or one inside it) has the keyboard focus; false on timeout.
    bool WaitForFocus(unsigned long window, int timeoutMs);
    // The screen position of the window's top left pixel.
    bool Origin(unsigned long window, int* x, int* y);

    // The pointer as a device moves it (with raw motion), to screen pixels.
    void MoveTo(int x, int y);
    // The pointer put somewhere directly, as remote-desktop tools do: no device moved.
    void Warp(int x, int y);
    // A left click at screen pixels: a move there, the button down and up.
    void Click(int x, int y);
    // Presses and releases the key named by its keysym ("Tab", "space", "Return", "F4"),
    // holding the modifier keys given ("Shift_L", "Alt_L") around it. False, and nothing
    // sent, for a name the keyboard has no key for.
    bool Key(const std::string& keysym, const std::vector<std::string>& modifiers = {});

    // Asks the window to close, as a window manager's close box does (WM_DELETE_WINDOW).
    void RequestClose(unsigned long window);

    // The window's pixels as RGBA, top row first; empty when it cannot be read.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
    };
    Picture Capture(unsigned long window);

private:
    void* connection_ = nullptr;  // XCB: look-ups, pictures, close requests
    void* display_ = nullptr;     // Xlib: XTest input only
    bool xtest_ = false;
};

}  // namespace sqtest
