// Fuzz entry for the progress file "sqlevel.raw": any bytes are read as the index of the
// highest level reached (up to four bytes, least significant first), a value of 0 or less is
// rewritten as 0 at start, a larger one is left alone, and a level advance raises it.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_game.h"
#include "game/startup/progress.h"

using fuzzgame::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = fuzzgame::Folder();
    if (folder.empty()) return 0;
    const std::string path = folder + "/sqlevel.raw";
    fuzzgame::Put(path, data, size);
    uint32_t bits = 0;
    for (size_t i = 0; i < size && i < 4; ++i) bits |= static_cast<uint32_t>(data[i]) << (8 * i);
    const int32_t stored = static_cast<int32_t>(bits);

    fuzzgame::RebuildGame();
    Require(g_game->highestLevel == (stored > 0 ? stored : 0));
    const std::vector<uint8_t> after = fuzzgame::Get(path);
    if (stored > 0) {
        Require(after == std::vector<uint8_t>(data, data + size));
    } else {
        Require(after == std::vector<uint8_t>(4, 0));
    }
    // An advance from a level beyond the progress stores the new level.
    const int last = static_cast<int>(g_game->levelTexts.size()) - 1;
    const int target = static_cast<int>(static_cast<uint32_t>(size) % (last + 1));
    g_game->levelIndex = target - 1;
    const int before = g_game->highestLevel;
    g_game->NextLevel();
    Require(g_game->levelIndex == target);
    Require(g_game->highestLevel == (target > before ? target : before));
    int reread = 0;
    ReadProgress(reread);
    Require(reread == (target > before ? target : (stored > 0 ? stored : 0)));
    return 0;
}
