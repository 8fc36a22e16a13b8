// The real program started where there is no display: the start dialog cannot be shown (which
// counts as Play), the game window cannot be made either, and the program says so on standard
// error and ends with a failure status, the settings saved as the dialog's end saves them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/game/startup/startup_fixture.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
    int status = -1;
    std::string errors;
};

// Runs the program with no display named anywhere, in a folder of its own so that the
// settings it saves land there; its standard error is collected.
ProgramRun RunWithoutDisplay(const std::string& program, const std::string& home) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(name);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    ProgramRun run;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) run.errors.append(buffer, n);
    close(pipeFds[0]);
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child) run.status = status;
    return run;
}

}  // namespace

TEST(NoDisplay, TheProgramSaysWhyAndFailsWithTheSettingsSaved) {
    const std::string built = std::string(SQ_BINARY_DIR) + "/squadlings";
    ASSERT_TRUE(fs::exists(built)) << "the game is built before its tests run";
    const sqtest::TempFolder temp("sq-nodisplay");
    ASSERT_FALSE(temp.Path().empty());
    const std::string& folder = temp.Path();
    fs::create_directory(folder + "/data");
    // The program's folder is where its file lies: a copy of its own.
    const std::string program = folder + "/squadlings";
    fs::copy_file(built, program);
    // A full-screen choice saved by an earlier run is read and saved again unchanged.
    sqtest::WriteAll(folder + "/data/fullscreen.stt", {0});

    const ProgramRun run = RunWithoutDisplay(program, folder);
    ASSERT_TRUE(WIFEXITED(run.status)) << run.errors;
    EXPECT_NE(WEXITSTATUS(run.status), 0);
    EXPECT_NE(
        run.errors.find("Squadlings: the game window (640 x 480, full screen) could not be opened"),
        std::string::npos)
        << run.errors;
    EXPECT_EQ(sqtest::ReadAll(folder + "/data/fullscreen.stt"), std::vector<uint8_t>{0});
    EXPECT_EQ(sqtest::ReadAll(folder + "/data/gamepad.stt"), std::vector<uint8_t>{0});
}
