// The real program with damaged music: every music track of its program folder is a file whose
// setup header is damaged (its decoder fails at the first read, and a rewound one divides by
// zero at the next). Started and past Play in its start dialog, the game must keep running
// while its title music would refill and restart, and end normally when its window is closed.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "tests/support/temp_folder.h"
#include "tests/support/x_input.h"
#include "tests/support/x_program.h"

namespace fs = std::filesystem;

namespace {

const std::string kBuild = SQ_BINARY_DIR;
const std::string kDamagedMusic =
    std::string(SQ_SOURCE_DIR) + "/fuzz/corpus/fuzz_ogg/music_damaged_setup_crash_on_rewind.ogg";
const char* const kMusicFiles[] = {"squadling.ogg", "squadling_level1.ogg", "squadling_level2.ogg",
                                   "squadling_level3.ogg"};
// The track is 8 kHz mono, so a half of the music buffer lasts about a second: the old stream
// died at its second refill, about two seconds after the music started.
constexpr int kRunMs = 5000;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// How the program ended, for a failure's message.
std::string Ending(int status) {
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "ended with status " + std::to_string(WEXITSTATUS(status));
}

class DamagedMusic : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kBuild + "/squadlings") || !fs::exists(kBuild + "/sounds/squadling.ogg"))
            GTEST_SKIP() << "the game and its sounds are not built";
        ASSERT_TRUE(server.Start()) << "no Xvfb";
        ASSERT_FALSE(temp.Path().empty());
        root = temp.Path();
        program = root + "/program";
        fs::create_directories(program + "/data");
        fs::create_directories(program + "/sounds");
        fs::create_directories(root + "/home/Documents");
        fs::create_directories(root + "/config");
        fs::copy_file(kBuild + "/squadlings", program + "/squadlings");
        fs::create_directory_symlink(kBuild + "/images", program + "/images");
        fs::create_symlink(kBuild + "/data/startdialog.png", program + "/data/startdialog.png");
        // The build's sound effects, and the damaged file for every music track.
        for (const auto& entry : fs::directory_iterator(kBuild + "/sounds")) {
            fs::create_symlink(entry.path(),
                               program + "/sounds/" + entry.path().filename().string());
        }
        for (const char* name : kMusicFiles) {
            const std::string track = program + "/sounds/" + name;
            fs::remove(track);
            fs::copy_file(kDamagedMusic, track);
        }
        setenv("DISPLAY", server.display.c_str(), 1);
        x = std::make_unique<sqtest::XInput>();
        ASSERT_TRUE(x->Ok()) << "no XTest on " << server.display;
    }
    void TearDown() override {
        if (game > 0 && !ended) {
            kill(game, SIGKILL);
            waitpid(game, nullptr, 0);
        }
        x.reset();
    }

    // Waits up to ms for the game to end; true when it has (its status in `status`).
    bool WaitForEnd(int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!ended && std::chrono::steady_clock::now() < end) {
            ended = waitpid(game, &status, WNOHANG) == game;
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return ended;
    }

    sqtest::XServer server;
    std::unique_ptr<sqtest::XInput> x;
    const sqtest::TempFolder temp{"sq-damaged-music"};
    std::string root;
    std::string program;
    pid_t game = -1;
    bool ended = false;
    int status = 0;
};

}  // namespace

TEST_F(DamagedMusic, TheGameRunsOnAndClosesNormally) {
    game = sqtest::StartProgram(program + "/squadlings", root, server.display);
    ASSERT_GT(game, 0);
    const unsigned long window = sqtest::PressPlay(*x, 20000);
    ASSERT_NE(window, 0u) << "no game window\n" << ReadText(root + "/game.log");
    // The title music plays from here on.
    EXPECT_FALSE(WaitForEnd(kRunMs)) << "the game " << Ending(status) << " with its music\n"
                                     << ReadText(root + "/game.log");
    if (ended) return;
    x->RequestClose(window);
    ASSERT_TRUE(WaitForEnd(10000)) << "the game did not end when its window was closed";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game " << Ending(status);
}
