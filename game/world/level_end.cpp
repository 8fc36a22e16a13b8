// The level-end rule, run when a soldier becomes saved or dead: more than half saved (and no
// more dead than saved) wins; all decided, more than half dead, or one of two dead loses, and
// a loss reloads the level at once behind the mission-failed screen.
#include "game/control/screen.h"
#include "game/world/game.h"
#include "game/world/soldier.h"

namespace {

void LoseLevel() {
    g_screen.state = kStateMissionFailed;
    g_game->ReloadLevel();
    g_screen.FadeIn();
}

}  // namespace

void CheckLevelEnd() {
    const int n = static_cast<int>(g_game->soldiers.size());
    int saved = 0;
    int dead = 0;
    for (const auto& soldier : g_game->soldiers) {
        if (soldier->gone == 1) ++saved;
        if (soldier->action == kDead) ++dead;
    }
    const int half = n / 2;
    if (saved > half && dead <= saved) {
        g_screen.state = kStateMissionComplete;
    } else if (saved + dead == n || dead > half) {
        LoseLevel();
    }
    if (n == 2 && dead == 1) LoseLevel();
}
