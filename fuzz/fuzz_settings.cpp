// Fuzz entry for the two one-byte settings files: any bytes as "data\fullscreen.stt" and
// "data\gamepad.stt" give their first byte or keep the default, and a save then leaves exactly
// the byte in use, which loads back unchanged.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_game.h"
#include "game/startup/start_dialog.h"

using fuzzgame::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = fuzzgame::Folder();
    if (folder.empty()) return 0;
    mkdir((folder + "/data").c_str(), 0755);
    const std::string paths[2] = {folder + "/data/fullscreen.stt", folder + "/data/gamepad.stt"};
    for (const std::string& path : paths) fuzzgame::Put(path, data, size);
    g_windowed = 1;
    g_gamepad = 0;
    Require(LoadFullScreenSetting() == (size > 0));
    Require(LoadGamepadSetting() == (size > 0));
    Require(g_windowed == (size > 0 ? data[0] : 1));
    Require(g_gamepad == (size > 0 ? data[0] : 0));
    g_windowed = static_cast<uint8_t>(size);
    Require(SaveFullScreenSetting() && SaveGamepadSetting());
    Require(fuzzgame::Get(paths[0]) == std::vector<uint8_t>{g_windowed});
    Require(fuzzgame::Get(paths[1]) == std::vector<uint8_t>{g_gamepad});
    const uint8_t saved = g_windowed;
    g_windowed = static_cast<uint8_t>(saved + 1);
    Require(LoadFullScreenSetting() && g_windowed == saved);
    return 0;
}
