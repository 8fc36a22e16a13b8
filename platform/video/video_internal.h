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

void ForgetWindowMessages(w32::HWND window);
void ResetQueue();

// ---- keyboard.cpp -------------------------------------------------------------------------

void SetInjectedKey(int virtualKey, bool down);
void ResetKeys();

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
