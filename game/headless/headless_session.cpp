// The headless session: sets up and tears down the game object without a window.
#include "game/headless/headless_session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/k_graphic.h"
#include "engine/k_misc_tools.h"
#include "game/control/screen.h"
#include "game/ui/interface.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "platform/test_mode.h"
#include "platform/test_system.h"

namespace {

// A new folder of the session's own, in memory when the system offers a memory-backed folder
// (the game saves its progress file at start, and a disk makes each session wait for it).
// The name is lower case: the engine opens pictures by their lower-cased path, which then
// needs no case-blind search of the folders above.
bool MakeSessionFolder(std::string& out) {
    static unsigned counter = 0;
    const char* parent = access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm" : "/tmp";
    for (int attempt = 0; attempt < 1000; ++attempt) {
        char name[128];
        std::snprintf(name, sizeof name, "%s/sq_game_%ld_%u", parent, static_cast<long>(getpid()),
                      counter++);
        if (mkdir(name, 0700) == 0) {
            out = name;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

}  // namespace

bool CHeadlessSession::Open(int screenWidth, int screenHeight) {
    plat::test::Enable();
    if (!MakeSessionFolder(folder)) return false;
    plat::test::SetModulePath((folder + "/squadlings").c_str());
    plat::test::SetDocumentsFolder(folder.c_str());
    KMiscTools::InitModuleFolder();
    SetPlayTiles();
    g_screenWidth = screenWidth;
    g_screenHeight = screenHeight;
    // The engine's screen size, as a window would set it: without it every picture the game
    // makes records a message box that no one sees.
    KGraphic::SetScreenSize(static_cast<uint16_t>(screenWidth), static_cast<uint16_t>(screenHeight),
                            32);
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
