// The game's global objects, defined together so that they are built in this order (the
// screen controller, then the interface) and destroyed in the reverse order at exit.
#include "game/control/screen.h"
#include "game/drawing/fonts.h"
#include "game/ui/interface.h"
#include "game/world/game.h"

CGame* g_game = nullptr;
KText* g_font = nullptr;
KText* g_font16 = nullptr;
KText* g_font8b = nullptr;
uint8_t g_showCursor = 0;
int32_t g_flashBullets = 0;
int32_t g_flashAxes = 0;
int32_t g_flashRockets = 0;
int32_t g_flashBlocks = 0;
uint8_t g_toolJustChosen = 0;
CScreen g_screen;
CInterface g_interface;
