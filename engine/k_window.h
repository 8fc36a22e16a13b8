// KWindow: the program's one window, full screen or windowed, its OpenGL context and display
// mode, the window procedure with the game's message hook, and the end of every frame (present,
// pacing, message pump, waiting in the background). All state is global: there is one window;
// every operation is static, so it can be called on the object or on the class.
#pragma once

#include <cstdint>

#include "platform/win32_window.h"

// The game's hook, handed every window message before the engine looks at it.
using KWindowProcHook = w32::LRESULT (*)(w32::HWND, w32::UINT, w32::WPARAM, w32::LPARAM);
// wglSwapIntervalEXT.
using KSwapIntervalProc = w32::PFNWGLSWAPINTERVALEXTPROC;

extern int16_t g_windowWidth;
extern int16_t g_windowHeight;
// -1 keeps the desktop's depth.
extern int16_t g_windowDepth;
extern w32::HWND g_hwnd;
extern w32::HDC g_hdc;
extern w32::HGLRC g_hglrc;
// The display's settings as last enumerated.
extern w32::DEVMODEA g_displayMode;
extern uint8_t g_fullScreen;
extern uint8_t g_quitRequested;
extern KWindowProcHook g_messageHook;
extern uint8_t g_hasSwapControl;
extern KSwapIntervalProc g_wglSwapIntervalEXT;
extern uint8_t g_hasTextureRectangle;
// Least milliseconds from the end of one present to the end of the next; 0 = no limit.
extern uint32_t g_frameTimeMs;
// The millisecond clock at the end of the last present; 0 at start.
extern uint32_t g_lastFlipTime;

class KWindow {
public:
    KWindow();

    static bool CreateGameWindow(int16_t width, int16_t height, int16_t depth, uint8_t windowed,
                                 const char* title);
    static void Destroy();
    static void SetWindowProcHook(KWindowProcHook hook);
    static bool HasTextureRectangle();
    static void SetTitle(const char* title);
    static bool IsForeground();

    // Steps of the window's creation and life.
    static bool CreateGLContext(int16_t depth);
    static int SetupPixelFormat(w32::HDC dc, w32::PIXELFORMATDESCRIPTOR* format, int16_t depth);
    static bool ChangeDisplayMode(int16_t width, int16_t height, int16_t depth);
    static void RestoreDisplayMode();
    static w32::LRESULT WindowProc(w32::HWND window, w32::UINT message, w32::WPARAM wParam,
                                   w32::LPARAM lParam);

    // The end of a frame.
    static void Flip(uint8_t waitWhileInactive, uint8_t resetView);
    static void SetMaxFrameRate(int fps);
    static void PumpMessage();
    static bool IsQuitRequested();
    static void RequestQuit();
};

// Viewport, matrices, shading, clear values and depth test of a new context.
void InitGL(int width, int height);
