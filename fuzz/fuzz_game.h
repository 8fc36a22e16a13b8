// The game the game-file fuzzers share: one headless session for the whole run (released when
// the process ends, so the leak checker finds none of it left), helpers to put an input where
// the game looks for a file, and a fresh game object built over whatever that file now holds.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/headless/headless_session.h"
#include "game/ui/interface.h"
#include "game/world/game.h"

namespace fuzzgame {

// The session's folder (program and documents folder both), or "" when it could not open.
inline const std::string& Folder() {
    static CHeadlessSession session;
    static const bool opened = session.Open();
    static const std::string none;
    return opened ? session.Folder() : none;
}

inline bool Put(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    return (std::fclose(file) == 0) && ok;
}

inline std::vector<uint8_t> Get(const std::string& path) {
    std::vector<uint8_t> bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return bytes;
    int c;
    while ((c = std::fgetc(file)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(file);
    return bytes;
}

// Replaces g_game by a new one, which reads the level pack and the progress file as the
// program does at start, with its image table so levels can be loaded.
inline void RebuildGame() {
    g_interface.DeleteIcons();
    g_interface.selectedSoldier.reset();
    g_interface.selectedIndex = -1;
    delete g_game;
    g_game = new CGame();
    g_game->BuildImageTable();
}

// A broken promise of the code under test: the fuzzer stops and keeps the input.
inline void Require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace fuzzgame
