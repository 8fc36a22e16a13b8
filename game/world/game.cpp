// The game object's construction and destruction: the built-in levels, the level pack beside
// the program, the level names and the progress read at start.
#include "game/world/game.h"

#include <cstdio>

#include "engine/k_misc_tools.h"
#include "engine/k_sound.h"
#include "game/drawing/tile.h"
#include "game/effects/effect.h"
#include "game/startup/progress.h"
#include "game/world/builtin_levels.h"
#include "game/world/map_cell.h"
#include "game/world/soldier.h"
#include "platform/crt.h"

namespace {
// A pack line holds at most this many characters; a longer one is cut and ends the pack.
constexpr size_t kPackLineLimit = 2999;
// The pack's levels together hold at most this many characters: the lines that fit are read,
// and the pack ends before the first that would pass it, so no file can fill the memory.
constexpr size_t kPackBytesLimit = size_t{64} << 20;
}  // namespace

void ReadLevelPack(const char* path, std::vector<std::string>& texts) {
    FILE* file = plat::fopen(path, "r");
    if (!file) return;
    size_t packBytes = 0;
    for (;;) {
        std::string line;
        int ch = 0;
        bool cut = false;
        while ((ch = std::fgetc(file)) != EOF && ch != '\n') {
            if (line.size() == kPackLineLimit) {
                cut = true;
                break;
            }
            line.push_back(static_cast<char>(ch));
        }
        // The line is read into a character buffer: its text ends at the first zero byte, so
        // a line that starts with one is an empty text and ends the pack. CR LF line ends are
        // already folded by the text stream.
        const size_t zero = line.find('\0');
        if (zero != std::string::npos) line.resize(zero);
        if (line.empty() || packBytes + line.size() > kPackBytesLimit) break;
        packBytes += line.size();
        texts.push_back(line);
        if (cut || ch == EOF) break;
    }
    std::fclose(file);
}

std::string LevelNameFor(const std::string& text, int index) {
    if (text.find("&name=", 1) != std::string::npos) {
        return text.substr(text.rfind('=') + 1);
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "Level %i", index + 1);
    return buffer;
}

CGame::CGame() {
    for (const char* text : g_builtinLevelTexts) levelTexts.push_back(text);
    std::string packPath = KMiscTools::MakeFilePath("levels.sq");
    ReadLevelPack(packPath.c_str(), levelTexts);
    highestLevel = 0;
    ReadProgress(highestLevel);
    if (highestLevel <= 0) {
        highestLevel = 0;
        WriteProgress(0);
    }
    music = nullptr;
    levelIndex = -1;
    musicTrack = -1;
    for (size_t i = 0; i < levelTexts.size(); ++i) {
        levelNames.push_back(LevelNameFor(levelTexts[i], static_cast<int>(i)));
    }
}

CGame::~CGame() {
    ClearMap(0);
    DeleteEffects();
    soldiers.clear();
    for (CTile* tile : images) delete tile;
    images.clear();
    delete music;
    music = nullptr;
    for (KSound* sound : sounds) delete sound;
    sounds.clear();
}

void CGame::DeleteEffects() {
    for (CEffect* effect : effects) delete effect;
    effects.clear();
}

CTile* CGame::ImageAt(int i) const {
    if (i < 0 || i >= static_cast<int>(images.size())) return nullptr;
    return images[i];
}
