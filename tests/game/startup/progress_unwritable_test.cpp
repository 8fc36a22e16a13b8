// The progress when its file cannot be written: the run still counts the levels it reaches,
// and nothing is written in place of the blocked file.
#include <filesystem>

#include "game/startup/progress.h"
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
