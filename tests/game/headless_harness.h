// A headless game for tests: the game object with its image table over picture grids whose
// pictures are never loaded, a level text made from a small drawn map, play ticks run through
// the screen controller, and orders given by clicking the icons that the interface offers.
// No window, GL context or sound device is used.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/k_misc_tools.h"
#include "game/control/screen.h"
#include "game/headless/headless_session.h"
#include "game/ui/interface.h"
#include "game/ui/picture.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "game/world/soldier.h"
#include "platform/test_mode.h"
#include "platform/test_system.h"

namespace sqtest {

// One character per cell of a drawn map.
inline int CodeForChar(char c) {
    switch (c) {
        case '#':
            return 1;  // wall
        case 'B':
            return 2;  // breakable
        case 'C':
            return 3;  // collapsing floor
        case 'X':
            return 4;  // explosive
        case 'H':
            return 5;  // heavy block
        case 'O':
            return 9;  // boulder
        case 'E':
            return 2500;  // exit
        case '_':
            return 2501;  // stand
        case 'p':
            return 2502;  // pickaxe
        case 'b':
            return 2503;  // bullets
        case 'r':
            return 2504;  // rocket
        case 'k':
            return 2505;  // block
        case '^':
            return 2506;  // spikes
        case 'S':
            return 5000;  // soldier
        case '*':
            return 5001;  // soldier that starts selected
        default:
            return 0;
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

// The action an icon starts when clicked in mode 0.
inline int ActionForIcon(int type) {
    switch (type) {
        case kIconWalkLeft:
            return kWalkLeft;
        case kIconWalkRight:
            return kWalkRight;
        case kIconJumpLeft:
            return kJumpLeft;
        case kIconJumpRight:
            return kJumpRight;
        case kIconClimbLeft:
            return kClimbLeft;
        case kIconClimbRight:
            return kClimbRight;
        case kIconPushLeft:
            return kPushLeft;
        case kIconPushRight:
            return kPushRight;
        default:
            return -1;
    }
}

class HeadlessGame {
public:
    explicit HeadlessGame(int screenWidth = 640, int screenHeight = 480) {
        const bool opened = session.Open(screenWidth, screenHeight);
        EXPECT_TRUE(opened) << "no temporary folder for the game";
        folder = session.Folder();
    }

    // Loads the text as the current level of the list (so a loss reloads it) and plays.
    void Play(const std::string& text) {
        g_game->levelTexts.push_back(text);
        g_game->levelIndex = static_cast<int>(g_game->levelTexts.size()) - 1;
        g_game->LoadLevel(text);
        g_screen.state = kStatePlay;
    }
    void Play(const std::vector<std::string>& map, Tools tools = {}) {
        Play(LevelText(map, tools));
    }

    // Play ticks; the cells in view live as they would if drawn once per tick.
    void Tick(int count = 1) {
        for (int i = 0; i < count; ++i) {
            g_screen.Update();
            g_game->StepCellsInView(g_screen.scrollX, g_screen.scrollY);
        }
    }

    CSoldier& Soldier(int i) { return *g_game->soldiers.at(i); }

    // The icon of the type whose cell is (row, column), or null.
    static CPicture* FindIcon(int type, int row, int column) {
        for (CPicture* icon : g_interface.icons) {
            if (icon->GetType() != type) continue;
            if (icon->GetBox()->GetLeft() == column * g_tileWidth &&
                icon->GetBox()->GetTop() == row * g_tileHeight) {
                return icon;
            }
        }
        return nullptr;
    }
    static int CountIcons(int type) {
        int n = 0;
        for (CPicture* icon : g_interface.icons) n += icon->GetType() == type;
        return n;
    }

    // Orders the selected soldier through a movement icon, as a click on it does.
    static bool Click(int type, int row, int column) {
        CPicture* icon = FindIcon(type, row, column);
        if (!icon || !g_interface.selectedSoldier) return false;
        g_interface.selectedSoldier->SetAction(ActionForIcon(type), icon->GetDeltaX(),
                                               icon->GetDeltaY());
        return true;
    }

    CHeadlessSession session;
    std::string folder;
};

}  // namespace sqtest
