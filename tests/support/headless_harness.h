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
#include "game/headless/replay.h"
#include "game/ui/interface.h"
#include "game/ui/picture.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "game/world/soldier.h"
#include "platform/test_mode.h"
#include "platform/test_system.h"
#include "tests/support/drawn_map.h"

namespace sqtest {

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
        return ::FindIcon(type, row, column);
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
