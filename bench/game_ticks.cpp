// Play ticks per second, headless: the largest built-in map size (50 x 20) with three
// soldiers kept walking back and forth, the command icons rebuilt every tick as in play; then
// the same map with blocks resting on a ledge, and the level's load. Prints figures; never
// fails on speed.
#include <chrono>
#include <cstdio>
#include <string>

#include "game/control/screen.h"
#include "game/headless/headless_session.h"
#include "game/ui/interface.h"
#include "game/world/cell_codes.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "game/world/soldier.h"

namespace {

// With restingBlocks, a heavy block, a bomb block or a boulder stands on every fifth cell of
// the ledge: none can move, but the falling-block rule looks at each of them every tick.
std::string BenchLevel(bool restingBlocks) {
    const int width = 50;
    const int height = 20;
    const int blocks[] = {kHeavyCell, kBombCell, kBoulderCell};
    std::string codes;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            int code = 0;
            if (r == height - 1 || c == 0 || c == width - 1) code = kWallCell;
            if (r == height - 2 && (c == 5 || c == 20 || c == 35)) code = kSoldierStartCode;
            if (r == height - 2 && c % 7 == 3) code = kBulletsCell;
            if (r == 6 && c > 2 && c < 47) code = kStandCell;
            if (restingBlocks && r == 5 && c > 2 && c < 47 && c % 5 == 0) code = blocks[c % 3];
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
        // A soldier idle in kStandLeft is sent right, one in another idle action left. The sign of
        // the step count must agree with the walk.
        const bool right = soldier->GetAction() == kStandLeft;
        soldier->SetAction(right ? kWalkRight : kWalkLeft, right ? 4 : -4, 0);
    }
}

// Microseconds a play tick, the cells in view stepped as if drawn.
double TickMicroseconds(const std::string& level, int ticks) {
    g_game->levelTexts.push_back(level);
    g_game->levelIndex = static_cast<int>(g_game->levelTexts.size()) - 1;
    g_game->LoadLevel(level);
    g_screen.state = kStatePlay;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < ticks; ++i) {
        KeepWalking();
        g_screen.Update();
        g_game->StepCellsInView(g_screen.scrollX, g_screen.scrollY);
    }
    return 1e6 * std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
           ticks;
}

}  // namespace

int main() {
    CHeadlessSession session;
    if (!session.Open()) {
        std::printf("no temporary folder for the game\n");
        return 1;
    }
    const std::string level = BenchLevel(false);
    const auto loadStart = std::chrono::steady_clock::now();
    const int loads = 2000;
    for (int i = 0; i < loads; ++i) g_game->LoadLevel(level);
    const double loadSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - loadStart).count();

    const int ticks = 200000;
    const double tick = TickMicroseconds(level, ticks);
    std::printf("map 50 x 20, 3 soldiers walking, %d play ticks\n", ticks);
    std::printf("play ticks per second: %.0f (%.2f us a tick; the game needs 50)\n", 1e6 / tick,
                tick);
    std::printf("level loads of 50 x 20: %.1f us each\n", 1e6 * loadSeconds / loads);
    std::printf("soldiers alive at the end: %zu, icons: %zu\n", g_game->soldiers.size(),
                g_interface.icons.size());
    const double withBlocks = TickMicroseconds(BenchLevel(true), ticks);
    std::printf("the same with 9 resting blocks on the ledge: %.2f us a tick\n", withBlocks);
    return 0;
}
