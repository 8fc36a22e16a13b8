// The progress file read at start and the level advance that raises it.
#include "game/startup/progress.h"

#include <fstream>
#include <iterator>

#include "tests/support/headless_harness.h"

using sqtest::HeadlessGame;

namespace {

// A file that cannot be opened gives an empty vector, just as an empty file does, so a test that
// must tell the two apart also asks whether the path exists.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Old contents are truncated away, and the temporary stream closes at the end of the statement, so
// the bytes can be read back by the next call.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

}  // namespace

TEST(Progress, StartUpReadsAndRepairsTheFile) {
    // The number is stored low byte first: {1, 1, 0, 0, 9} gives 1 + 256 = 257, with the fifth
    // byte ignored but kept. A short {7, 0} counts as 7 and is not padded, while a negative value
    // becomes 0 in the file too.
    struct Case {
        const char* label;
        bool present;
        std::vector<uint8_t> stored;
        int highest;
        std::vector<uint8_t> after;
    } cases[] = {
        {"first run", false, {}, 0, {0, 0, 0, 0}},
        {"holds 5", true, {5, 0, 0, 0}, 5, {5, 0, 0, 0}},
        {"holds -3", true, {0xFD, 0xFF, 0xFF, 0xFF}, 0, {0, 0, 0, 0}},
        {"two bytes", true, {7, 0}, 7, {7, 0}},
        {"longer file", true, {1, 1, 0, 0, 9}, 257, {1, 1, 0, 0, 9}},
    };
    for (const Case& c : cases) {
        HeadlessGame game;
        const std::string path = game.folder + "/sqlevel.raw";
        if (c.present) WriteBytes(path, c.stored);
        // The constructor reads the file, so a new game has to be made after the bytes are in
        // place.
        delete g_game;
        g_game = new CGame();
        EXPECT_EQ(g_game->highestLevel, c.highest) << c.label;
        EXPECT_EQ(ReadBytes(path), c.after) << c.label;
    }
}

TEST(Progress, AdvanceMovesOnAndRaisesTheProgress) {
    HeadlessGame game;
    const std::string path = game.folder + "/sqlevel.raw";
    g_game->NextLevel();
    EXPECT_EQ(g_game->levelIndex, 0);
    EXPECT_EQ(g_interface.introBoxShown, 1);
    EXPECT_EQ(g_game->soldiers.at(0)->selected, 0);
    EXPECT_EQ(g_screen.state, kStateFade);
    EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{0, 0, 0, 0}));
    // Only the memory is set here; the file still holds 0 until the advance to 6 passes the
    // highest of 5.
    g_game->levelIndex = 5;
    g_game->highestLevel = 5;
    g_game->NextLevel();
    EXPECT_EQ(g_game->levelIndex, 6);
    EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{6, 0, 0, 0}));
    // Another run raised the file meanwhile: its value is taken over first.
    WriteBytes(path, {9, 0, 0, 0});
    g_game->NextLevel();
    EXPECT_EQ(g_game->levelIndex, 7);
    EXPECT_EQ(g_game->highestLevel, 9);
    // The last level is played again.
    g_game->levelIndex = 41;
    // Index 41 stays put instead of becoming 42, yet the highest still rises from 9 to 41.
    g_game->NextLevel();
    EXPECT_EQ(g_game->levelIndex, 41);
    EXPECT_EQ(g_game->columns, 30);
    EXPECT_EQ(g_game->highestLevel, 41);
}

TEST(Progress, WinningALowerLevelNeverLowersTheHighest) {
    struct Case {
        const char* label;
        bool present;
        std::vector<uint8_t> stored;
        std::vector<uint8_t> after;
    } cases[] = {
        {"the file holds the highest", true, {9, 0, 0, 0}, {9, 0, 0, 0}},
        {"the file holds less", true, {3, 0, 0, 0}, {3, 0, 0, 0}},
        {"the file has gone", false, {}, {}},
    };
    for (const Case& c : cases) {
        HeadlessGame game;
        const std::string path = game.folder + "/sqlevel.raw";
        // Constructing a game creates a missing file, so it is removed here for the last case to
        // start without one.
        std::filesystem::remove(path);
        if (c.present) WriteBytes(path, c.stored);
        g_game->highestLevel = 9;
        g_game->levelIndex = 1;
        // Level 2 is below the 9 in memory, so the file is left alone: a stored 3 is not raised to
        // 9, and a missing file is not made again.
        g_game->NextLevel();
        EXPECT_EQ(g_game->levelIndex, 2) << c.label;
        EXPECT_EQ(g_game->highestLevel, 9) << c.label;
        EXPECT_EQ(std::filesystem::exists(path), c.present) << c.label;
        EXPECT_EQ(ReadBytes(path), c.after) << c.label;
    }
}
