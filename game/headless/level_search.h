// The level search: a bounded search over the orders a player can give, each made of the
// clicks the game offers (the soldier, when another one is selected; a tool, when one is
// used; then a map icon), given through the input hook like a replay and followed by play
// until the world is quiet again (no effect running, no soldier busy). It starts every order
// from a world snapshot of its position instead of replaying from the level's start, and it
// tries each position once (by its fingerprint). Orders are given at quiet positions, and in
// each line at most one order is also given a fixed number of ticks after the order before it
// while things still move (kBusyOrderGaps): a second soldier set off while the first still
// walks, or a push given to a busy soldier, whose block moves though he ignores the order.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/headless/replay.h"

// Ticks after an order at which a line may give its next order while the world still moves.
constexpr int kBusyOrderGaps[] = {8, 16, 32};

struct CSearchLimits {
    // Orders in a line at most; the search proves things only up to this many.
    int maxOrders = 1000;
    // Orders tried at most before the search gives up (and proves nothing).
    long long maxNodes = 50000000;
    // A toolbar tool (11 axes, 12 bullets, 13 rockets, 14 blocks) never chosen; 0 for none.
    int forbiddenTool = 0;
    // Passes after an order before a world that is still not quiet counts as stuck.
    int quietTicks = 3000;
    // Reach every position once, whatever the number of orders (for "is there any win");
    // otherwise a position is tried again when reached with fewer orders.
    bool anyLength = false;
    // Also give one order per line at the gaps of kBusyOrderGaps while things still move;
    // false: orders only at quiet positions.
    bool busyOrders = true;
};

struct CSearchResult {
    bool won = false;
    // True when every position within the limits was tried and every order's play came to
    // rest: with won false, no win exists within them (in the search's terms).
    bool complete = false;
    // True when no position was left untried for want of orders: no win at any length.
    bool exhausted = false;
    // The win found, as a solution the replay plays, and its number of orders.
    std::vector<CReplayCommand> solution;
    int orders = 0;
    // FindShortest: no win with fewer orders than this was found, every shorter line tried.
    int noWinBelow = 1;
    long long nodes = 0;
    long long positions = 0;
    long long ticks = 0;
    long long stuck = 0;
    double seconds = 0.0;
};

// Needs g_game (a headless session). Each call starts the level afresh.
class CLevelSearch {
public:
    // Any win within the limits, by a depth-first search that tries a position again only
    // when it is reached with fewer orders.
    CSearchResult FindWin(const std::string& levelText, const CSearchLimits& limits);
    // The shortest win within the limits: FindWin with 1, 2, ... orders.
    CSearchResult FindShortest(const std::string& levelText, const CSearchLimits& limits);

private:
    struct Order {
        int soldier = 0;
        int tool = 0;
        int iconType = 0;
        int row = 0;
        int column = 0;
    };
    // The fewest orders a quiet position was reached with: with the busy order of its line
    // still to give (free) and with it given (spent); kNever for not yet.
    struct Reached {
        int free = kNever;
        int spent = kNever;
    };
    static constexpr int kNever = 1 << 30;

    bool BackTo(const class CWorldSnapshot& here, int ticks, size_t pathLength);
    bool Expand(int depth, bool gapFree);
    bool ExpandBusy(int depth);
    bool Visit(int depth, bool gapFree);
    bool Won(int depth);
    std::vector<Order> ListOrders(const class CWorldSnapshot& here, int ticks);
    // Gives the order; changed, when asked for, tells whether its map click changed the world
    // (startFingerprint: the world's where the order starts).
    bool Give(const Order& order, uint64_t startFingerprint = 0, bool* changed = nullptr);
    void RunToQuiet();
    bool RunWhileMoving(int passes);
    static bool Quiet();

    CReplayRunner runner;
    CSearchLimits limits;
    CSearchResult result;
    std::vector<CReplayCommand> path;
    std::unordered_map<uint64_t, Reached> seen;
    bool depthCut = false;
};
