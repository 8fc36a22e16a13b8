// GameMessageHook: the game's whole reaction to the mouse and to Escape and F6, handed every
// window message by the engine's window procedure. By screen state it changes screens, drags
// the map, selects soldiers and turns clicks on command icons into orders, tool uses and map
// effects. Arrow keys are not handled here: the screen controller polls them.
#pragma once

#include <cstdint>

#include "platform/win32_window.h"

// Always 0; a message with a null window handle is ignored.
w32::LRESULT GameMessageHook(w32::HWND window, w32::UINT message, w32::WPARAM wParam,
                             w32::LPARAM lParam);

// The press that may start a map drag (client point; 0 and 0 when there is none) and the
// scroll at that press.
extern int32_t g_dragPressX;
extern int32_t g_dragPressY;
extern int32_t g_dragScrollX;
extern int32_t g_dragScrollY;
// The options screen's switches, held in memory only.
extern uint8_t g_soundOn;
extern uint8_t g_musicOn;
