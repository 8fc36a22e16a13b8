// The headless player: the solution text, a hand-made level won by a solution that uses a
// push, a chain reaction and a tool, lost by a wrong one, and replays that repeat exactly.
#include "game/headless/replay.h"

#include "platform/win32_window.h"
#include "tests/support/effects_fixture.h"

namespace sqtest {
namespace {

using Replay = EffectsTest;

// Push the block into the shaft: it drops onto the explosive, whose blast opens the way
// down. Then walk into the hole, climb out on the right, dig the breakable cell and walk
// into the exit.
const std::vector<std::string> kLevel = {
    "........", ".*H.....", "###.####", "###X.BE#", "########", "########",
};
// The fields of Tools run axes, bullets, rockets, blocks, so this gives two axes. The losing
// solution digs twice and needs both; the winning one digs once.
const sqtest::Tools kTools = {2, 0, 0, 0};

// A plain number is an absolute tick and a "+" number counts from the command before, so these
// fall due at ticks 0, 45, 105, 145, 146 and 206. An icon's cell is row, then column: "dig 3 5"
// means the B at kLevel[3][5]. An order that cannot be clicked at its tick fails the replay, so
// changing a gap can break the solution.
const char* const kWinning =
    "# push, chain reaction, dig\n"
    "0 icon push-right 1 2\n"
    "45 icon walk-right 1 3\n"
    "+60 icon climb-right 3 4\n"
    "+40 tool axes\n"
    "+1 icon dig 3 5\n"
    "+60 icon walk-right 3 6\n";

// Dig the block away instead, drop into the shaft and dig the explosive underfoot.
const char* const kLosing =
    "0 tool axes\n"
    "1 icon dig 1 2\n"
    "60 icon walk-right 1 3\n"
    "120 tool axes\n"
    "121 icon dig 3 3\n";

// The parse check is an EXPECT because gtest's ASSERT macros need a function that returns void.
// After a parse error the test is marked failed, but the run still goes ahead.
CReplayResult Play(const char* solution, int maxTicks = 1000) {
    std::vector<CReplayCommand> commands;
    std::string error;
    EXPECT_TRUE(ParseSolution(solution, commands, error)) << error;
    CReplayRunner runner;
    return runner.Run(Text(kLevel, kTools), commands, maxTicks);
}

TEST_F(Replay, HandWrittenSolutionWinsTheLevel) {
    const CReplayResult result = Play(kWinning);
    EXPECT_EQ(result.outcome, CReplayOutcome::kWon) << result.message << " " << result.ticks;
    EXPECT_EQ(result.saved, 1);
    EXPECT_EQ(result.dead, 0);
    EXPECT_LT(result.ticks, 1000);
}

TEST_F(Replay, WrongSolutionLosesTheLevel) {
    const CReplayResult result = Play(kLosing);
    EXPECT_EQ(result.outcome, CReplayOutcome::kLost) << result.message << " " << result.ticks;
    EXPECT_EQ(result.saved, 0);
    // The map holds a single soldier, so one death is the whole squad.
    EXPECT_EQ(result.dead, 1);
}

TEST_F(Replay, SameSolutionGivesTheSameOutcomeAndTickEveryTime) {
    for (const char* solution : {kWinning, kLosing}) {
        const CReplayResult first = Play(solution);
        const CReplayResult second = Play(solution);
        EXPECT_EQ(first.outcome, second.outcome);
        EXPECT_EQ(first.ticks, second.ticks);
        EXPECT_EQ(first.saved, second.saved);
        EXPECT_EQ(first.dead, second.dead);
        // Two runs cut off at the tick limit would also agree with each other, so both solutions
        // must really reach an end.
        EXPECT_NE(first.outcome, CReplayOutcome::kRunning);
    }
}

TEST_F(Replay, CommandThatCannotBeClickedFailsTheReplay) {
    const CReplayResult result = Play("0 icon push-right 1 2\n3 icon walk-right 1 7\n");
    EXPECT_EQ(result.outcome, CReplayOutcome::kFailed);
    // The index counts from 0, so 1 is the walk order; the replay stops at that order's tick, 3.
    EXPECT_EQ(result.failedCommand, 1);
    EXPECT_EQ(result.ticks, 3);
    EXPECT_FALSE(result.message.empty());
}

TEST_F(Replay, UnfinishedSolutionIsStillRunningAtTheLimit) {
    const CReplayResult result = Play("0 icon push-right 1 2\n", 200);
    EXPECT_EQ(result.outcome, CReplayOutcome::kRunning);
    EXPECT_EQ(result.ticks, 200);
}

TEST_F(Replay, SolutionTextRoundTrips) {
    std::vector<CReplayCommand> commands;
    std::string error;
    // The ticks come out as 0, 5, 7, 7, 8, 9, 9 and 10: several commands may share a tick, and the
    // comment and the blank line add no command.
    const char* text =
        "0 select 2\n"
        "+5 icon walk-left 3 4\n"
        "7 icon 9 0 12\n"
        "7 tool blocks\n"
        "+1 restart # start over\n"
        "\n"
        "9 menu\n"
        "9 next\n"
        "10 key f6\n";
    ASSERT_TRUE(ParseSolution(text, commands, error)) << error;
    ASSERT_EQ(commands.size(), 8u);
    EXPECT_EQ(commands[1].tick, 5);
    EXPECT_EQ(commands[1].kind, CReplayCommand::kIcon);
    EXPECT_EQ(commands[1].iconType, kIconWalkLeft);
    EXPECT_EQ(commands[2].iconType, kIconRocket);
    EXPECT_EQ(commands[2].column, 12);
    EXPECT_EQ(commands[3].iconType, kIconBlocksTool);
    EXPECT_EQ(commands[4].tick, 8);
    EXPECT_EQ(commands[4].kind, CReplayCommand::kRestart);
    EXPECT_EQ(commands[7].key, w32::VK_F6);
    std::vector<CReplayCommand> again;
    ASSERT_TRUE(ParseSolution(FormatSolution(commands), again, error)) << error;
    EXPECT_EQ(FormatSolution(again), FormatSolution(commands));
    // Matching texts alone would not show that the right thing was written, so the start of the
    // first line is checked too.
    EXPECT_EQ(FormatSolution(commands).substr(0, 9), "0 select ");
}

TEST_F(Replay, BadSolutionLinesAreRejectedWithTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Comment lines count towards the line number, as the hammer case shows, and a tick too large
    // for a 32-bit int is refused like one that is no number.
    const Case cases[] = {
        {"x select 1\n", "line 1: bad tick"},
        {"5 select 1\n3 select 0\n", "line 2: tick goes back"},
        {"0 jump\n", "line 1: unknown command or wrong number of words"},
        {"0 icon fly 1 2\n", "line 1: unknown icon type"},
        {"0 icon dig 1\n", "line 1: unknown command or wrong number of words"},
        {"0 icon dig a 2\n", "line 1: bad cell"},
        {"# fine\n0 tool hammer\n", "line 2: unknown tool"},
        {"0 key space\n", "line 1: unknown key"},
        {"99999999999 select 0\n", "line 1: bad tick"},
        {"0 select -1\n", "line 1: bad soldier number"},
    };
    for (const Case& c : cases) {
        std::vector<CReplayCommand> commands;
        std::string error;
        EXPECT_FALSE(ParseSolution(c.text, commands, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST_F(Replay, SelectAndDragReachASoldierOutOfViewOnALargeMap) {
    // At 32 pixels a cell the map is 1280 by 640 pixels. The soldier at column 1 is number 0 and
    // starts selected; the one at column 38 is number 1.
    std::vector<std::string> map(20, std::string(40, '.'));
    map[19] = std::string(40, '#');
    map[18][1] = '*';
    map[18][38] = 'S';
    CReplayRunner runner;
    runner.Start(Text(map));
    for (int i = 0; i < 40; ++i) runner.Tick();
    std::string why;
    ASSERT_TRUE(runner.ClickSoldier(1, why)) << why;
    EXPECT_EQ(g_interface.selectedIndex, 1);
    runner.Tick();
    ASSERT_TRUE(runner.ClickIcon(kIconWalkLeft, 18, 37, why)) << why;
    // No tick runs after the click: the order takes effect at once.
    EXPECT_EQ(Soldier(1).GetAction(), kWalkLeft);
}

}  // namespace
}  // namespace sqtest
