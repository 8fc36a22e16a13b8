// The headless session: sets up and tears down the game object without a window.
#include "game/headless/headless_session.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "engine/k_misc_tools.h"
#include "game/control/screen.h"
#include "game/ui/interface.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "platform/test_mode.h"
#include "platform/test_system.h"

bool CHeadlessSession::Open(int screenWidth, int screenHeight) {
    plat::test::Enable();
    char pattern[] = "/tmp/sq_game_XXXXXX";
    if (!mkdtemp(pattern)) return false;
    folder = pattern;
    plat::test::SetModulePath((folder + "/squadlings").c_str());
    plat::test::SetDocumentsFolder(folder.c_str());
    KMiscTools::InitModuleFolder();
    g_tileWidth = 32;
    g_tileHeight = 32;
    g_tileScale = 1.0f;
    g_screenWidth = screenWidth;
    g_screenHeight = screenHeight;
    g_screen.state = kStatePlay;
    g_screen.nextState = kStateNone;
    g_interface.toolMode = kToolNone;
    g_toolJustChosen = 0;
    g_game = new CGame();
    g_game->BuildImageTable();
    return true;
}

CHeadlessSession::~CHeadlessSession() {
    if (folder.empty()) return;
    g_interface.DeleteIcons();
    g_interface.selectedSoldier.reset();
    g_interface.selectedIndex = -1;
    g_interface.toolMode = kToolNone;
    delete g_game;
    g_game = nullptr;
    plat::test::SetModulePath(nullptr);
    plat::test::SetDocumentsFolder(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
