// Play ticks per second, headless: the largest built-in map size (50 x 20) with three
// soldiers kept walking back and forth, the command icons rebuilt every tick as in play.
// Prints figures; never fails on speed.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/k_misc_tools.h"
#include "game/control/screen.h"
#include "game/ui/interface.h"
#include "game/world/cell_codes.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "game/world/soldier.h"
#include "platform/test_mode.h"
#include "platform/test_system.h"
#include "tests/support/temp_folder.h"

namespace {

std::string BenchLevel() {
    const int width = 50;
    const int height = 20;
    std::string codes;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            int code = 0;
            if (r == height - 1 || c == 0 || c == width - 1) code = kWallCell;
            if (r == height - 2 && (c == 5 || c == 20 || c == 35)) code = kSoldierStartCode;
            if (r == height - 2 && c % 7 == 3) code = kBulletsCell;
            if (r == 6 && c > 2 && c < 47) code = kStandCell;
            if (!codes.empty()) codes += ",";
            codes += std::to_string(code);
        }
    }
    return "width=50&height=20&map=" + codes +
           "&axes=0&bullets=0&rockets=0&blocks=0&pushes=0&kamikazes=0&info=Bench.&moves=-1"
           "&name=Bench";
}

// Keeps each soldier walking: an idle one turns and walks four cells.
void KeepWalking() {
    for (auto& soldier : g_game->soldiers) {
        if (soldier->busy) continue;
        const bool right = soldier->GetAction() == kStandLeft;
        soldier->SetAction(right ? kWalkRight : kWalkLeft, right ? 4 : -4, 0);
    }
}

}  // namespace

int main() {
    plat::test::Enable();
    const sqtest::TempFolder temp("sq-bench");
    if (temp.Path().empty()) return 1;
    const std::string& folder = temp.Path();
    plat::test::SetModulePath((folder + "/squadlings").c_str());
    plat::test::SetDocumentsFolder(folder.c_str());
    KMiscTools::InitModuleFolder();
    g_tileWidth = g_tileHeight = 32;
    g_tileScale = 1.0f;
    g_screenWidth = 640;
    g_screenHeight = 480;
    g_game = new CGame();
    g_game->BuildImageTable();
    const std::string level = BenchLevel();
    g_game->levelTexts.push_back(level);
    g_game->levelIndex = static_cast<int>(g_game->levelTexts.size()) - 1;

    const auto loadStart = std::chrono::steady_clock::now();
    const int loads = 200;
    for (int i = 0; i < loads; ++i) g_game->LoadLevel(level);
    const double loadSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - loadStart).count();

    g_screen.state = kStatePlay;
    const int ticks = 200000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < ticks; ++i) {
        KeepWalking();
        g_screen.Update();
        g_game->StepCellsInView(g_screen.scrollX, g_screen.scrollY);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("map 50 x 20, 3 soldiers walking, %d play ticks in %.3f s\n", ticks, seconds);
    std::printf("play ticks per second: %.0f (%.2f us a tick; the game needs 50)\n",
                ticks / seconds, 1e6 * seconds / ticks);
    std::printf("level loads of 50 x 20: %.1f us each\n", 1e6 * loadSeconds / loads);
    std::printf("soldiers alive at the end: %zu, icons: %zu\n", g_game->soldiers.size(),
                g_interface.icons.size());
    g_interface.DeleteIcons();
    g_interface.selectedSoldier.reset();
    delete g_game;
    g_game = nullptr;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
