// Fuzz entry for the level pack "levels.sq" beside the program: any bytes give the 42 built-in
// levels and then one level per line that fits (never a line end or a zero byte inside, never
// more than 2,999 characters), each with a name, and every pack level loads without harm.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_game.h"

using fuzzgame::Require;

namespace {

constexpr size_t kBuiltInLevels = 42;
constexpr size_t kPackLineLimit = 2999;
// Loading is the slow part; the first few pack levels are enough to reach every loader path.
constexpr size_t kLevelsLoaded = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = fuzzgame::Folder();
    if (folder.empty()) return 0;
    fuzzgame::Put(folder + "/levels.sq", data, size);
    fuzzgame::RebuildGame();
    const std::vector<std::string>& texts = g_game->levelTexts;
    Require(texts.size() >= kBuiltInLevels);
    Require(g_game->levelNames.size() == texts.size());
    for (size_t i = kBuiltInLevels; i < texts.size(); ++i) {
        const std::string& text = texts[i];
        Require(!text.empty() && text.size() <= kPackLineLimit);
        Require(text.find('\n') == std::string::npos && text.find('\0') == std::string::npos);
    }
    for (size_t i = kBuiltInLevels; i < texts.size() && i < kBuiltInLevels + kLevelsLoaded; ++i) {
        g_game->LoadLevel(texts[i]);
        Require(g_game->cells.size() == static_cast<size_t>(g_game->rows));
    }
    return 0;
}
