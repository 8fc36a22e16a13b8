// Map drawing benchmark: one play-field frame (cells in view, ten soldiers) drawn into a
// 640 x 480 window, on a 50 x 20 map and on a 300 x 300 one, and the same frame's changes
// made headless. The frame visits only the cells in view, so both sizes should cost alike.
// Also prints the page faults a drawn frame takes: a block the allocator maps for a frame and
// unmaps after it faults in afresh every time, so churn shows there (the frames are never
// shown, so the renderer's queue also grows by some pages a frame). The unmaps themselves are
// counted by running it under `strace -f -e trace=munmap,write`: each line goes out as made.
// Uses the generated pictures beside the build's images folder when they are there. Run it
// under Xvfb with Mesa's software renderer. Prints figures only, never fails on speed.
#include <GL/gl.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/k_graphic.h"
#include "engine/k_misc_tools.h"
#include "engine/k_window.h"
#include "game/control/screen.h"
#include "game/world/cell_codes.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "game/world/soldier.h"
#include "platform/test_mode.h"
#include "platform/test_system.h"

namespace {

std::string BenchLevel(int width, int height) {
    std::string codes;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            int code = 0;
            if (r % 5 == 4 || c == 0 || c == width - 1) code = kWallCell;
            if (r == 3 && c % 4 == 2 && c < 40) code = kSoldierStartCode;
            if (r % 5 == 3 && c % 7 == 5) code = kBulletsCell + c % 3;
            if (!codes.empty()) codes += ",";
            codes += std::to_string(code);
        }
    }
    return "width=" + std::to_string(width) + "&height=" + std::to_string(height) +
           "&map=" + codes +
           "&axes=0&bullets=0&rockets=0&blocks=0&pushes=0&kamikazes=0&info=Bench.&moves=-1"
           "&name=Bench";
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Minor page faults of the whole process (the renderer's threads too) so far.
long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

}  // namespace

int main() {
    plat::test::Enable();
    const std::filesystem::path program =
        std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
    plat::test::SetModulePath((program / "squadlings").string().c_str());
    KMiscTools::InitModuleFolder();
    const bool pictures = std::filesystem::exists(program / "images" / "soldier1.png");
    KWindow window;
    if (!window.CreateGameWindow(640, 480, -1, 1, "Squadlings map drawing bench")) {
        std::printf("no window: run under xvfb-run\n");
        return 0;
    }
    g_tileWidth = g_tileHeight = 32;
    g_tileScale = 1.0f;
    g_screenWidth = 640;
    g_screenHeight = 480;
    g_game = new CGame();
    g_game->LoadGraphics();
    std::printf("pictures: %s\n", pictures ? "generated" : "none (cells draw nothing)");
    // Each line goes out as it is made, so a system-call trace shows where each run starts.
    std::fflush(stdout);
    const int frames = 500;
    for (int size : {0, 1}) {
        const int width = size == 0 ? 50 : 300;
        const int height = size == 0 ? 20 : 300;
        g_game->LoadLevel(BenchLevel(width, height));
        g_screen.scrollX = 100;
        g_screen.scrollY = 40;
        const long faultsBefore = MinorFaults();
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) {
            KGraphic::ResetView();
            glClear(GL_COLOR_BUFFER_BIT);
            g_game->DrawMap(g_screen.scrollX, g_screen.scrollY);
        }
        glFinish();
        const double drawn = Seconds(start);
        const long faults = MinorFaults() - faultsBefore;
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames * 20; ++i) {
            g_game->StepCellsInView(g_screen.scrollX, g_screen.scrollY);
        }
        const double headless = Seconds(start);
        std::printf(
            "map %d x %d, %zu soldiers: drawn frame %.3f ms (%.1f page faults), headless step "
            "%.2f us\n",
            width, height, g_game->soldiers.size(), 1e3 * drawn / frames,
            static_cast<double>(faults) / frames, 1e6 * headless / (frames * 20));
        std::fflush(stdout);
    }
    delete g_game;
    g_game = nullptr;
    KWindow::Destroy();
    return 0;
}
