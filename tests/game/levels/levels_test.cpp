// Every built-in level is winnable: its solution in content/solutions is played by the
// headless player against the level as the game embeds it, and must win, by its last
// command, the same way each time. A level without a solution file fails by name.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/headless/replay.h"
#include "game/headless/solution_files.h"
#include "game/world/builtin_levels.h"
#include "tests/support/headless_harness.h"

namespace {

// Long enough for the slowest squad on the largest map; a solution still running then is
// treated as not winning.
constexpr int kMaxTicks = 30000;

class BuiltinLevel : public ::testing::TestWithParam<int> {
protected:
    // Progress the player may write (a skip, the next level) goes to the game's own temporary
    // documents folder, never to the real one.
    sqtest::HeadlessGame game;
};

TEST_P(BuiltinLevel, SolutionWinsTheLevelTheSameWayEveryTime) {
    const int number = GetParam();
    const std::string path =
        SolutionFilePath(std::string(SQ_SOURCE_DIR) + "/content/solutions", number);
    std::string text;
    ASSERT_TRUE(ReadWholeFile(path, text))
        << "level " << number << " has no solution file " << path;
    std::vector<CReplayCommand> commands;
    std::string error;
    ASSERT_TRUE(ParseSolution(text, commands, error)) << path << ": " << error;
    ASSERT_FALSE(commands.empty()) << path << " gives no command";

    const std::string level = g_builtinLevelTexts[number - 1];
    CReplayRunner runner;
    const CReplayResult first = runner.Run(level, commands, kMaxTicks);
    ASSERT_EQ(first.outcome, CReplayOutcome::kWon)
        << "level " << number << " ended " << OutcomeName(first.outcome) << " after " << first.ticks
        << " ticks, saved " << first.saved << ", dead " << first.dead
        << (first.failedCommand >= 0
                ? ", command " + std::to_string(first.failedCommand) + ": " + first.message
                : std::string());
    // The solution ends with the order that wins: every command was given before the win, and
    // the last one is a map icon (an order), not a selection or a tool choice left over.
    EXPECT_EQ(first.commandsGiven, static_cast<int>(commands.size()))
        << "level " << number << " is won before command " << first.commandsGiven + 1;
    EXPECT_EQ(commands.back().kind, CReplayCommand::kIcon) << "level " << number;
    // The end rule: more than half of the squad saved, no more dead than saved.
    const int squad = static_cast<int>(g_game->soldiers.size());
    EXPECT_GT(first.saved, squad / 2);
    EXPECT_LE(first.dead, first.saved);

    const CReplayResult second = runner.Run(level, commands, kMaxTicks);
    EXPECT_EQ(second.outcome, first.outcome);
    EXPECT_EQ(second.ticks, first.ticks);
    EXPECT_EQ(second.saved, first.saved);
    EXPECT_EQ(second.dead, first.dead);
}

std::string LevelName(const ::testing::TestParamInfo<int>& info) {
    char name[16];
    std::snprintf(name, sizeof name, "Level%02d", info.param);
    return name;
}

INSTANTIATE_TEST_SUITE_P(Builtin, BuiltinLevel, ::testing::Range(1, kBuiltinLevelCount + 1),
                         LevelName);

}  // namespace
