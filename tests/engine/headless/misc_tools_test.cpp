// Data file paths, the program and documents folders and the millisecond clock.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "engine/k_misc_tools.h"
#include "platform/crt.h"
#include "platform/test_mode.h"
#include "platform/test_system.h"
#include "tests/support/temp_folder.h"

namespace {

// Each test starts with the platform state reset, a known program path and an empty
// g_moduleFolder. The path tests never call InitModuleFolder, so an empty folder is filled from
// the program path on first use.
class MiscToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::test::Enable();
        plat::test::ResetSystem();
        plat::test::SetModulePath("C:\\Games\\Squadlings\\squadlings.exe");
        g_moduleFolder[0] = '\0';
    }
    void TearDown() override {
        plat::test::ResetSystem();
        // The folder is a global that outlives the fixture; the last row of the module folder test
        // leaves "squadlings.exe" in it.
        g_moduleFolder[0] = '\0';
    }
};

struct PathCase {
    const char* name;
    const char* expected;
};

// Slashes become backslashes, one leading separator goes, and only then is a drive letter looked
// for: "\E:\x.png" loses its backslash, now starts with "E:" and is kept without the program
// folder.
TEST_F(MiscToolsTest, MakeFilePathResolvesAgainstTheProgramFolder) {
    const PathCase cases[] = {
        {"images\\tiles1.png", "C:\\Games\\Squadlings\\images\\tiles1.png"},
        {"\\images\\tiles1.png", "C:\\Games\\Squadlings\\images\\tiles1.png"},
        {"/data/help/index.html", "C:\\Games\\Squadlings\\data\\help\\index.html"},
        {":levels.sq", "C:\\Games\\Squadlings\\levels.sq"},
        // Only one leading separator is dropped.
        {"//twice", "C:\\Games\\Squadlings\\\\twice"},
        {"", "C:\\Games\\Squadlings\\"},
        {"D:/saves/sqlevel.raw", "D:\\saves\\sqlevel.raw"},
        {"\\E:\\x.png", "E:\\x.png"},
        {"sounds/jump1.ogg", "C:\\Games\\Squadlings\\sounds\\jump1.ogg"},
    };
    for (const PathCase& c : cases) {
        EXPECT_STREQ(KMiscTools::MakeFilePath(c.name), c.expected) << "name: " << c.name;
    }
}

TEST_F(MiscToolsTest, MakeFilePathReusesOneBuffer) {
    char* first = KMiscTools::MakeFilePath("images\\a.png");
    // Copied out, since first points into the buffer that the second call rewrites.
    const std::string firstText = first;
    char* second = KMiscTools::MakeFilePath("images\\b.png");
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, g_pathBuffer);
    EXPECT_NE(firstText, std::string(first));
    EXPECT_STREQ(first, "C:\\Games\\Squadlings\\images\\b.png");
}

TEST_F(MiscToolsTest, MakeFilePathCutsAnOverlongNameInsideItsBuffer) {
    const std::string longName(3 * sizeof g_pathBuffer, 'x');
    const char* result = KMiscTools::MakeFilePath(longName.c_str());
    EXPECT_EQ(std::strlen(result), sizeof g_pathBuffer - 1);
    // The folder with its backslash takes 20 characters, so the 21st is the first x: the cut
    // shortens the name, not the folder.
    EXPECT_EQ(std::string(result, 21), "C:\\Games\\Squadlings\\x");
}

// A backslash at index 0 does not count, so "\squadlings.exe" stays whole, while
// "C:\squadlings.exe" is cut at index 2 to "C:". The stored folder has no trailing backslash.
TEST_F(MiscToolsTest, ModuleFolderEndsAtTheLastBackslashFromIndexOne) {
    const PathCase cases[] = {
        {"C:\\Games\\Squadlings\\squadlings.exe", "C:\\Games\\Squadlings"},
        {"C:\\squadlings.exe", "C:"},
        {"\\squadlings.exe", "\\squadlings.exe"},
        {"squadlings.exe", "squadlings.exe"},
    };
    for (const PathCase& c : cases) {
        plat::test::SetModulePath(c.name);
        KMiscTools::InitModuleFolder();
        EXPECT_STREQ(g_moduleFolder, c.expected) << "program: " << c.name;
    }
}

TEST_F(MiscToolsTest, DocumentsFolderFallsBackToTheProgramFolder) {
    plat::test::SetDocumentsFolder("");
    EXPECT_STREQ(KMiscTools::GetDocumentsFolder(), "C:\\Games\\Squadlings\\");
}

TEST_F(MiscToolsTest, DocumentsFolderIsTheUsersFolder) {
    sqtest::TempFolder folder;
    plat::test::SetDocumentsFolder(folder.Path().c_str());
    const char* documents = KMiscTools::GetDocumentsFolder();
    EXPECT_EQ(documents, g_documentsFolder);
    EXPECT_EQ(plat::NativePath(documents), folder.Path());
}

TEST_F(MiscToolsTest, MillisecondsFollowTheClockAcrossAWrap) {
    KMiscTools::InitTimer();
    EXPECT_NE(g_hasPerfCounter, 0);
    plat::test::SetClockMs(1000);
    EXPECT_EQ(KMiscTools::GetMilliseconds(), 1000u);
    plat::test::AdvanceClock(35);
    EXPECT_EQ(KMiscTools::GetMilliseconds(), 1035u);
    plat::test::SetClockMs(0xFFFFFFF0ull);
    const uint32_t before = KMiscTools::GetMilliseconds();
    // 0xFFFFFFF0 + 0x30 is 0x100000020, of which 32 bits keep 0x20. The later reading is the
    // smaller one, yet the unsigned difference is still 0x30, so time across a wrap is measured by
    // subtracting, not by comparing.
    plat::test::AdvanceClock(0x30);
    const uint32_t after = KMiscTools::GetMilliseconds();
    EXPECT_LT(after, before);
    EXPECT_EQ(after - before, 0x30u);
}

TEST(MiscToolsRealClock, CountsMillisecondsOfWallTime) {
    plat::test::Disable();
    // Called after test mode is off, so that the timer is set up on the real clock.
    KMiscTools::InitTimer();
    const uint32_t before = KMiscTools::GetMilliseconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    const uint32_t elapsed = KMiscTools::GetMilliseconds() - before;
    // Milliseconds, not counter ticks or seconds.
    EXPECT_GE(elapsed, 60u);
    // 60 ms would read 0 in seconds and 60000 in microsecond ticks, both outside the bounds.
    EXPECT_LT(elapsed, 30000u);
}

}  // namespace
