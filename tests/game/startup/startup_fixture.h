// A program folder of its own for start-up tests: a temporary folder standing in for the
// program's folder (with or without its data folder) and for the documents folder, made and
// removed by the test. Test mode is on, so dialogs are scripted and opened pages recorded.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/k_misc_tools.h"
#include "game/startup/start_dialog.h"
#include "platform/test_mode.h"
#include "platform/test_system.h"
#include "tests/support/folder_files.h"
#include "tests/support/temp_folder.h"

namespace sqtest {

class ProgramFolder {
public:
    explicit ProgramFolder(bool withDataFolder = true) {
        plat::test::Enable();
        plat::test::ClearOpenedPages();
        folder = temp.Path();
        if (withDataFolder) std::filesystem::create_directory(folder + "/data");
        plat::test::SetModulePath((folder + "/squadlings").c_str());
        plat::test::SetDocumentsFolder(folder.c_str());
        KMiscTools::InitModuleFolder();
        g_windowed = 1;
        g_gamepad = 0;
    }
    ~ProgramFolder() {
        plat::test::SetDialogScript({});
        plat::test::SetModulePath(nullptr);
        plat::test::SetDocumentsFolder(nullptr);
        KMiscTools::InitModuleFolder();
        std::error_code ignored;
        // A test may have taken the data folder's rights away; the folder is removed after.
        std::filesystem::permissions(folder + "/data", std::filesystem::perms::owner_all, ignored);
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    std::string FullScreenPath() const { return folder + "/data/fullscreen.stt"; }
    std::string GamepadPath() const { return folder + "/data/gamepad.stt"; }
    // Writes a settings file, or leaves it missing when there is no content.
    static void Put(const std::string& path, const std::optional<std::vector<uint8_t>>& bytes) {
        if (bytes) WriteAll(path, *bytes);
    }

    const TempFolder temp{"sq-startup"};
    std::string folder;
};

}  // namespace sqtest
