// Small maps for the map effects' tests, drawn one character a cell, on the headless game of
// the game tests: no window, picture or sound device.
#pragma once

#include <string>
#include <vector>

#include "../headless_harness.h"
#include "game/effects/effect.h"
#include "game/effects/effect_map.h"
#include "game/world/game.h"
#include "game/world/map_cell.h"
#include "game/world/soldier.h"

namespace sqfx {

// '#' wall, 'B' breakable, 'C' collapsing floor, 'X' explosive, 'H' heavy block, 'Q' bomb
// block, 'W' big explosive, 'O' boulder, 'E' exit, '_' stand, '^' spikes, 'S' soldier,
// '*' soldier that starts selected; anything else is empty.
inline int Code(char c) {
    switch (c) {
        case '#':
            return 1;
        case 'B':
            return 2;
        case 'C':
            return 3;
        case 'X':
            return 4;
        case 'H':
            return 5;
        case 'Q':
            return 7;
        case 'W':
            return 8;
        case 'O':
            return 9;
        case 'E':
            return 2500;
        case '_':
            return 2501;
        case '^':
            return 2506;
        case 'S':
            return 5000;
        case '*':
            return 5001;
        default:
            return 0;
    }
}

inline std::string Text(const std::vector<std::string>& map, sqtest::Tools tools = {}) {
    std::string codes;
    for (const std::string& row : map) {
        for (char c : row) {
            if (!codes.empty()) codes += ",";
            codes += std::to_string(Code(c));
        }
    }
    return "width=" + std::to_string(map[0].size()) + "&height=" + std::to_string(map.size()) +
           "&map=" + codes + "&axes=" + std::to_string(tools.axes) +
           "&bullets=" + std::to_string(tools.bullets) +
           "&rockets=" + std::to_string(tools.rockets) + "&blocks=" + std::to_string(tools.blocks) +
           "&pushes=0&kamikazes=0&info=Effects.&moves=-1&name=Effects";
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
    void Load(const std::vector<std::string>& map, sqtest::Tools tools = {}) {
        game.Play(Text(map, tools));
    }
    void Tick(int n = 1) { game.Tick(n); }
    CSoldier& Soldier(int i) { return game.Soldier(i); }

    sqtest::HeadlessGame game;
};

}  // namespace sqfx
