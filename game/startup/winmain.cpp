// The program's entry: the start dialog, the game window in the chosen mode, the game object
// and everything it loads behind one splash frame, the main loop, and the teardown in reverse.
// Holds no game rule; every step calls the part of the game or engine that owns it.
#include <cstdio>

#include "engine/glyph_tables.h"
#include "engine/k_graphic.h"
#include "engine/k_input.h"
#include "engine/k_misc_tools.h"
#include "engine/k_text.h"
#include "engine/k_window.h"
#include "game/control/input_hook.h"
#include "game/control/screen.h"
#include "game/drawing/fonts.h"
#include "game/startup/program_globals.h"
#include "game/startup/start_dialog.h"
#include "game/ui/interface.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "platform/crt.h"
#include "platform/entry.h"

namespace {

// Opens the window in the mode the dialog chose and sets the game's screen size to match.
bool OpenGameWindow() {
    if (g_windowed != 0) {
        g_screenWidth = 480;
        g_screenHeight = 415;
        return KWindow::CreateGameWindow(480, 415, -1, 1, "Squadlings");
    }
    g_screenWidth = 640;
    g_screenHeight = 480;
    return KWindow::CreateGameWindow(640, 480, 16, 0, "Squadlings");
}

KText* LoadFont(const char* name, const short (*glyphs)[7]) {
    return new KText(KMiscTools::MakeFilePath(name), glyphs);
}

void CloseWindowObject() {
    KWindow::Destroy();
    delete g_window;
    g_window = nullptr;
}

// Everything from the tile size to the title music, in the order the loading must run: the
// interface pictures and the first font come before the splash frame, which can use nothing
// else; the sounds, the game's pictures and the other fonts load while it shows.
void StartGame() {
    SetPlayTiles();
    KGraphic::SetView(0, 0, 0, 1.0f, 0);
    KWindow::SetWindowProcHook(GameMessageHook);
    KGraphic::SetTextureFilter(1);
    KInput::HideMouse();
    KWindow::SetMaxFrameRate(50);
    KMiscTools::InitModuleFolder();
    plat::crt_srand(KMiscTools::GetMilliseconds());
    g_interface.LoadImages();
    g_font = LoadFont("images\\standard8pt.tga", g_glyphs8pt);
    KGraphic::SetClearColor(0, 0, 0, 1);
    KGraphic::SetView(0, 0, 0, 1.0f, 1);
    g_interface.Draw();
    KWindow::Flip(1, 1);
    g_game->LoadSounds();
    g_game->LoadGraphics();
    g_font16 = LoadFont("images\\standard16pt.tga", g_glyphs16pt);
    g_font8b = LoadFont("images\\standard8pt2.tga", g_glyphs8pt);
    g_game->PlayMusic(0);
}

}  // namespace

int WinMain(w32::HINSTANCE, w32::HINSTANCE, w32::LPSTR, int) {
    KMiscTools::InitModuleFolder();
    if (!RunStartDialog()) return 0;
    g_window = new KWindow();
    if (!OpenGameWindow()) {
        // Most often there is no display to show the window on (the start dialog, which needs
        // one too, then counted as Play). The settings were saved when the dialog closed.
        std::fprintf(stderr,
                     "Squadlings: the game window (%d x %d, %s) could not be opened; is a "
                     "display available?\n",
                     g_screenWidth, g_screenHeight, g_windowed != 0 ? "windowed" : "full screen");
        CloseWindowObject();
        return 1;
    }
    g_game = new CGame();
    StartGame();
    g_screen.Run();

    KWindow::SetWindowProcHook(nullptr);
    delete g_game;
    g_game = nullptr;
    CloseWindowObject();
    return 0;
}
