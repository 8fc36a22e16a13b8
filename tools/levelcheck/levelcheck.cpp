// The level checker: plays each level's solution file with the headless player and prints one
// line per level (number, name, outcome, ticks, saved, dead); it exits non-zero when any level
// is not won, is won before the solution's last command, or is won all the same without the
// solution's last order. With --claims it also proves the claims written in the solution
// files ("#claim needs TOOL", "#claim fewest N") by a search over the orders the game offers.
// It only reads levels and solutions; it never writes outside its temporary folder.
//   levelcheck [OPTIONS]                      every built-in level against the source tree's
//   levelcheck [OPTIONS] SOLUTIONS_DIR        ... or against that folder
//   levelcheck [OPTIONS] PACK SOLUTIONS_DIR   every level of a levels.sq pack, numbered from 1,
//                                             read and named as the game reads and names it
// The solution of level N is SOLUTIONS_DIR/levelNN.txt (two digits at least).
#include <stdlib.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/k_misc_tools.h"
#include "game/control/screen.h"
#include "game/headless/headless_session.h"
#include "game/headless/level_search.h"
#include "game/headless/replay.h"
#include "game/headless/solution_files.h"
#include "game/ui/interface.h"
#include "game/ui/picture.h"
#include "game/world/builtin_levels.h"
#include "game/world/cell_codes.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "game/world/soldier.h"
#include "platform/crt.h"
#include "platform/test_mode.h"
#include "platform/test_system.h"

