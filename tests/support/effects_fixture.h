// The map effects' fixture, shared by the effects', input hook's and replay's tests: small
// drawn maps on the headless game, with no window, picture or sound device.
#pragma once

#include <string>
#include <vector>

#include "game/effects/effect.h"
#include "game/effects/effect_map.h"
#include "game/world/game.h"
#include "game/world/map_cell.h"
#include "game/world/soldier.h"
#include "tests/support/drawn_map.h"
#include "tests/support/headless_harness.h"

namespace sqtest {

// The level text of a drawn map as the effects' tests name it.
inline std::string Text(const std::vector<std::string>& map, Tools tools = {}) {
    return LevelText(map, tools, "Effects.", "Effects");
}

inline int Type(int row, int column) {
    return g_game->CellType(row, column);
}

template <typename T>
int CountEffects() {
    int n = 0;
    for (CEffect* effect : g_game->effects) n += dynamic_cast<T*>(effect) != nullptr;
    return n;
}

template <typename T>
T* FirstEffect() {
    for (CEffect* effect : g_game->effects) {
        if (T* found = dynamic_cast<T*>(effect)) return found;
    }
    return nullptr;
}

class EffectsTest : public ::testing::Test {
protected:
    void Load(const std::vector<std::string>& map, Tools tools = {}) {
        game.Play(Text(map, tools));
    }
    void Tick(int n = 1) { game.Tick(n); }
    CSoldier& Soldier(int i) { return game.Soldier(i); }

    HeadlessGame game;
};

}  // namespace sqtest
