// Real input for tests of real windows: a connection of its own to the X display that finds
// a window by its title, moves, warps and clicks the pointer and presses keys through XTest,
// and reads back what the window shows. Only tests use it; the game never sees X directly.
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
    // holding the modifier keys given ("Shift_L", "Alt_L") around it.
    void Key(const std::string& keysym, const std::vector<std::string>& modifiers = {});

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
    void* display_ = nullptr;
    bool xtest_ = false;
};

}  // namespace sqtest