namespace {

// Enough for the slowest squad on the largest map; a solution still running then has failed.
constexpr int kMaxTicks = 30000;

struct Level {
    int number = 0;
    std::string text;
    // The name the game shows for it.
    std::string name;
};

// The map icons offered when a command could not be given, in the solution's own words, so
// a designer sees which click the level offers instead.
void PrintOfferedIcons() {
    std::vector<CReplayCommand> offered;
    for (CPicture* icon : g_interface.icons) {
        const int type = icon->GetType();
        if (type > kIconRocket && type != kIconPushLeft && type != kIconPushRight) continue;
        CReplayCommand command;
        command.kind = CReplayCommand::kIcon;
        command.iconType = type;
        command.row = icon->GetBox()->GetTop() / g_tileHeight;
        command.column = icon->GetBox()->GetLeft() / g_tileWidth;
        offered.push_back(command);
    }
    std::string text = FormatSolution(offered);
    for (char& c : text) {
        if (c == '\n') c = ';';
    }
    std::printf("    offered: %s\n", offered.empty() ? "nothing" : text.c_str());
}

// A stand, or an item plain, glinting or being taken.
bool StandOrItem(int type) {
    return type == kStandCell || IsItemType(type) || IsGlintType(type) || IsItemTakenType(type);
}

// The map as it stood when a command could not be given: one character a cell by its type
// ('#' wall, 'B' breakable, 'C' collapsing, 'X' explosive, 'H' heavy block, 'Q' bomb, 'W' big
// explosive, 'O' boulder, 'E' exit, '_' stand or item, '^' spikes, '.' empty), with each
// standing soldier's centre cell shown by its number.
void PrintMap() {
    for (int r = 0; r < g_game->rows; ++r) {
        std::string line;
        for (int c = 0; c < g_game->columns; ++c) {
            const int type = g_game->CellType(r, c);
            char ch = '?';
            switch (type) {
                case kEmptyCell:
                    ch = '.';
                    break;
                case kWallCell:
                    ch = '#';
                    break;
                case kBreakableCell:
                    ch = 'B';
                    break;
                case kCollapsingFloorCell:
                case kCollapsingCell:
                    ch = 'C';
                    break;
                case kExplosiveCell:
                    ch = 'X';
                    break;
                case kHeavyCell:
                    ch = 'H';
                    break;
                case kBombCell:
                    ch = 'Q';
                    break;
                case kBigExplosiveCell:
                    ch = 'W';
                    break;
                case kBoulderCell:
                    ch = 'O';
                    break;
                case kExitCell:
                    ch = 'E';
                    break;
                case kSpikesCell:
                    ch = '^';
                    break;
                default:
                    ch = StandOrItem(type) ? '_' : '?';
                    break;
            }
            line += ch;
        }
        for (size_t i = 0; i < g_game->soldiers.size(); ++i) {
            const CSoldier& soldier = *g_game->soldiers[i];
            if (soldier.gone || soldier.CentreRow() != r) continue;
            const int c = soldier.CentreColumn();
            if (c >= 0 && c < g_game->columns) line[c] = static_cast<char>('0' + i % 10);
        }
        std::printf("    %s\n", line.c_str());
    }
}

struct Options {
    bool claims = false;
    bool slow = false;
    // Search each level's shortest win up to this many orders (0: no such search).
    int shortest = 0;
    // Only this level (0: all).
    int only = 0;
    // Orders a search may try before it gives up (0: the search's own limit).
    long long nodes = 0;
    // Searches give orders only at quiet positions.
    bool atRest = false;
};

// The limits every search starts from.
CSearchLimits BaseLimits(const Options& options) {
    CSearchLimits limits;
    if (options.nodes > 0) limits.maxNodes = options.nodes;
    limits.busyOrders = !options.atRest;
    return limits;
}

// One claim line of a solution file: "#claim needs TOOL [within N] [[very] slow]" or
// "#claim fewest N [[very] slow]". A slow claim is proved in the suite with orders given at
// rest only, and in full under --slow; a very slow one only under --slow.
struct Claim {
    enum Kind { kNeeds, kFewest } kind = kNeeds;
    enum Cost { kQuick, kSlow, kVerySlow } cost = kQuick;
    int tool = 0;
    int orders = 0;
    std::string text;
};

const struct {
    const char* name;
    int icon;
} kTools[] = {{"axes", kIconAxesTool},
              {"bullets", kIconBulletsTool},
              {"rockets", kIconRocketsTool},
              {"blocks", kIconBlocksTool}};

bool ReadCount(const std::string& word, int& value) {
    if (word.empty() || word.size() > 4 || word.find_first_not_of("0123456789") != word.npos)
        return false;
    value = std::atoi(word.c_str());
    return value > 0;
}

// The claims of a solution text; false with the reason on a claim line it cannot read.
bool ParseClaims(const std::string& text, std::vector<Claim>& claims, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.compare(0, 7, "#claim ") != 0) continue;
        std::istringstream in(line.substr(7));
        std::vector<std::string> words;
        for (std::string word; in >> word;) words.push_back(word);
        Claim claim;
        claim.text = line.substr(7);
        if (!words.empty() && words.back() == "slow") {
            claim.cost = Claim::kSlow;
            words.pop_back();
            if (!words.empty() && words.back() == "very") {
                claim.cost = Claim::kVerySlow;
                words.pop_back();
            }
        }
        bool good = false;
        if (words.size() >= 2 && words[0] == "needs") {
            claim.kind = Claim::kNeeds;
            for (const auto& tool : kTools) {
                if (words[1] == tool.name) claim.tool = tool.icon;
            }
            good = claim.tool != 0 &&
                   (words.size() == 2 || (words.size() == 4 && words[2] == "within" &&
                                          ReadCount(words[3], claim.orders)));
        } else if (words.size() == 2 && words[0] == "fewest") {
            claim.kind = Claim::kFewest;
            good = ReadCount(words[1], claim.orders);
        }
        if (!good) {
            error = "line " + std::to_string(number) + ": bad claim";
            return false;
        }
        claims.push_back(claim);
    }
    return true;
}

// Orders in a solution: the map-icon clicks (choosing a soldier or a tool is part of one).
int OrderCount(const std::vector<CReplayCommand>& commands) {
    int orders = 0;
    for (const CReplayCommand& command : commands) orders += command.kind == CReplayCommand::kIcon;
    return orders;
}

void PrintSearch(const char* what, const CSearchResult& found) {
    std::printf(
        "    %-28s %s  orders tried %lld  positions %lld  passes %lld  stuck %lld  %.1f s\n", what,
        found.won        ? "win found"
        : found.complete ? "no win"
                         : "gave up",
        found.nodes, found.positions, found.ticks, found.stuck, found.seconds);
}

