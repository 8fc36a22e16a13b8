// What the video service's files ask of one another: the window records, the message queue,
// the keyboard, the cursor, the display modes and the GL context. Internal to platform/video;
// each group is headed by the file that defines it.
#pragma once

#include "platform/test_video.h"
#include "platform/win32_window.h"

struct SDL_Window;

namespace plat::video {

// ---- window.cpp ---------------------------------------------------------------------------

w32::HWND GameWindow();
bool VideoActive();
bool EnsureVideo();
bool ClientOrigin(w32::HWND window, int* x, int* y);
void ApplyFullScreen(const plat::test::DisplayMode* mode);
SDL_Window* SdlWindowOf(w32::HWND window);
w32::WNDPROC ProcedureOf(w32::HWND window);
bool PumpSdlEvents(int waitMs);

// ---- message_queue.cpp --------------------------------------------------------------------

// One input event as the queue sees it, before it becomes window messages. The SDL pump
// (window.cpp) turns each SDL event into one of these, the test mode's injected keys and mouse
// (keyboard.cpp, cursor.cpp) make them too, and the queue's tests feed them with no display.
enum class InputKind {
    MouseMotion,
    ButtonDown,
    ButtonUp,
    KeyDown,
    KeyUp,
    Close,
    Exposed,
    FocusGained,
    FocusLost,
};
enum class MouseButton { None, Left, Middle, Right };
struct InputEvent {
    InputKind kind = InputKind::MouseMotion;
    int x = 0;  // client coordinates for mouse events
    int y = 0;
    MouseButton button = MouseButton::None;  // the button that changed
    bool leftHeld = false;                   // buttons held after the event
    bool middleHeld = false;
    bool rightHeld = false;
    bool shift = false;  // modifier keys held
    bool ctrl = false;
    bool alt = false;
    int scanCode = 0;  // keys: the USB HID usage id (Escape 41, F6 63, A 4, Left 80)
    bool repeat = false;
};
// Turns one event for the window into messages on the thread's queue, with the queue rules.
void DeliverInputEvent(w32::HWND window, const InputEvent& event);
void ForgetWindowMessages(w32::HWND window);
void ResetQueue();

// ---- keyboard.cpp -------------------------------------------------------------------------

void SetInjectedKey(int virtualKey, bool down);
void ResetKeys();
// The virtual-key code for a HID usage id (0 when the key has none).
int VirtualKeyFromScanCode(int scanCode);

// ---- cursor.cpp ---------------------------------------------------------------------------

void ResetCursor();
void InvalidateCursorCache();

// ---- display_modes.cpp --------------------------------------------------------------------

bool DesktopMode(plat::test::DisplayMode* mode);
int RequestedDepth();
bool FakeDisplayActive();
void ResetDisplay();

// ---- gl_context.cpp -----------------------------------------------------------------------

void SetGlAttributes(int depthBits);
void ResetGl();
void DeleteAllContexts();

}  // namespace plat::video
