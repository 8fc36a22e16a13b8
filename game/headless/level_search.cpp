// The level search: orders listed from the icons the game offers after the real clicks,
// each tried from the position's snapshot, depth first with a table of positions seen; then
// the same orders with one more given a few passes later, while things still move.
#include "game/headless/level_search.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "game/control/screen.h"
#include "game/effects/effect.h"
#include "game/ui/interface.h"
#include "game/ui/picture.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "game/world/soldier.h"
#include "game/world/world_snapshot.h"

namespace {

bool Selectable(const CSoldier& soldier) {
    return soldier.gone == 0 && soldier.action != kDead && soldier.action != kDying;
}

bool IsMoveIcon(int type) {
    return (type >= kIconWalkLeft && type <= kIconClimbRight) || type == kIconPushLeft ||
           type == kIconPushRight;
}

bool IsTargetIcon(int type) {
    return type >= kIconShoot && type <= kIconRocket;
}

int CountOf(int tool) {
    switch (tool) {
        case kIconAxesTool:
            return g_interface.axes;
        case kIconBulletsTool:
            return g_interface.bullets;
        case kIconRocketsTool:
            return g_interface.rockets;
        default:
            return g_interface.blocks;
    }
}

}  // namespace

bool CLevelSearch::Quiet() {
    if (!g_game->effects.empty()) return false;
    for (const auto& soldier : g_game->soldiers) {
        if (soldier->IsLiving() && soldier->busy) return false;
    }
    return true;
}

void CLevelSearch::RunToQuiet() {
    int quietPasses = 0;
    for (int pass = 0; pass < limits.quietTicks; ++pass) {
        runner.Tick();
        ++result.ticks;
        if (runner.Outcome() != CReplayOutcome::kRunning) return;
        // A soldier whose floor went in the pass that ended his action falls in the next.
        quietPasses = Quiet() ? quietPasses + 1 : 0;
        if (quietPasses == 2) return;
    }
    ++result.stuck;
}

// The icons offered to soldier after the real clicks that choose him and the tool.
std::vector<CLevelSearch::Order> CLevelSearch::ListOrders(const CWorldSnapshot& here, int ticks) {
    std::vector<Order> orders;
    const int count = static_cast<int>(g_game->soldiers.size());
    for (int soldier = 0; soldier < count; ++soldier) {
        for (int tool : {0, int{kIconAxesTool}, int{kIconBulletsTool}, int{kIconRocketsTool},
                         int{kIconBlocksTool}}) {
            here.Restore();
            runner.Resume(ticks);
            if (!Selectable(*g_game->soldiers[soldier])) break;
            if (tool != 0 && (tool == limits.forbiddenTool || CountOf(tool) <= 0)) continue;
            std::string why;
            if (soldier != g_interface.selectedIndex) {
                if (!runner.ClickSoldier(soldier, why)) break;
                runner.Tick();
            }
            if (tool != 0) {
                if (!runner.ClickToolbar(tool, why)) continue;
                runner.Tick();
            }
            if (runner.Outcome() != CReplayOutcome::kRunning) continue;
            for (CPicture* icon : g_interface.icons) {
                const int type = icon->GetType();
                if (tool == 0 ? !IsMoveIcon(type) : !IsTargetIcon(type)) continue;
                orders.push_back({soldier, tool, type, icon->GetBox()->GetTop() / g_tileHeight,
                                  icon->GetBox()->GetLeft() / g_tileWidth});
            }
        }
    }
    return orders;
}

bool CLevelSearch::Give(const Order& order, uint64_t startFingerprint, bool* changed) {
    std::string why;
    const int startTick = runner.TickCount();
    CReplayCommand command;
    command.tick = startTick;
    if (order.soldier != g_interface.selectedIndex) {
        if (!runner.ClickSoldier(order.soldier, why)) return false;
        command.kind = CReplayCommand::kSelect;
        command.soldier = order.soldier;
        path.push_back(command);
        runner.Tick();
    }
    if (order.tool != 0) {
        if (!runner.ClickToolbar(order.tool, why)) return false;
        command.kind = CReplayCommand::kTool;
        command.tick = runner.TickCount();
        command.iconType = order.tool;
        path.push_back(command);
        runner.Tick();
    }
    // A soldier who is not busy takes the order; a busy one may ignore it.
    const bool busy = g_game->soldiers[order.soldier]->busy != 0;
    // The clicks choosing the soldier and the tool each took a pass.
    uint64_t before = startFingerprint;
    if (changed && busy && runner.TickCount() != startTick) before = WorldFingerprint();
    if (!runner.ClickIcon(order.iconType, order.row, order.column, why)) return false;
    if (changed) *changed = !busy || WorldFingerprint() != before;
    command.kind = CReplayCommand::kIcon;
    command.tick = runner.TickCount();
    command.iconType = order.iconType;
    command.row = order.row;
    command.column = order.column;
    path.push_back(command);
    return true;
}

bool CLevelSearch::Won(int depth) {
    if (runner.Outcome() != CReplayOutcome::kWon) return false;
    result.won = true;
    result.orders = depth;
    result.solution = path;
    return true;
}

