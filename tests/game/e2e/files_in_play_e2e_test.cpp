// The real program in its window (in the platform's test mode, so the start dialog counts as
// Play) against files it can neither read nor write: a FIFO as the level pack, and a file-size
// limit that takes no byte. It gets through its start-up into play and ends normally when told
// to, and no old file is changed or left with a temporary file beside it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/folder_files.h"
#include "tests/support/real_program.h"
#include "tests/support/temp_folder.h"
#include "tests/support/x_input.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using sqtest::Listing;
using sqtest::ReadAll;
using sqtest::WriteAll;

namespace {

constexpr int kStartUpMs = 60000;
constexpr int kEndMs = 30000;

class FilesInPlay : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the suite runs under Xvfb)";
        ASSERT_FALSE(temp.Path().empty());
        program.emplace(SQ_BINARY_DIR, temp.Path());
        if (!program->Built()) GTEST_SKIP() << "the game and its files are not built";
        options.display = std::getenv("DISPLAY");
        options.testMode = true;
    }

    // Told to end (as a desktop's log-out tells it), the program leaves its main loop.
    void ExpectItEndsNormally() {
        program->Signal(SIGTERM);
        const std::optional<int> status = program->WaitForEnd(kEndMs);
        EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << sqtest::RealProgram::Describe(status) << "\n"
            << program->Output();
    }

    const sqtest::TempFolder temp{"sq-files-in-play"};
    std::optional<sqtest::RealProgram> program;
    sqtest::RealProgram::Options options;
};

}  // namespace

// The level pack is read while the game object is built, just before the progress file is
// made: the progress file's coming is the sign that the pack did not hold the start-up up.
TEST_F(FilesInPlay, AFifoAsTheLevelPackAddsNoLevelAndHoldsNothingUp) {
    ASSERT_EQ(mkfifo((program->Folder() + "/levels.sq").c_str(), 0600), 0);
    ASSERT_TRUE(program->Start(options));
    const std::string progress = program->Documents() + "/sqlevel.raw";
    const bool pastThePack = program->WaitFor(
        [&] {
            return ReadAll(progress) == Bytes{0, 0, 0, 0};
        },
        kStartUpMs);
    EXPECT_TRUE(pastThePack) << "the start-up never got past the level pack\n" << program->Output();
    ExpectItEndsNormally();
    EXPECT_TRUE(fs::is_fifo(program->Folder() + "/levels.sq"));
}

// Every save fails: the settings when the dialog ends, the progress made at start. The game
// window still opens, play runs, and the old settings file is whole with nothing beside it.
TEST_F(FilesInPlay, AFileSizeLimitFailsTheSavesAndPlayGoesOn) {
    sqtest::XInput x;
    ASSERT_TRUE(x.Ok()) << "no connection to the display";
    WriteAll(program->Data() + "/fullscreen.stt", {1});
    options.fileSizeLimit = 0;
    ASSERT_TRUE(program->Start(options));
    unsigned long window = 0;
    program->WaitFor(
        [&] {
            window = x.WaitForWindow("Squadlings", 100);
            return window != 0;
        },
        kStartUpMs);
    EXPECT_NE(window, 0u) << "the game window never showed\n" << program->Output();
    ExpectItEndsNormally();
    EXPECT_EQ(ReadAll(program->Data() + "/fullscreen.stt"), Bytes{1});
    EXPECT_EQ(Listing(program->Data()), "fullscreen.stt ");
    EXPECT_EQ(Listing(program->Documents()), "");
}
