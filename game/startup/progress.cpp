// Reading and writing the progress file, and the advance to the next level.
#include "game/startup/progress.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/k_misc_tools.h"
#include "game/control/screen.h"
#include "game/ui/interface.h"
#include "game/world/game.h"
#include "game/world/soldier.h"
#include "platform/crt.h"

// Keeps the highest level index reached in a four-byte file and moves the game on to its next
// level. NextLevel picks the index, lets ReadProgress raise highestLevel from the file, writes
// only when the new index is higher still, then loads the level and fades it in. Shifts build and
// split the value, so the machine's byte order does not matter.
std::string ProgressFilePath() {
    char path[w32::MAX_PATH + 16];
    std::snprintf(path, sizeof path, "%s\\sqlevel.raw", KMiscTools::GetDocumentsFolder());
    return path;
}

void ReadProgress(int& highestLevel) {
    const std::string path = ProgressFilePath();
    uint32_t value = 0;
    FILE* file = plat::fopen(path.c_str(), "rb");
    if (file) {
        uint8_t bytes[4] = {0, 0, 0, 0};
        const size_t got = std::fread(bytes, 1, 4, file);
        std::fclose(file);
        // A short file leaves the missing high bytes zero: 05 01 alone reads as 5 + 256 = 261.
        for (size_t i = 0; i < got; ++i) value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    }
    const int stored = static_cast<int>(static_cast<int32_t>(value));
    if (stored > highestLevel) highestLevel = stored;
}

bool WriteProgress(int value) {
    const uint32_t v = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                              static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    const std::string path = ProgressFilePath();
    return plat::WriteFileAtomic(path.c_str(), bytes, sizeof bytes);
}

void CGame::NextLevel() {
    const int count = static_cast<int>(levelTexts.size());
    if (count == 0) return;
    // An index of -1 starts at the first level; with three levels, index 2 stays at 2 and the last
    // level is loaded again.
    if (levelIndex == -1) {
        levelIndex = 0;
    } else if (levelIndex < count - 1) {
        ++levelIndex;
    }
    if (levelIndex < 0 || levelIndex >= count) levelIndex = 0;
    ReadProgress(highestLevel);
    if (levelIndex > highestLevel) {
        WriteProgress(levelIndex);
        highestLevel = levelIndex;
    }
    g_interface.introBoxShown = 1;
    PlayMusic(1 + plat::crt_rand() % 3);
    LoadLevel(levelTexts[levelIndex]);
    if (levelIndex < 1 && !soldiers.empty()) soldiers[0]->SetSelected(false);
    g_screen.FadeIn();
}
