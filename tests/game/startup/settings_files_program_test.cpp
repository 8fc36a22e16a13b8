// The real program, started with no display, against settings files it can neither read nor
// write: under a file-size limit, with a FIFO as the full-screen setting, with FIFOs at the
// settings' temporary names. Each time the dialog's end saves what it can, the program goes on
// to the game window (which it cannot open, and says so) and ends by itself, and every old file
// is as it was, with nothing left beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/game/startup/startup_fixture.h"
#include "tests/support/folder_files.h"
#include "tests/support/real_program.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

void MakeFifo(const std::string& path) {
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
}

struct Case {
    const char* what;
    std::function<void(const std::string& data)> prepare;
    std::optional<rlim_t> fileSizeLimit;
    const char* windowMessage;  // the mode the window was asked in: what the setting read gave
    const char* dataAfter;      // the data folder afterwards ("|" marks a FIFO)
};

}  // namespace

TEST(SettingsFilesInTheRealProgram, NoneStopsTheProgramOrIsLost) {
    const Case cases[] = {
        {"a file-size limit that takes no byte",
         [](const std::string& data) { sqtest::WriteAll(data + "/fullscreen.stt", {0}); }, 0,
         "(640 x 480, full screen)", "fullscreen.stt "},
        {"a FIFO as the full-screen setting",
         [](const std::string& data) { MakeFifo(data + "/fullscreen.stt"); }, std::nullopt,
         "(480 x 415, windowed)", "fullscreen.stt| gamepad.stt "},
        {"FIFOs at the settings' temporary names",
         [](const std::string& data) {
             sqtest::WriteAll(data + "/fullscreen.stt", {0});
             MakeFifo(data + "/fullscreen.stt.tmp");
             MakeFifo(data + "/gamepad.stt.tmp");
         },
         std::nullopt, "(640 x 480, full screen)",
         "fullscreen.stt fullscreen.stt.tmp| gamepad.stt.tmp| "},
    };
    for (const Case& c : cases) {
        const sqtest::TempFolder temp("sq-settings-program");
        ASSERT_FALSE(temp.Path().empty());
        sqtest::RealProgram program(SQ_BINARY_DIR, temp.Path());
        if (!program.Built()) GTEST_SKIP() << "the game and its files are not built";
        c.prepare(program.Data());
        sqtest::RealProgram::Options options;
        options.fileSizeLimit = c.fileSizeLimit;
        ASSERT_TRUE(program.Start(options)) << c.what;
        const std::optional<int> status = program.WaitForEnd(60000);
        if (!status) {
            ADD_FAILURE() << c.what << ": the program hung\n" << program.Output();
            continue;
        }
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1)
            << c.what << ": " << sqtest::RealProgram::Describe(status) << "\n"
            << program.Output();
        EXPECT_NE(program.Output().find(c.windowMessage), std::string::npos) << c.what << ":\n"
                                                                             << program.Output();
        EXPECT_EQ(sqtest::Listing(program.Data()), c.dataAfter) << c.what;
        if (!fs::is_fifo(program.Data() + "/fullscreen.stt")) {
            EXPECT_EQ(sqtest::ReadAll(program.Data() + "/fullscreen.stt"), Bytes{0}) << c.what;
        }
    }
}
