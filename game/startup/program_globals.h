// The window object that the start-up creates and owns. WinMain sets it; nothing here
// creates it. The game's fonts are declared in game/drawing/fonts.h.
#pragma once

class KWindow;

// The window object, owned by WinMain; null before the window is made and after shutdown.
extern KWindow* g_window;
