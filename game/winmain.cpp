// The program's entry. Until start-up is built, it only returns.
#include "platform/entry.h"

int WinMain(w32::HINSTANCE, w32::HINSTANCE, w32::LPSTR, int) { return 0; }
