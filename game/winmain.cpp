// The program's entry until the game's own start-up is built: opens the game's window through
// the engine (windowed, 480 x 415) and presents black frames at 50 a second until it is
// closed. Holds no game logic.
#include "engine/k_graphic.h"
#include "engine/k_window.h"
#include "platform/entry.h"

int WinMain(w32::HINSTANCE, w32::HINSTANCE, w32::LPSTR, int) {
    KWindow* window = new KWindow();
    if (window->CreateGameWindow(480, 415, -1, 1, "Squadlings")) {
        KWindow::SetMaxFrameRate(50);
        while (!KWindow::IsQuitRequested()) {
            KWindow::PumpMessage();
            KGraphic::DrawRect(0, 0, 480, 415, 0, 0, 0, 1);
            KWindow::Flip(1, 1);
        }
    }
    KWindow::Destroy();
    delete window;
    return 0;
}
