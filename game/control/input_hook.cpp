// The input hook: hands each window message to the input of the screen shown, by the screen
// controller's state. What each screen does with it lives in menu_input.cpp and
// play_input.cpp; nothing here changes the game by itself.
#include "game/control/input_hook.h"

#include "game/control/screen.h"
#include "game/control/screen_input.h"
#include "game/startup/sound_slots.h"
#include "game/world/game.h"

// GameMessageHook unpacks the client point once and passes plain coordinates on, so no handler
// touches lParam. Button releases go through Release, because the menus and play act when the
// button comes up, while presses and moves reach play alone. ClickSound is shared with the screen
// handlers and uses g_game unchecked; the hook tests that pointer before it dispatches anything.
void ClickSound() {
    g_game->PlaySoundSlot(kClickSound);
}

namespace {

void Release(int x, int y) {
    switch (g_screen.state) {
        case kStateIntro:
            ReleaseInIntro();
            break;
        case kStateMainMenu:
            ReleaseInMainMenu(x, y);
            break;
        case kStatePlay:
            ReleaseInPlay(x, y);
            break;
        case kStateMissionFailed:
            ReleaseInMissionFailed(x, y);
            break;
        case kStateLevelSelect:
            ReleaseInLevelSelect(x, y);
            break;
        case kStateOptions:
            ReleaseInOptions(x, y);
            break;
        case kStateGameMenu:
            ReleaseInGameMenu(x, y);
            break;
        case kStateMissionComplete:
            ReleaseInMissionComplete();
            break;
        // States without a case, such as kStateMenuSliding and kStateGameMenuSinking, end here, so
        // a click during them is dropped.
        default:
            break;
    }
}

}  // namespace

w32::LRESULT GameMessageHook(w32::HWND window, w32::UINT message, w32::WPARAM wParam,
                             w32::LPARAM lParam) {
    if (!window || !g_game) return 0;
    // Both halves come out unsigned: a coordinate of -1 arrives as 65535, which is why an upper
    // bound is enough to reject it in play.
    const int x = w32::LOWORD(static_cast<uintptr_t>(lParam));
    const int y = w32::HIWORD(static_cast<uintptr_t>(lParam));
    // Copied before dispatch, so both key-down tests below see the same state and one key press
    // cannot act on two screens.
    const int state = g_screen.state;
    switch (message) {
        case w32::WM_LBUTTONDOWN:
            if (state == kStatePlay) PressInPlay(x, y);
            break;
        case w32::WM_MOUSEMOVE:
            if (state == kStatePlay) MoveInPlay(x, y, wParam);
            break;
        case w32::WM_LBUTTONUP:
            Release(x, y);
            break;
        case w32::WM_KEYDOWN:
            if (state == kStateMainMenu) KeyDownInMainMenu(wParam);
            if (state == kStateLevelSelect) KeyDownInLevelSelect(wParam);
            break;
        case w32::WM_KEYUP:
            if (state == kStatePlay) KeyUpInPlay(wParam);
            break;
        default:
            break;
    }
    return 0;
}
