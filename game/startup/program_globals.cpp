// Storage of the window object pointer shared by the start-up and whoever asks for it.
// Kept apart from WinMain so that code which reads it links without the program's entry.
#include "game/startup/program_globals.h"

KWindow* g_window = nullptr;
