// The world snapshot and the level search. A snapshot taken in the middle of a built-in
// level's solution (effects running, soldiers on their way) and restored after the world has
// moved on plays the rest of the solution exactly as the straight replay does: same end,
// same tick, same world, same random sequence. The search finds the shortest wins of small
// maps, with orders given while things still move and with orders only at rest, its wins
// replay from the start, and a map that needs a tool has no win without it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/headless/level_search.h"
#include "game/headless/replay.h"
#include "game/headless/solution_files.h"
#include "game/world/builtin_levels.h"
#include "game/world/world_snapshot.h"
#include "platform/crt.h"
#include "tests/support/headless_harness.h"

namespace {

constexpr int kMaxTicks = 30000;

std::vector<CReplayCommand> SolutionOf(int number) {
    std::string text;
    EXPECT_TRUE(ReadWholeFile(
        SolutionFilePath(std::string(SQ_SOURCE_DIR) + "/content/solutions", number), text));
    std::vector<CReplayCommand> commands;
    std::string error;
    EXPECT_TRUE(ParseSolution(text, commands, error)) << error;
    return commands;
}

// Gives the commands due up to the runner's tick, then plays one pass; false when a command
// cannot be given.
bool Step(CReplayRunner& runner, const std::vector<CReplayCommand>& commands, size_t& next) {
    while (next < commands.size() && commands[next].tick <= runner.TickCount()) {
        std::string why;
        if (!runner.Apply(commands[next], why)) {
            ADD_FAILURE() << "command " << next << ": " << why;
            return false;
        }
        ++next;
    }
    runner.Tick();
    return true;
}

struct End {
    CReplayOutcome outcome;
    int ticks;
    uint64_t world;
    unsigned seed;
};

End PlayOut(CReplayRunner& runner, const std::vector<CReplayCommand>& commands, size_t next) {
    while (runner.Outcome() == CReplayOutcome::kRunning && runner.TickCount() < kMaxTicks) {
        if (!Step(runner, commands, next)) return {CReplayOutcome::kFailed, 0, 0, 0};
    }
    return {runner.Outcome(), runner.TickCount(), WorldFingerprint(), plat::crt_seed()};
}

bool WorldBusy() {
    if (!g_game->effects.empty()) return true;
    for (const auto& soldier : g_game->soldiers) {
        if (soldier->IsLiving() && soldier->busy) return true;
    }
    return false;
}

struct SnapshotCase {
    int level;
    // Where the snapshot is taken, as a share of the straight replay's ticks; the first pass
    // from there with an effect running or a soldier busy.
    double at;
};

// Test names and failure messages show the case, not the bytes of the struct.
void PrintTo(const SnapshotCase& c, std::ostream* os) {
    *os << "level " << c.level << " at " << c.at;
}

class SnapshotReplay : public ::testing::TestWithParam<SnapshotCase> {
protected:
    sqtest::HeadlessGame game;
};

TEST_P(SnapshotReplay, RestoredWorldPlaysOnAsTheStraightReplay) {
    const SnapshotCase param = GetParam();
    const std::string level = g_builtinLevelTexts[param.level - 1];
    const std::vector<CReplayCommand> commands = SolutionOf(param.level);
    CReplayRunner runner;
    runner.Start(level);
    const End straight = PlayOut(runner, commands, 0);
    ASSERT_EQ(straight.outcome, CReplayOutcome::kWon);

    runner.Start(level);
    size_t next = 0;
    const int from = static_cast<int>(straight.ticks * param.at);
    while (runner.TickCount() < from || !WorldBusy()) {
        ASSERT_EQ(runner.Outcome(), CReplayOutcome::kRunning);
        ASSERT_TRUE(Step(runner, commands, next));
    }
    CWorldSnapshot snapshot;
    ASSERT_TRUE(snapshot.Capture());
    const int taken = runner.TickCount();
    const uint64_t world = WorldFingerprint();
    const unsigned seed = plat::crt_seed();

    // The world moves on to the win, then is put back; twice, as a search does.
    PlayOut(runner, commands, next);
    for (int round = 0; round < 2; ++round) {
        snapshot.Restore();
        runner.Resume(taken);
        EXPECT_EQ(WorldFingerprint(), world);
        EXPECT_EQ(plat::crt_seed(), seed);
        const End restored = PlayOut(runner, commands, next);
        EXPECT_EQ(restored.outcome, straight.outcome) << "round " << round;
        EXPECT_EQ(restored.ticks, straight.ticks) << "round " << round;
        EXPECT_EQ(restored.world, straight.world) << "round " << round;
        EXPECT_EQ(restored.seed, straight.seed) << "round " << round;
    }
}

// Boulders, a chain reaction, a build, rockets, collapsing floor, pushes and bombs.
INSTANTIATE_TEST_SUITE_P(Levels, SnapshotReplay,
                         ::testing::Values(SnapshotCase{3, 0.3}, SnapshotCase{5, 0.5},
                                           SnapshotCase{7, 0.3}, SnapshotCase{7, 0.6},
                                           SnapshotCase{17, 0.5}, SnapshotCase{22, 0.4},
                                           SnapshotCase{27, 0.5}, SnapshotCase{29, 0.5},
                                           SnapshotCase{30, 0.2}, SnapshotCase{42, 0.7}),
                         [](const ::testing::TestParamInfo<SnapshotCase>& info) {
                             return "Level" + std::to_string(info.param.level) + "At" +
                                    std::to_string(static_cast<int>(info.param.at * 100));
                         });

struct SearchCase {
    const char* what;
    std::vector<std::string> map;
    sqtest::Tools tools;
    int shortest;
    // The shortest win with orders only at rest.
    int atRest;
    // A tool without which the map has no win (0: none).
    int needs;
};

void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.what;
}

