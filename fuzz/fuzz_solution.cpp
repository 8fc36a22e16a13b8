// Fuzz entry for the solution files the level checker reads: any text parses or is refused
// with a reason, a parsed solution prints back to a text that parses to the same commands,
// and it plays on a built-in level through the real input hook without harm.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_game.h"
#include "game/headless/replay.h"
#include "game/world/builtin_levels.h"

using fuzzgame::Require;

namespace {

constexpr int kMaxTicks = 200;

bool Same(const CReplayCommand& a, const CReplayCommand& b) {
    return a.tick == b.tick && a.kind == b.kind && a.soldier == b.soldier &&
           a.iconType == b.iconType && a.row == b.row && a.column == b.column && a.key == b.key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (fuzzgame::Folder().empty() || g_game == nullptr) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<CReplayCommand> commands;
    std::string error;
    if (!ParseSolution(text, commands, error)) {
        Require(!error.empty());
        return 0;
    }
    std::vector<CReplayCommand> again;
    Require(ParseSolution(FormatSolution(commands), again, error));
    Require(again.size() == commands.size());
    for (size_t i = 0; i < commands.size(); ++i) Require(Same(commands[i], again[i]));
    // The runner makes the level it plays the game's only one: the text is the program's own.
    CReplayRunner runner;
    runner.Run(g_builtinLevelTexts[size % kBuiltinLevelCount], commands, kMaxTicks);
    return 0;
}
