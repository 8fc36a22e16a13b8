// The two one-byte settings files: what a missing, empty, short or odd file gives, that a save
// writes exactly one byte whole, and that an unwritable data folder keeps the old state.
#include <unistd.h>

#include "tests/game/startup/startup_fixture.h"
#include "tests/support/as_user.h"

using sqtest::ProgramFolder;
using sqtest::ReadAll;
using sqtest::WriteAll;
using Bytes = std::vector<uint8_t>;

namespace {

// Exercises loading and saving of both settings against real files in a temporary program folder.
// Each ProgramFolder resets g_windowed to 1 and g_gamepad to 0 and points the program at its own
// directory, so it has to exist before a test puts a file in place, sets a global or calls a load.
// Outcomes are checked through the return value, the globals and the raw bytes on disk.
struct LoadCase {
    const char* label;
    std::optional<Bytes> file;
    bool read;
    uint8_t windowed;  // g_windowed after loading "data\fullscreen.stt" (starts at 1)
    uint8_t gamepad;   // g_gamepad after loading "data\gamepad.stt" (starts at 0)
};

// The same bytes go into both files. The defaults differ, 1 and 0, so a failed read shows that
// each global kept its own. {0, 1, 1} must give 0 because only the first byte counts, and '0'
// stays the character code, not the number 0.
const LoadCase kLoadCases[] = {
    {"missing", std::nullopt, false, 1, 0},
    {"empty", Bytes{}, false, 1, 0},
    {"zero", Bytes{0}, true, 0, 0},
    {"one", Bytes{1}, true, 1, 1},
    {"odd byte", Bytes{0x7A}, true, 0x7A, 0x7A},
    {"longer file", Bytes{0, 1, 1}, true, 0, 0},
    {"text digit", Bytes{'0'}, true, '0', '0'},
};

}  // namespace

TEST(Settings, LoadReadsTheFirstByteOrKeepsTheDefault) {
    for (const LoadCase& c : kLoadCases) {
        ProgramFolder program;
        ProgramFolder::Put(program.FullScreenPath(), c.file);
        ProgramFolder::Put(program.GamepadPath(), c.file);
        EXPECT_EQ(LoadFullScreenSetting(), c.read) << c.label;
        EXPECT_EQ(LoadGamepadSetting(), c.read) << c.label;
        EXPECT_EQ(g_windowed, c.windowed) << c.label;
        EXPECT_EQ(g_gamepad, c.gamepad) << c.label;
    }
}

TEST(Settings, SaveWritesOneByteWholeOverAnyOldFile) {
    const struct {
        std::optional<Bytes> old;
        uint8_t windowed;
        uint8_t gamepad;
    } cases[] = {{std::nullopt, 1, 0}, {Bytes{1, 2, 3, 4}, 0, 0}, {Bytes{0}, 0x7A, 9}};
    for (const auto& c : cases) {
        ProgramFolder program;
        ProgramFolder::Put(program.FullScreenPath(), c.old);
        ProgramFolder::Put(program.GamepadPath(), c.old);
        g_windowed = c.windowed;
        g_gamepad = c.gamepad;
        EXPECT_TRUE(SaveFullScreenSetting());
        EXPECT_TRUE(SaveGamepadSetting());
        // Whole vectors are compared, so length counts too: over the old {1, 2, 3, 4} the result
        // must be exactly {0}, with no tail left behind.
        EXPECT_EQ(ReadAll(program.FullScreenPath()), Bytes{c.windowed});
        EXPECT_EQ(ReadAll(program.GamepadPath()), Bytes{c.gamepad});
        // Nothing but the two files is left in the data folder (no temporary file).
        int entries = 0;
        for (const auto& entry : std::filesystem::directory_iterator(program.folder + "/data")) {
            (void)entry;
            ++entries;
        }
        EXPECT_EQ(entries, 2);
    }
}

TEST(Settings, SaveAndLoadRoundTrip) {
    for (uint8_t value : {uint8_t{0}, uint8_t{1}, uint8_t{200}}) {
        ProgramFolder program;
        g_windowed = value;
        ASSERT_TRUE(SaveFullScreenSetting());
        // 77 is none of the three saved values, so only a load that really sets the global can
        // pass.
        g_windowed = 77;
        ASSERT_TRUE(LoadFullScreenSetting());
        EXPECT_EQ(g_windowed, value);
    }
}

TEST(Settings, NoDataFolderMeansDefaultsAndNothingWritten) {
    ProgramFolder program(false);
    EXPECT_FALSE(LoadFullScreenSetting());
    EXPECT_FALSE(LoadGamepadSetting());
    EXPECT_EQ(g_windowed, 1);
    EXPECT_EQ(g_gamepad, 0);
    EXPECT_FALSE(SaveFullScreenSetting());
    EXPECT_FALSE(SaveGamepadSetting());
    EXPECT_FALSE(std::filesystem::exists(program.folder + "/data"));
}

TEST(Settings, DataNameTakenByAFileIsNotWrittenThrough) {
    ProgramFolder program(false);
    // Here "data" exists but is a regular file, so no path below it can be created.
    WriteAll(program.folder + "/data", Bytes{'x'});
    EXPECT_FALSE(SaveFullScreenSetting());
    EXPECT_FALSE(SaveGamepadSetting());
    EXPECT_EQ(ReadAll(program.folder + "/data"), Bytes{'x'});
}

// A data folder that takes no new file: a settings file that is there and may be written is
// saved in place, one that is missing is not made, and a read-only one keeps its byte.
TEST(Settings, ReadOnlyDataFolderSavesOnlyTheFilesThatMayBeWritten) {
    ProgramFolder program;
    WriteAll(program.FullScreenPath(), Bytes{0});
    sqtest::GiveToUser(program.folder);
    std::filesystem::permissions(program.folder + "/data", std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_exec);
    ASSERT_TRUE(LoadFullScreenSetting());
    EXPECT_EQ(g_windowed, 0);
    g_windowed = 1;
    EXPECT_TRUE(sqtest::AsUser([] { return SaveFullScreenSetting(); }));
    EXPECT_FALSE(sqtest::AsUser([] { return SaveGamepadSetting(); }));
    EXPECT_EQ(ReadAll(program.FullScreenPath()), Bytes{1});
    EXPECT_FALSE(std::filesystem::exists(program.GamepadPath()));

    std::filesystem::permissions(program.FullScreenPath(), std::filesystem::perms::owner_read);
    g_windowed = 0;
    EXPECT_FALSE(sqtest::AsUser([] { return SaveFullScreenSetting(); }));
    EXPECT_EQ(ReadAll(program.FullScreenPath()), Bytes{1});
}