// A quiet position reached with depth orders: followed unless it was reached before with no
// more orders and at least the same freedom to give a busy order.
bool CLevelSearch::Visit(int depth, bool gapFree) {
    const uint64_t key = WorldFingerprint();
    auto found = seen.find(key);
    if (found == seen.end()) {
        found = seen.emplace(key, Reached()).first;
        ++result.positions;
    }
    Reached& reached = found->second;
    const int fewest = gapFree ? reached.free : std::min(reached.free, reached.spent);
    if (fewest != kNever && (limits.anyLength || fewest <= depth)) return false;
    (gapFree ? reached.free : reached.spent) = depth;
    if (depth >= limits.maxOrders) {
        depthCut = true;
        return false;
    }
    return Expand(depth, gapFree);
}

// Plays on after an order for that many passes; true when the level is still being played
// and the world has not come to rest by then.
bool CLevelSearch::RunWhileMoving(int passes) {
    int quietPasses = 0;
    for (int pass = 0; pass < passes; ++pass) {
        runner.Tick();
        ++result.ticks;
        if (runner.Outcome() != CReplayOutcome::kRunning) return false;
        quietPasses = Quiet() ? quietPasses + 1 : 0;
        if (quietPasses == 2) return false;
    }
    return true;
}

// Back to the position an order is tried from, counting the order; false once the search
// has tried as many orders as it may.
bool CLevelSearch::BackTo(const CWorldSnapshot& here, int ticks, size_t pathLength) {
    if (result.nodes >= limits.maxNodes) return false;
    here.Restore();
    runner.Resume(ticks);
    path.resize(pathLength);
    ++result.nodes;
    return true;
}

bool CLevelSearch::Expand(int depth, bool gapFree) {
    CWorldSnapshot here;
    if (!here.Capture()) return false;
    const int ticks = runner.TickCount();
    const size_t pathLength = path.size();
    const std::vector<Order> orders = ListOrders(here, ticks);
    for (const Order& order : orders) {
        if (!BackTo(here, ticks, pathLength)) return false;
        if (!Give(order)) continue;
        RunToQuiet();
        if (Won(depth + 1)) return true;
        if (runner.Outcome() != CReplayOutcome::kRunning || !Quiet()) continue;
        if (Visit(depth + 1, gapFree)) return true;
    }
    if (!gapFree || !limits.busyOrders) return false;
    // A busy order and the one before it need two orders more.
    if (depth + 2 > limits.maxOrders) {
        depthCut = true;
        return false;
    }
    // The same orders again, each followed by one more given while things still move.
    for (const Order& order : orders) {
        for (int gap : kBusyOrderGaps) {
            if (!BackTo(here, ticks, pathLength)) return false;
            if (!Give(order) || !RunWhileMoving(gap)) break;
            if (ExpandBusy(depth + 1)) return true;
        }
    }
    return false;
}

// The orders offered while the world still moves, each played until it is quiet again. Such
// a position is never taken for another: the fingerprint leaves out how far effects have run.
bool CLevelSearch::ExpandBusy(int depth) {
    CWorldSnapshot here;
    if (!here.Capture()) return false;
    const int ticks = runner.TickCount();
    const uint64_t start = WorldFingerprint();
    const size_t pathLength = path.size();
    const std::vector<Order> orders = ListOrders(here, ticks);
    for (const Order& order : orders) {
        if (!BackTo(here, ticks, pathLength)) return false;
        bool changed = false;
        // A map click that changed nothing (a busy soldier ignoring a move, with no effect
        // on the map) is the same line as giving none: at most the selection differs, and a
        // later order chooses its soldier itself.
        if (!Give(order, start, &changed) || !changed) continue;
        RunToQuiet();
        if (Won(depth + 1)) return true;
        if (runner.Outcome() != CReplayOutcome::kRunning || !Quiet()) continue;
        if (Visit(depth + 1, false)) return true;
    }
    return false;
}

CSearchResult CLevelSearch::FindWin(const std::string& levelText, const CSearchLimits& given) {
    const auto start = std::chrono::steady_clock::now();
    limits = given;
    result = CSearchResult();
    path.clear();
    seen.clear();
    depthCut = false;
    runner.Start(levelText);
    runner.Tick();
    seen[WorldFingerprint()].free = 0;
    result.positions = 1;
    Expand(0, true);
    // An order after which the world never came to rest was not followed further: nothing is
    // proved then.
    result.complete = !result.won && result.nodes < limits.maxNodes && result.stuck == 0;
    result.exhausted = result.complete && !depthCut;
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

CSearchResult CLevelSearch::FindShortest(const std::string& levelText, const CSearchLimits& given) {
    CSearchResult total;
    for (int orders = 1; orders <= given.maxOrders; ++orders) {
        CSearchLimits step = given;
        step.maxOrders = orders;
        step.maxNodes = given.maxNodes - total.nodes;
        const CSearchResult one = FindWin(levelText, step);
        const long long nodes = total.nodes + one.nodes;
        const long long ticks = total.ticks + one.ticks;
        const long long stuck = total.stuck + one.stuck;
        const double seconds = total.seconds + one.seconds;
        const int noWinBelow = one.complete ? orders + 1 : total.noWinBelow;
        total = one;
        total.noWinBelow = one.won ? orders : noWinBelow;
        total.nodes = nodes;
        total.ticks = ticks;
        total.stuck = stuck;
        total.seconds = seconds;
        if (one.won || !one.complete || one.exhausted) break;
    }
    return total;
}
