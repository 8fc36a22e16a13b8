// The menus' input: the clicks of the intro, the main menu, the options, the level select,
// the in-game menu and the mission-failed and mission-complete screens, and their keys.
#include "engine/k_sound.h"
#include "engine/k_window.h"
#include "game/control/input_hook.h"
#include "game/control/screen.h"
#include "game/control/screen_input.h"
#include "game/ui/interface.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "platform/win32_window.h"

// Clicks are tested against rectangles held in g_interface and mostly answered by writing
// g_screen.state, which picks the handler for the next message. menuBox1 to menuBox3 serve several
// screens, so a box has a meaning only together with the state. Levels are started through
// g_game->levelIndex and NextLevel, and the two switches here reach the audio only through
// ApplyVolumes.
uint8_t g_soundOn = 1;
uint8_t g_musicOn = 1;

namespace {

void ApplyVolumes() {
    // Music comes first, then sound, and both are sent each time: with music on and sound off the
    // call gets 100 and 0.
    KSound::SetGlobalVolumes(g_musicOn ? 100 : 0, g_soundOn ? 100 : 0);
}

}  // namespace

void ReleaseInIntro() {
    g_interface.introCounter = 140;
}

void KeyDownInMainMenu(w32::WPARAM key) {
    if (key == static_cast<w32::WPARAM>(w32::VK_ESCAPE)) KWindow::RequestQuit();
}

void ReleaseInMainMenu(int x, int y) {
    if (g_interface.menuBox1.ContainsScreenPoint(x, y)) {
        ClickSound();
        g_screen.state = kStatePlay;
        // An index of -1 means no level has been started, so NextLevel moves to level 0. With any
        // other index the current level is simply shown again.
        if (g_game->levelIndex == -1) g_game->NextLevel();
    }
    if (g_interface.menuBox2.ContainsScreenPoint(x, y)) {
        ClickSound();
        // While the list is empty, ReleaseInLevelSelect finds no level to start.
        g_interface.levelButtons.clear();
        g_screen.state = kStateLevelSelect;
        g_screen.FadeIn();
    }
    if (g_interface.menuBox3.ContainsScreenPoint(x, y)) {
        ClickSound();
        g_screen.state = kStateOptions;
    }
}

void ReleaseInMissionFailed(int x, int y) {
    if (g_interface.menuBox1.ContainsScreenPoint(x, y)) {
        ClickSound();
        g_screen.state = kStatePlay;
        g_screen.FadeIn();
    } else if (g_interface.menuBox2.ContainsScreenPoint(x, y)) {
        ClickSound();
        g_screen.state = kStateMainMenu;
        g_screen.FadeIn();
    } else if (g_interface.menuBox3.ContainsScreenPoint(x, y)) {
        ClickSound();
        KWindow::RequestQuit();
    }
}

void ReleaseInLevelSelect(int x, int y) {
    for (size_t i = 0; i < g_interface.levelButtons.size(); ++i) {
        if (!g_interface.LevelButtonShown(i)) continue;
        if (!g_interface.levelButtons[i].ContainsScreenPoint(x, y)) continue;
        const int level = static_cast<int>(i);
        // Indices count from 0 and the highest level reached is itself open: with highestLevel 5,
        // buttons 0 to 5 respond and 6 does not.
        if (level > g_game->highestLevel) continue;
        // NextLevel advances the index by one, so the level before the chosen one is stored:
        // button 7 stores 6, button 0 stores -1.
        g_game->levelIndex = level - 1;
        g_screen.state = kStatePlay;
        g_game->NextLevel();
        // The level is loaded and the list is the menu's no more.
        break;
    }
    // A chosen level has set the state to play; without this return the same click could also hit
    // the back or page boxes.
    if (g_screen.state != kStateLevelSelect) return;
    if (g_interface.backBox.ContainsScreenPoint(x, y)) {
        g_screen.state = kStateMainMenu;
        g_screen.FadeIn();
        return;
    }
    if (g_interface.LevelPageCount() < 2) return;
    if (g_interface.previousPageBox.ContainsScreenPoint(x, y)) g_interface.TurnLevelPage(-1);
    if (g_interface.nextPageBox.ContainsScreenPoint(x, y)) g_interface.TurnLevelPage(1);
}

void KeyDownInLevelSelect(w32::WPARAM key) {
    if (key == static_cast<w32::WPARAM>(w32::VK_LEFT)) g_interface.TurnLevelPage(-1);
    if (key == static_cast<w32::WPARAM>(w32::VK_RIGHT)) g_interface.TurnLevelPage(1);
}

void ReleaseInOptions(int x, int y) {
    if (g_interface.menuBox1.ContainsScreenPoint(x, y)) {
        ClickSound();
        g_soundOn = g_soundOn ? 0 : 1;
        ApplyVolumes();
    }
    if (g_interface.menuBox2.ContainsScreenPoint(x, y)) {
        ClickSound();
        g_musicOn = g_musicOn ? 0 : 1;
        ApplyVolumes();
    }
    if (g_interface.menuBox3.ContainsScreenPoint(x, y)) {
        ClickSound();
        g_screen.state = kStateMainMenu;
    }
}

void ReleaseInGameMenu(int x, int y) {
    if (g_interface.menuBox1.ContainsScreenPoint(x, y)) g_screen.state = kStateGameMenuSinking;
    if (g_interface.menuBox2.ContainsScreenPoint(x, y)) {
        ClickSound();
        // Written directly rather than through SetScroll. A tile 32 pixels wide gives -16.
        g_screen.scrollX = -(g_tileWidth / 2);
        g_screen.scrollY = -(g_tileHeight / 2);
        g_screen.state = kStateMenuSliding;
        g_interface.levelButtons.clear();
    } else if (g_interface.menuBox3.ContainsScreenPoint(x, y)) {
        KWindow::RequestQuit();
    }
}

void ReleaseInMissionComplete() {
    g_game->NextLevel();
    // Set after NextLevel, so play is the resulting state whatever that call leaves in it.
    g_screen.state = kStatePlay;
    g_screen.FadeIn();
}
