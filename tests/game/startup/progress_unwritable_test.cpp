// The progress when its file cannot be written: the run still counts the levels it reaches,
// nothing is written in place of the blocked file, and a FIFO in its place holds nothing up.
#include <sys/stat.h>

#include <filesystem>

#include "game/startup/progress.h"
#include "tests/support/bounded_run.h"
#include "tests/support/headless_harness.h"

using sqtest::HeadlessGame;

TEST(ProgressUnwritable, LevelsReachedStillCountForTheRun) {
    HeadlessGame game;
    const std::string path = game.folder + "/sqlevel.raw";
    // A folder where the file should be: it can be neither read nor replaced.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    delete g_game;
    g_game = new CGame();
    EXPECT_EQ(g_game->highestLevel, 0);
    EXPECT_FALSE(WriteProgress(3));

    g_game->levelIndex = 5;
    g_game->highestLevel = 5;
    g_game->NextLevel();
    EXPECT_EQ(g_game->levelIndex, 6);
    EXPECT_EQ(g_game->highestLevel, 6);
    EXPECT_TRUE(std::filesystem::is_directory(path));
    // The folder holds nothing new: no temporary file was left beside the progress.
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(game.folder)) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

// A FIFO where the progress file should be reads as no progress and is never written into:
// neither the start-up nor an advance waits for a writer at its other end.
TEST(ProgressUnwritable, AFifoAsTheProgressFileHoldsNothingUp) {
    HeadlessGame game;
    const std::string path = game.folder + "/sqlevel.raw";
    std::filesystem::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    const sqtest::Outcome played = sqtest::WithinSeconds(20, [] {
        delete g_game;
        g_game = new CGame();
        if (g_game->highestLevel != 0) return false;
        g_game->levelIndex = 5;
        g_game->highestLevel = 5;
        g_game->NextLevel();
        return g_game->levelIndex == 6 && g_game->highestLevel == 6;
    });
    EXPECT_EQ(played, sqtest::Outcome::Yes);
    EXPECT_TRUE(std::filesystem::is_fifo(path));
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(game.folder)) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}