// Proves one claim; true when it holds.
bool Prove(const Level& level, const Claim& claim, int solutionOrders, const Options& options) {
    CLevelSearch search;
    CSearchLimits limits = BaseLimits(options);
    if (claim.kind == Claim::kFewest) {
        if (solutionOrders < claim.orders) {
            std::printf("    claim %-22s false: the solution wins in %d orders\n",
                        claim.text.c_str(), solutionOrders);
            return false;
        }
        limits.maxOrders = claim.orders - 1;
    } else {
        limits.forbiddenTool = claim.tool;
        if (claim.orders > 0) {
            limits.maxOrders = claim.orders;
        } else {
            limits.anyLength = true;
        }
    }
    const CSearchResult found = search.FindWin(level.text, limits);
    const bool holds = !found.won && found.complete;
    std::string what = "claim " + claim.text;
    if (!limits.busyOrders) what += " (at rest)";
    PrintSearch(what.c_str(), found);
    if (found.won) {
        std::printf("    the claim is false; a win in %d orders:\n", found.orders);
        std::printf("%s", FormatSolution(found.solution).c_str());
    }
    return holds;
}

// The shortest win of up to that many orders, printed as a solution.
void PrintShortest(const Level& level, const Options& options) {
    CLevelSearch search;
    CSearchLimits limits = BaseLimits(options);
    limits.maxOrders = options.shortest;
    const CSearchResult found = search.FindShortest(level.text, limits);
    PrintSearch("shortest win", found);
    if (found.won) {
        std::printf("    shortest win: %d orders\n%s", found.orders,
                    FormatSolution(found.solution).c_str());
    } else {
        std::printf("    no win in fewer than %d orders\n", found.noWinBelow);
    }
}

// True when the level is won all the same with the solution's last order left out (its map
// click and the clicks choosing its soldier and tool).
bool WonWithoutLastOrder(const Level& level, std::vector<CReplayCommand> commands) {
    while (!commands.empty() && commands.back().kind != CReplayCommand::kIcon) commands.pop_back();
    if (commands.empty()) return false;
    commands.pop_back();
    while (!commands.empty() && (commands.back().kind == CReplayCommand::kSelect ||
                                 commands.back().kind == CReplayCommand::kTool)) {
        commands.pop_back();
    }
    CReplayRunner runner;
    return runner.Run(level.text, commands, kMaxTicks).outcome == CReplayOutcome::kWon;
}

// Plays one level; true when it is won, by its last command, needs its last order, and its
// claims hold.
bool Check(const Level& level, const std::string& folder, const Options& options) {
    const char* name = level.name.c_str();
    const std::string path = SolutionFilePath(folder, level.number);
    std::string solution;
    if (!ReadWholeFile(path, solution)) {
        std::printf("%2d  %-20s  no solution file %s\n", level.number, name, path.c_str());
        return false;
    }
    std::vector<CReplayCommand> commands;
    std::string error;
    if (!ParseSolution(solution, commands, error)) {
        std::printf("%2d  %-20s  bad solution: %s\n", level.number, name, error.c_str());
        return false;
    }
    CReplayRunner runner;
    const CReplayResult result = runner.Run(level.text, commands, kMaxTicks);
    std::printf("%2d  %-20s  %-7s  ticks %5d  saved %d  dead %d", level.number, name,
                OutcomeName(result.outcome), result.ticks, result.saved, result.dead);
    if (result.outcome == CReplayOutcome::kFailed) {
        std::printf("  (command %d: %s)\n", result.failedCommand + 1, result.message.c_str());
        PrintOfferedIcons();
        PrintMap();
        if (options.shortest > 0) PrintShortest(level, options);
        return false;
    }
    const int orders = OrderCount(commands);
    std::printf("  orders %d\n", orders);
    bool good = result.outcome == CReplayOutcome::kWon;
    if (good && result.commandsGiven < static_cast<int>(commands.size())) {
        std::printf("    won before command %d: a solution ends with the command that wins\n",
                    result.commandsGiven + 1);
        good = false;
    }
    if (good && WonWithoutLastOrder(level, commands)) {
        std::printf(
            "    won without its last order: a solution ends with the order the win needs\n");
        good = false;
    }
    std::vector<Claim> claims;
    if (!ParseClaims(solution, claims, error)) {
        std::printf("    bad claims: %s\n", error.c_str());
        return false;
    }
    if (options.claims) {
        Options atRest = options;
        atRest.atRest = true;
        for (const Claim& claim : claims) {
            if (claim.cost == Claim::kVerySlow && !options.slow) continue;
            const bool full = claim.cost == Claim::kQuick || options.slow;
            good = Prove(level, claim, orders, full ? options : atRest) && good;
        }
    }
    if (options.shortest > 0) PrintShortest(level, options);
    return good;
}

