// The program's entry as the game defines it; platform/main.cpp calls it from main().
#pragma once

#include "platform/win32_types.h"

int WinMain(w32::HINSTANCE instance, w32::HINSTANCE previous, w32::LPSTR commandLine, int show);
