// The program file's path and the documents folder: Windows form, Win32's truncation, the XDG
// user-dirs file (and a FIFO in its place), the ~/Documents fallback, creation, and the test
// overrides. HOME and XDG_CONFIG_HOME point at a fixture folder made by each test.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/test_system.h"
#include "platform/win32_system.h"
#include "tests/support/bounded_run.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace w32;

// Checks the documents folder and program path answers against a throwaway home folder, with
// expected paths built in native form and turned by Windows before comparing. The Folders fixture
// points HOME at that folder, and WriteUserDirs plants the configuration which Documents then
// makes SHGetSpecialFolderPathA read. Environment variables and the plat::test overrides are state
// of the whole process, so SavedVariable and ResetSystem put them back around each Folders test.
// The ModuleFileName tests use no fixture and set or clear their override themselves.
std::string Windows(std::string path) {
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

// Uses stat, so a symbolic link to a folder counts as one; a missing path or a plain file gives
// false.
bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Keeps an environment variable and puts it back at the end of the test.
class SavedVariable {
public:
    // Keeps the name pointer without copying the text, so the name must outlive the object; the
    // string literals used here do.
    explicit SavedVariable(const char* name) : name(name) {
        if (const char* v = std::getenv(name)) value = v;
    }
    ~SavedVariable() {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

private:
    const char* name;
    // Empty when the variable was not set at all, which the destructor restores with unsetenv; a
    // variable set to an empty value is put back as such.
    std::optional<std::string> value;
};

class Folders : public ::testing::Test {
protected:
    void SetUp() override {
        plat::test::ResetSystem();
        ASSERT_FALSE(folder.Path().empty());
        home = folder.File("My Home");
        ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override { plat::test::ResetSystem(); }
    void WriteUserDirs(const std::string& configFolder, const std::string& text) {
        std::string command = "mkdir -p '" + configFolder + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        FILE* f = std::fopen((configFolder + "/user-dirs.dirs").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    // The folder SHGetSpecialFolderPathA answers, or "<false>".
    static std::string Documents(BOOL create = TRUE) {
        char buffer[MAX_PATH];
        std::memset(buffer, 'x', sizeof buffer);
        if (SHGetSpecialFolderPathA(nullptr, buffer, CSIDL_PERSONAL, create) != TRUE) {
            EXPECT_EQ(buffer[0], '\0');
            return "<false>";
        }
        return buffer;
    }

    SavedVariable savedHome{"HOME"};
    SavedVariable savedConfig{"XDG_CONFIG_HOME"};
    const sqtest::TempFolder folder{"sq-home"};
    std::string home;
};

TEST_F(Folders, DocumentsFolderFromTheUserDirsFile) {
    struct Case {
        const char* line;
        std::string expected;  // native form, relative to home when it does not start with '/'
    };
    const Case cases[] = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "Dokumente"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_DOCUMENTS_DIR=\"$HOME/My Papers\"\n",
         "My Papers"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"\n", "b"},  // last wins
        {"XDG_DOCUMENTS_DIR=\"$HOME/Say \\\"Hi\\\"\"\r\n", "Say \"Hi\""},
        {"XDG_DOCUMENTS_DIR=\"$HOME/$(touch pwned)\"\n", "$(touch pwned)"},
        // Anything but "$HOME/..." or an absolute path is not a valid entry: ~/Documents.
        {"XDG_DOCUMENTS_DIR=\"relative/docs\"\n", "Documents"},
        {"XDG_DOCUMENTS_DIR=$HOME/unquoted\n", "Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOMEX/docs\"\n", "Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/open\n", "Documents"},
        {"# XDG_DOCUMENTS_DIR=\"$HOME/commented\"\n", "Documents"},
    };
    // Each valid entry is also created by the call, since Documents asks for creation by default.
    // Escaped quotes are unescaped, a CR before the line end is ignored, and "$HOMEX" must not be
    // taken as "$HOME" with a suffix.
    for (const Case& c : cases) {
        WriteUserDirs(home + "/.config", c.line);
        std::string expected = home + "/" + c.expected;
        EXPECT_EQ(Documents(), Windows(expected)) << c.line;
        EXPECT_TRUE(IsFolder(expected)) << c.line;
        EXPECT_FALSE(IsFolder(home + "/pwned"));
    }
}

// A FIFO in the user-dirs file's place is no list: the documents folder is ~/Documents, and
// finding it does not wait for a writer at the FIFO's other end.
TEST_F(Folders, AFifoAsTheUserDirsFileIsPassedOver) {
    ASSERT_EQ(mkdir((home + "/.config").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo((home + "/.config/user-dirs.dirs").c_str(), 0600), 0);
    const std::string expected = Windows(home + "/Documents");
    const sqtest::Outcome found =
        sqtest::WithinSeconds(20, [&] { return Documents() == expected; });
    EXPECT_EQ(found, sqtest::Outcome::Yes);
}

TEST_F(Folders, AbsoluteEntryAndXdgConfigHome) {
    std::string config = home + "/Elsewhere/config";
    std::string absolute = home + "/Abs/Docs";
    WriteUserDirs(config, "XDG_DOCUMENTS_DIR=\"" + absolute + "\"\n");
    // Both files exist and name different folders, so the answer shows which of the two was read.
    WriteUserDirs(home + "/.config", "XDG_DOCUMENTS_DIR=\"$HOME/FromDotConfig\"\n");
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    EXPECT_EQ(Documents(), Windows(absolute));
    // A relative XDG_CONFIG_HOME is not valid: ~/.config is used.
    setenv("XDG_CONFIG_HOME", "Elsewhere/config", 1);
    EXPECT_EQ(Documents(), Windows(home + "/FromDotConfig"));
}

// The order matters: the first call must find no folder, the second creates it, and the last
// succeeds without creation only because the folder is now there.
TEST_F(Folders, FallbackIsCreatedOnlyWhenAsked) {
    EXPECT_EQ(Documents(FALSE), "<false>");
    EXPECT_FALSE(IsFolder(home + "/Documents"));
    EXPECT_EQ(Documents(TRUE), Windows(home + "/Documents"));
    EXPECT_TRUE(IsFolder(home + "/Documents"));
    EXPECT_EQ(Documents(FALSE), Windows(home + "/Documents"));
}

TEST_F(Folders, NestedMissingFoldersAreMade) {
    WriteUserDirs(home + "/.config", "XDG_DOCUMENTS_DIR=\"$HOME/one/two/three\"\n");
    EXPECT_EQ(Documents(), Windows(home + "/one/two/three"));
    EXPECT_TRUE(IsFolder(home + "/one/two/three"));
}

TEST_F(Folders, NoFolderGivesFalse) {
    unsetenv("HOME");
    EXPECT_EQ(Documents(), "<false>");
    setenv("HOME", "", 1);
    EXPECT_EQ(Documents(), "<false>");
    // A file where the folder should be cannot be made into a folder.
    setenv("HOME", home.c_str(), 1);
    // A plain file takes the name of the fallback folder, so neither finding nor creating the
    // folder can succeed.
    FILE* f = std::fopen((home + "/Documents").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(Documents(), "<false>");
    char buffer[MAX_PATH];
    // An id other than CSIDL_PERSONAL is refused, and so is a null buffer.
    EXPECT_EQ(SHGetSpecialFolderPathA(nullptr, buffer, 0x1A, TRUE), FALSE);
    EXPECT_EQ(SHGetSpecialFolderPathA(nullptr, nullptr, CSIDL_PERSONAL, TRUE), FALSE);
}

// The override takes a path in Windows form and still obeys the create flag: the fixture folder is
// missing at first, so FALSE fails and TRUE makes it. Passing null brings back the normal lookup
// under HOME.
TEST_F(Folders, DocumentsOverride) {
    std::string folder = home + "/Fixture Docs";
    plat::test::SetDocumentsFolder(Windows(folder).c_str());
    EXPECT_EQ(Documents(FALSE), "<false>");
    EXPECT_EQ(Documents(TRUE), Windows(folder));
    plat::test::SetDocumentsFolder("");
    EXPECT_EQ(Documents(), "<false>");
    plat::test::SetDocumentsFolder(nullptr);
    EXPECT_EQ(Documents(), Windows(home + "/Documents"));
}

TEST(ModuleFileName, IsTheProgramInWindowsForm) {
    // Clears any override, so that the answer is the running program, which /proc/self/exe names.
    plat::test::SetModulePath(nullptr);
    char real[4096];
    // readlink adds no terminator, so one byte is held back for the NUL written below.
    ssize_t n = readlink("/proc/self/exe", real, sizeof real - 1);
    ASSERT_GT(n, 0);
    real[n] = '\0';
    char buffer[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    EXPECT_EQ(std::string(buffer), Windows(real));
    // Turning separators swaps one character for another, so the length matches the native path.
    EXPECT_EQ(length, static_cast<DWORD>(n));
    EXPECT_EQ(std::strchr(buffer, '/'), nullptr);
}

// The path has 26 characters and needs 27 bytes with its terminator. Size 27 holds it all and
// returns the length 26; size 26 keeps 25 characters and returns the size, also 26. A result equal
// to the size is therefore the sign of a cut.
TEST(ModuleFileName, TruncatesAsWindowsDoes) {
    plat::test::SetModulePath("/opt/Squad Game/squadlings");
    struct Case {
        DWORD size;
        DWORD result;
        const char* text;
    };
    const Case cases[] = {
        {64, 26, "\\opt\\Squad Game\\squadlings"},
        {27, 26, "\\opt\\Squad Game\\squadlings"},
        {26, 26, "\\opt\\Squad Game\\squadling"},  // too small: cut, terminated, size returned
        {5, 5, "\\opt"},
        {1, 1, ""},
    };
    for (const Case& c : cases) {
        // Larger than the largest size tried, 64, so that the byte at index c.size can be read and
        // must still hold the fill character.
        char buffer[80];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, c.size), c.result) << c.size;
        EXPECT_STREQ(buffer, c.text) << c.size;
        EXPECT_EQ(buffer[c.size], '#') << c.size;  // nothing written past the given size
    }
    char untouched = '#';
    EXPECT_EQ(GetModuleFileNameA(nullptr, &untouched, 0), 0u);
    EXPECT_EQ(untouched, '#');
    // No fixture resets the override here, so it is cleared by hand to keep the made-up path out
    // of other tests.
    plat::test::SetModulePath(nullptr);
}

}  // namespace
