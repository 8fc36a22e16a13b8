// Level texts from small maps drawn one character a cell, for every test that plays a level:
// the one alphabet of the drawn maps.
#pragma once

#include <string>
#include <vector>

#include "game/world/cell_codes.h"

namespace sqtest {

// '#' wall, 'B' breakable, 'C' collapsing floor, 'X' explosive, 'H' heavy block, 'Q' bomb
// block, 'W' big explosive, 'O' boulder, 'E' exit, '_' stand, 'p' pickaxe, 'b' bullets,
// 'r' rocket, 'k' block, '^' spikes, 'S' soldier, '*' soldier that starts selected; anything
// else is empty.
inline int CodeForChar(char c) {
    switch (c) {
        case '#':
            return kWallCell;
        case 'B':
            return kBreakableCell;
        case 'C':
            return kCollapsingFloorCell;
        case 'X':
            return kExplosiveCell;
        case 'H':
            return kHeavyCell;
        case 'Q':
            return kBombCell;
        case 'W':
            return kBigExplosiveCell;
        case 'O':
            return kBoulderCell;
        case 'E':
            return kExitCell;
        case '_':
            return kStandCell;
        case 'p':
            return kPickaxeCell;
        case 'b':
            return kBulletsCell;
        case 'r':
            return kRocketCell;
        case 'k':
            return kBlockItemCell;
        case '^':
            return kSpikesCell;
        case 'S':
            return kSoldierStartCode;
        case '*':
            return kSelectedSoldierStartCode;
        default:
            return kEmptyCell;
    }
}

struct Tools {
    int axes = 0;
    int bullets = 0;
    int rockets = 0;
    int blocks = 0;
};

// A level text in the built-in form from rows of map characters.
inline std::string LevelText(const std::vector<std::string>& map, Tools tools = {},
                             const std::string& info = "A test map.",
                             const std::string& name = "Fixture") {
    std::string codes;
    for (const std::string& row : map) {
        for (char c : row) {
            if (!codes.empty()) codes += ",";
            codes += std::to_string(CodeForChar(c));
        }
    }
    return "width=" + std::to_string(map.empty() ? 0 : map[0].size()) +
           "&height=" + std::to_string(map.size()) + "&map=" + codes +
           "&axes=" + std::to_string(tools.axes) + "&bullets=" + std::to_string(tools.bullets) +
           "&rockets=" + std::to_string(tools.rockets) + "&blocks=" + std::to_string(tools.blocks) +
           "&pushes=0&kamikazes=0&info=" + info + "&moves=-1&name=" + name;
}

}  // namespace sqtest
