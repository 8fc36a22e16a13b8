// The end of every frame: swap, one message, the frame-rate cap and the wait while the window
// is behind another; plus the message pump and the quit flag. Main thread only; the window
// procedure and the game's hook run inside these calls.
#include <GL/gl.h>

#include "engine/k_graphic.h"
#include "engine/k_misc_tools.h"
#include "engine/k_window.h"
#include "platform/win32.h"

uint32_t g_frameTimeMs = 14;
uint32_t g_lastFlipTime = 0;

namespace {

// Set while a present waits for the window to come to the front. A present made from inside
// that wait (painting in the background) must not start a second wait of its own.
bool g_waitingInBackground = false;

bool WindowExists() {
    return g_hwnd != nullptr && w32::IsWindow(g_hwnd);
}

void WaitWhileInBackground() {
    g_waitingInBackground = true;
    // A close request also ends the wait, so the program can quit from the background.
    while (WindowExists() && !KWindow::IsForeground() && !g_quitRequested) {
        w32::MSG msg;
        const w32::BOOL result = w32::GetMessageA(&msg, nullptr, 0, 0);
        if (result < 0) break;
        if (result > 0) {
            w32::TranslateMessage(&msg);
            w32::DispatchMessageA(&msg);
        }
    }
    g_waitingInBackground = false;
}

}  // namespace

void KWindow::Flip(uint8_t waitWhileInactive, uint8_t resetView) {
    const uint32_t start = KMiscTools::GetMilliseconds();
    if (g_hasSwapControl && g_wglSwapIntervalEXT != nullptr) g_wglSwapIntervalEXT(1);
    if (g_hdc != nullptr) w32::SwapBuffers(g_hdc);
    if (resetView == 1) KGraphic::ResetView();
    PumpMessage();
    // The very first present (no present ended yet) never waits.
    if (g_frameTimeMs > 0 && g_lastFlipTime != 0 && start - g_lastFlipTime <= g_frameTimeMs) {
        while (KMiscTools::GetMilliseconds() - g_lastFlipTime < g_frameTimeMs) {
        }
    }
    g_lastFlipTime = KMiscTools::GetMilliseconds();
    if (waitWhileInactive && !IsForeground() && !g_waitingInBackground) WaitWhileInBackground();
}

void KWindow::SetMaxFrameRate(int fps) {
    g_frameTimeMs = fps > 0 ? 1000u / fps : 0;
}

void KWindow::PumpMessage() {
    w32::MSG msg;
    if (w32::PeekMessageA(&msg, nullptr, 0, 0, w32::PM_REMOVE)) {
        w32::TranslateMessage(&msg);
        w32::DispatchMessageA(&msg);
    }
}

bool KWindow::IsQuitRequested() {
    return g_quitRequested != 0;
}

void KWindow::RequestQuit() {
    g_quitRequested = 1;
    w32::PostQuitMessage(0);
}