class Search : public ::testing::TestWithParam<SearchCase> {
protected:
    sqtest::HeadlessGame game;
};

TEST_P(Search, FindsTheShortestWinAndProvesTheToolNeeded) {
    const SearchCase& param = GetParam();
    const std::string level = sqtest::LevelText(param.map, param.tools);
    CLevelSearch search;
    CSearchLimits limits;
    limits.maxOrders = 8;
    const CSearchResult found = search.FindShortest(level, limits);
    ASSERT_TRUE(found.won) << param.what;
    EXPECT_EQ(found.orders, param.shortest) << param.what << "\n" << FormatSolution(found.solution);
    // The win is a solution the replay plays from the start, won by its last command.
    CReplayRunner runner;
    const CReplayResult replayed = runner.Run(level, found.solution, kMaxTicks);
    EXPECT_EQ(replayed.outcome, CReplayOutcome::kWon) << param.what;
    EXPECT_EQ(replayed.commandsGiven, static_cast<int>(found.solution.size())) << param.what;
    limits.busyOrders = false;
    const CSearchResult atRest = search.FindShortest(level, limits);
    EXPECT_EQ(atRest.orders, param.atRest) << param.what << "\n" << FormatSolution(atRest.solution);
    limits.busyOrders = true;
    if (param.needs == 0) return;
    limits.forbiddenTool = param.needs;
    limits.maxOrders = 1000;
    limits.anyLength = true;
    const CSearchResult without = search.FindWin(level, limits);
    EXPECT_FALSE(without.won) << param.what << "\n" << FormatSolution(without.solution);
    EXPECT_TRUE(without.complete) << param.what;
    EXPECT_TRUE(without.exhausted) << param.what;
}

INSTANTIATE_TEST_SUITE_P(
    Maps, Search,
    ::testing::Values(
        SearchCase{"a walk", {"#######", "#*...E#", "#######"}, {}, 1, 1, 0},
        SearchCase{"a wall to dig, a walk",
                   {"#######", "#*.B.E#", "#######"},
                   {1, 0, 0, 0},
                   3,
                   3,
                   kIconAxesTool},
        SearchCase{"a jump over spikes", {"........", "*.E.....", "#^######"}, {}, 1, 1, 0},
        SearchCase{"a push, a chain reaction, a dig",
                   {"........", ".*H.....", "###.####", "###X.BE#", "########", "########"},
                   {2, 0, 0, 0},
                   5,
                   5,
                   kIconAxesTool},
        // The block has to go down the shaft and the boulder after it, so that the drop is
        // short enough. Pushed at rest, the soldier steps under the boulder and has to step
        // back; pushed while he still walks up to it, the block goes and he stays.
        SearchCase{"a push given to a busy soldier",
                   {"########", "#..#O###", "#.*.H..#", "#####.##", "#####.##", "#####.E#",
                    "#####.##", "#####.##", "########"},
                   {},
                   4,
                   5,
                   0}),
    [](const ::testing::TestParamInfo<SearchCase>& info) {
        return "Map" + std::to_string(info.index);
    });

}  // namespace