void Usage() {
    std::fprintf(
        stderr,
        "usage: levelcheck [OPTIONS] [SOLUTIONS_DIR]     check the built-in levels\n"
        "       levelcheck [OPTIONS] PACK SOLUTIONS_DIR  check a level pack's levels\n"
        "The solution of level N is SOLUTIONS_DIR/levelNN.txt.\n"
        "  --claims        prove the claims of the solution files (slow ones at rest, very slow\n"
        "                  ones not at all)\n"
        "  --slow          prove every claim, the slow ones too\n"
        "  --shortest N    search each level's shortest win of up to N orders\n"
        "  --level N       check level N only\n"
        "  --nodes N       a search gives up after N orders (and proves nothing)\n"
        "  --at-rest       searches give orders only when nothing moves (proves less)\n");
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::vector<std::string> places;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--claims") {
            options.claims = true;
        } else if (word == "--slow") {
            options.claims = true;
            options.slow = true;
        } else if ((word == "--shortest" || word == "--level") && i + 1 < argc) {
            int value = 0;
            if (!ReadCount(argv[++i], value)) {
                Usage();
                return 2;
            }
            (word == "--level" ? options.only : options.shortest) = value;
        } else if (word == "--at-rest") {
            options.atRest = true;
        } else if (word == "--nodes" && i + 1 < argc) {
            char* end = nullptr;
            options.nodes = std::strtoll(argv[++i], &end, 10);
            if (*end != 0 || options.nodes <= 0) {
                Usage();
                return 2;
            }
        } else if (!word.empty() && word[0] != '-' && places.size() < 2) {
            places.push_back(word);
        } else {
            Usage();
            return 2;
        }
    }
    std::vector<Level> levels;
    std::string folder = SQ_SOLUTIONS_DIR;
    if (places.size() == 2) {
        folder = places[1];
        if (!plat::FileExists(places[0].c_str())) {
            std::fprintf(stderr, "levelcheck: cannot read the pack %s\n", places[0].c_str());
            return 2;
        }
        // The pack as the game reads it, numbered from 1 and named as the game names it
        // after the built-in levels.
        std::vector<std::string> texts;
        ReadLevelPack(places[0].c_str(), texts);
        for (size_t i = 0; i < texts.size(); ++i) {
            const int number = static_cast<int>(i) + 1;
            levels.push_back(
                {number, texts[i], LevelNameFor(texts[i], kBuiltinLevelCount + number - 1)});
        }
        if (levels.empty()) {
            std::fprintf(stderr, "levelcheck: the pack %s holds no level\n", places[0].c_str());
            return 1;
        }
    } else {
        if (places.size() == 1) folder = places[0];
        for (int i = 0; i < kBuiltinLevelCount; ++i)
            levels.push_back(
                {i + 1, g_builtinLevelTexts[i], LevelNameFor(g_builtinLevelTexts[i], i)});
    }
    if (options.only > 0) {
        std::vector<Level> one;
        for (const Level& level : levels) {
            if (level.number == options.only) one.push_back(level);
        }
        if (one.empty()) {
            std::fprintf(stderr, "levelcheck: there is no level %d\n", options.only);
            return 2;
        }
        levels.swap(one);
    }
    CHeadlessSession session;
    if (!session.Open()) {
        std::fprintf(stderr, "levelcheck: cannot make a temporary folder\n");
        return 2;
    }
    int notWon = 0;
    for (const Level& level : levels) notWon += !Check(level, folder, options);
    std::printf("%d of %zu levels passed\n", static_cast<int>(levels.size()) - notWon,
                levels.size());
    return notWon == 0 ? 0 : 1;
}
