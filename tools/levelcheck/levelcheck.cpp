// The level checker: plays each level's solution file with the headless player and prints one
// line per level (number, name, outcome, ticks, saved, dead); it exits non-zero when any level
// is not won. It only reads levels and solutions; it never writes outside its temporary folder.
//   levelcheck                      every built-in level against the source tree's solutions
//   levelcheck SOLUTIONS_DIR        every built-in level against that folder
//   levelcheck PACK SOLUTIONS_DIR   every level of a levels.sq pack, numbered from 1
// The solution of level N is SOLUTIONS_DIR/levelNN.txt (two digits at least).
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/k_misc_tools.h"
#include "game/control/screen.h"
#include "game/headless/headless_session.h"
#include "game/headless/replay.h"
#include "game/ui/interface.h"
#include "game/ui/picture.h"
#include "game/world/builtin_levels.h"
#include "game/world/cell_codes.h"
#include "game/world/coordinates.h"
#include "game/world/game.h"
#include "game/world/soldier.h"
#include "platform/test_mode.h"
#include "platform/test_system.h"

namespace {

// Enough for the slowest squad on the largest map; a solution still running then has failed.
constexpr int kMaxTicks = 30000;
// The game's own limit on a pack line.
constexpr size_t kMaxPackLine = 2999;

struct Level {
    int number = 0;
    std::string text;
};

bool ReadWhole(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return true;
}

// The pack's levels as the game reads them: one text a line, up to the first empty line.
bool ReadPack(const std::string& path, std::vector<Level>& levels) {
    std::string whole;
    if (!ReadWhole(path, whole)) return false;
    std::istringstream lines(whole);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) break;
        if (line.size() > kMaxPackLine) line.resize(kMaxPackLine);
        levels.push_back({static_cast<int>(levels.size()) + 1, line});
    }
    return true;
}

// The display name by the game's rule: the text after the last "=", when a name field exists.
std::string NameOf(const Level& level) {
    const size_t field = level.text.find("&name=");
    if (field == std::string::npos || field == 0) return "Level " + std::to_string(level.number);
    return level.text.substr(level.text.rfind('=') + 1);
}

std::string SolutionPath(const std::string& folder, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.txt", number);
    return folder + "/" + name;
}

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

// Plays one level; true when it is won.
bool Check(const Level& level, const std::string& folder) {
    const std::string name = NameOf(level);
    std::string solution;
    if (!ReadWhole(SolutionPath(folder, level.number), solution)) {
        std::printf("%2d  %-20s  no solution file %s\n", level.number, name.c_str(),
                    SolutionPath(folder, level.number).c_str());
        return false;
    }
    std::vector<CReplayCommand> commands;
    std::string error;
    if (!ParseSolution(solution, commands, error)) {
        std::printf("%2d  %-20s  bad solution: %s\n", level.number, name.c_str(), error.c_str());
        return false;
    }
    CReplayRunner runner;
    const CReplayResult result = runner.Run(level.text, commands, kMaxTicks);
    std::printf("%2d  %-20s  %-7s  ticks %5d  saved %d  dead %d", level.number, name.c_str(),
                OutcomeName(result.outcome), result.ticks, result.saved, result.dead);
    if (result.outcome == CReplayOutcome::kFailed) {
        std::printf("  (command %d: %s)\n", result.failedCommand + 1, result.message.c_str());
        PrintOfferedIcons();
        PrintMap();
        return false;
    }
    std::printf("\n");
    return result.outcome == CReplayOutcome::kWon;
}

void Usage() {
    std::fprintf(stderr,
                 "usage: levelcheck [SOLUTIONS_DIR]       check the built-in levels\n"
                 "       levelcheck PACK SOLUTIONS_DIR    check a level pack's levels\n"
                 "The solution of level N is SOLUTIONS_DIR/levelNN.txt.\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 3 || (argc > 1 && argv[1][0] == '-')) {
        Usage();
        return 2;
    }
    std::vector<Level> levels;
    std::string folder = SQ_SOLUTIONS_DIR;
    if (argc == 3) {
        folder = argv[2];
        if (!ReadPack(argv[1], levels)) {
            std::fprintf(stderr, "levelcheck: cannot read the pack %s\n", argv[1]);
            return 2;
        }
        if (levels.empty()) {
            std::fprintf(stderr, "levelcheck: the pack %s holds no level\n", argv[1]);
            return 1;
        }
    } else {
        if (argc == 2) folder = argv[1];
        for (int i = 0; i < kBuiltinLevelCount; ++i)
            levels.push_back({i + 1, g_builtinLevelTexts[i]});
    }
    CHeadlessSession session;
    if (!session.Open()) {
        std::fprintf(stderr, "levelcheck: cannot make a temporary folder\n");
        return 2;
    }
    int notWon = 0;
    for (const Level& level : levels) notWon += !Check(level, folder);
    std::printf("%d of %zu levels won\n", static_cast<int>(levels.size()) - notWon, levels.size());
    return notWon == 0 ? 0 : 1;
}
