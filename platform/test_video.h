// Test hooks of the video service: injected input that keeps the key state and the cursor in
// step, foreground control, a per-frame callback, back-buffer screenshots, a fake display and
// the GL extension filter. Inert unless test mode is on (platform/test_mode.h), except where
// a function says otherwise. No SDL type appears here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32_window.h"

namespace plat::test {

// ---- injected input ----------------------------------------------------------------------
// Each helper posts its message to the game window (the newest window created) and updates,
// at once, the virtual key state that GetAsyncKeyState reads and the virtual cursor that
// GetCursorPos reads. Points are client coordinates; y < 0 lies above the client area.
// buttons is a set of MK_* flags held during the move.
void MouseMove(int x, int y, w32::WPARAM buttons = 0);
void Press(int x, int y);    // left button down at (x, y)
void Release(int x, int y);  // left button up at (x, y)
void Click(int x, int y);    // Press then Release
void KeyDown(int virtualKey);
void KeyUp(int virtualKey);
void Key(int virtualKey);  // KeyDown then KeyUp
// Moves the virtual cursor without posting anything (a pointer resting over the title bar).
void SetCursorClientPos(int x, int y);
// Posts WM_CLOSE to the game window, as the window manager's close box does.
void PostClose();

// ---- foreground --------------------------------------------------------------------------
// In test mode the game window is the foreground window unless a test sets false here.
void SetForeground(bool gameWindowInFront);

// ---- frames ------------------------------------------------------------------------------
// Called from SwapBuffers before the swap, with the context current and the frame's picture in
// the back buffer; frameNo counts swaps from 0. An empty function removes it.
using FrameCallback = std::function<void(int frameNo)>;
void SetFrameCallback(FrameCallback callback);
int SwapCount();

// ---- screenshots -------------------------------------------------------------------------
// The current context's back buffer as RGBA8, top row first. False without a current context.
bool ReadBackBuffer(std::vector<uint8_t>* rgba, int* width, int* height);
// ReadBackBuffer written as an RGBA PNG (written whole through a temporary file, or not at all).
bool SaveBackBufferPng(const std::string& path);
// Asks SwapBuffers to save the back buffer of the given frame (after the frame callback).
void ScreenshotAtFrame(int frameNo, const std::string& path);
// Writes RGBA8 pixels (top row first) as a PNG; usable without GL.
bool WritePng(const std::string& path, const uint8_t* rgba, int width, int height);

// ---- display -----------------------------------------------------------------------------
struct DisplayMode {
    int width;
    int height;
    int refreshHz;  // 0 = unknown, as Xvfb reports
    int bitsPerPixel;
};
// Replaces the display's mode list; modes[0] is the desktop's current mode. Works in any mode.
void SetFakeDisplayModes(const std::vector<DisplayMode>& modes);
// Back to the real display.
void ClearFakeDisplayModes();
// The full-screen mode that ChangeDisplaySettingsA has made pending (false when none).
bool PendingFullScreenMode(DisplayMode* mode);
// How many times the game window was switched into or out of full screen.
int FullScreenSwitchCount();

// ---- GL ----------------------------------------------------------------------------------
// Hides an extension name from plat::GetGlExtensions (whole names only).
void HideGlExtension(const std::string& name);
void ClearHiddenGlExtensions();

// ---- cursor ------------------------------------------------------------------------------
// The ShowCursor display count, and how many times the system cursor's visibility was changed.
int CursorDisplayCount();
int CursorVisibilityChanges();
bool CursorVisible();

// ---- the queue core ----------------------------------------------------------------------
// Input reaches the queue as events through plat::video::DeliverInputEvent (the service's
// internal header, platform/video/video_internal.h), the injected mouse and keys above too.
size_t QueuedMessageCount();

// Empties the queue and clears injected key state, the virtual cursor, the frame callback,
// scheduled screenshots, hidden extensions, fake modes and the foreground override.
void ResetVideo();

}  // namespace plat::test
