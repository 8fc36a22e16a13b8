// The real program with damaged music: every music track of its program folder is a file whose
// setup header is damaged (its decoder fails at the first read, and a rewound one divides by
// zero at the next). Started and past Play in its start dialog, the game must keep running
// while its title music would refill and restart, and end normally when its window is closed.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/real_program.h"
#include "tests/support/temp_folder.h"
#include "tests/support/x_input.h"
#include "tests/support/x_program.h"

namespace fs = std::filesystem;

namespace {

const std::string kBuild = SQ_BINARY_DIR;
const std::string kDamagedMusic =
    std::string(SQ_SOURCE_DIR) + "/fuzz/corpus/fuzz_ogg/music_damaged_setup_crash_on_rewind.ogg";
const std::vector<std::string> kMusicFiles = {"squadling.ogg", "squadling_level1.ogg",
                                              "squadling_level2.ogg", "squadling_level3.ogg"};
// The track is 8 kHz mono, so a half of the music buffer lasts about a second: the old stream
// died at its second refill, about two seconds after the music started.
constexpr int kRunMs = 5000;

class DamagedMusic : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp.Path().empty());
        program.emplace(kBuild, temp.Path());
        if (!program->Built() || !fs::exists(kBuild + "/sounds/squadling.ogg"))
            GTEST_SKIP() << "the game and its sounds are not built";
        ASSERT_TRUE(server.Start()) << "no Xvfb";
        ASSERT_TRUE(program->LinkStartDialog());
        // The build's sound effects, and the damaged file for every music track.
        ASSERT_TRUE(program->ReplaceSounds(kMusicFiles, kDamagedMusic));
        setenv("DISPLAY", server.display.c_str(), 1);
        x = std::make_unique<sqtest::XInput>();
        ASSERT_TRUE(x->Ok()) << "no XTest on " << server.display;
    }
    void TearDown() override {
        program.reset();
        x.reset();
    }

    sqtest::XServer server;
    std::unique_ptr<sqtest::XInput> x;
    const sqtest::TempFolder temp{"sq-damaged-music"};
    std::optional<sqtest::RealProgram> program;
};

}  // namespace

TEST_F(DamagedMusic, TheGameRunsOnAndClosesNormally) {
    sqtest::RealProgram::Options options;
    options.display = server.display;
    ASSERT_TRUE(program->Start(options));
    const unsigned long window = sqtest::PressPlay(*x, 20000);
    ASSERT_NE(window, 0u) << "no game window\n" << program->Output();
    // The title music plays from here on.
    const std::optional<int> early = program->WaitForEnd(kRunMs);
    EXPECT_FALSE(early) << "the game " << sqtest::RealProgram::Describe(early)
                        << " with its music\n"
                        << program->Output();
    if (early) return;
    x->RequestClose(window);
    const std::optional<int> status = program->WaitForEnd(10000);
    ASSERT_TRUE(status) << "the game did not end when its window was closed";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
        << "the game " << sqtest::RealProgram::Describe(status);
}
