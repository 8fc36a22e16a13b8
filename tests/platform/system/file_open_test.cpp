// The file-opening boundary: Windows-style names with backslashes and any letter case open
// the files on disk, text reads fold CR LF, binary reads keep every byte, and saving replaces
// a file whole, and nothing waits on a FIFO in a file's place. Each test builds its own fixture
// folder with capitals in its names.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/crt.h"
#include "tests/support/bounded_run.h"
#include "tests/support/temp_folder.h"

namespace {

// Runs the plat file calls against a real folder tree and checks their results through plain
// std::fopen, so the code under test never vouches for itself. The FileOpen fixture builds a fresh
// tree before each of its tests and removes it afterwards. Tests plant bytes with WriteRaw, bend
// the path with Windows and Lower, then open it through OpenAndRead or plat::fopen. After writes,
// ReadRaw looks for the exact name on disk, which shows both the content and the letter case that
// was used.
void WriteRaw(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Opens with std::fopen, so only the exact spelling is found. The "<missing>" marker keeps an
// absent file apart from an empty one, which gives an empty string.
std::string ReadRaw(const std::string& path) {
    std::string out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return "<missing>";
    // An int, because EOF must stay distinct from the byte 0xFF.
    int c;
    while ((c = std::fgetc(f)) != EOF) out += static_cast<char>(c);
    std::fclose(f);
    return out;
}

std::string ReadAll(FILE* f) {
    std::string out;
    char buffer[7];  // small, so reads cross many chunk edges
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    return out;
}

// Changes separators only; letter case is kept, so a test can vary the two separately or combine
// this with Lower.
std::string Windows(std::string path) {
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

// Folds ASCII letters only. Applied to a whole path it also lower-cases "Game Folder" and any
// capitals mkdtemp put in the root's name, so the lookup has to match those folders case-blind
// too.
std::string Lower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

// A fixture folder "Game Folder" in a temporary folder, holding Data/Levels/Pack.SQ and
// Images/Tiles1.PNG; removed at the end.
class FileOpen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.Path().empty());
        root = folder.Path();
        game = root + "/Game Folder";
        Mkdir(game);
        Mkdir(game + "/Data");
        Mkdir(game + "/Data/Levels");
        Mkdir(game + "/Images");
        WriteRaw(game + "/Data/Levels/Pack.SQ", "pack");
        WriteRaw(game + "/Images/Tiles1.PNG", "tiles");
    }
    static void Mkdir(const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << path; }

    // The "<null>" marker tells a refused open from a file that opened and held nothing. Streams
    // from plat::fopen are closed with plain std::fclose, in text mode as well.
    std::string OpenAndRead(const std::string& path, const char* mode = "rb") {
        FILE* f = plat::fopen(path.c_str(), mode);
        if (f == nullptr) return "<null>";
        std::string text = ReadAll(f);
        std::fclose(f);
        return text;
    }

    const sqtest::TempFolder folder{"sq-file"};
    std::string root;
    std::string game;
};

// Any run of mixed separators becomes one slash, so three backslashes and a slash in
// "folder\\\/name" give "folder/name". A drive prefix such as "C:" stays, and the two leading
// backslashes of a server name shrink to one slash.
TEST(NativePath, TurnsBackslashesAndFoldsDoubledSeparators) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"\\home\\User\\Game\\images\\tiles1.png", "/home/User/Game/images/tiles1.png"},
        {"C:\\Docs\\\\sqlevel.raw", "C:/Docs/sqlevel.raw"},
        {"folder\\\\\\/name", "folder/name"},
        {"a/b\\c", "a/b/c"},
        {"\\\\server", "/server"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::NativePath(c.in), c.out) << c.in;
    EXPECT_EQ(plat::NativePath(nullptr), "");
}

TEST_F(FileOpen, FindsNamesCaseBlindWithBackslashes) {
    const std::string cases[] = {
        game + "/Data/Levels/Pack.SQ",                    // exact
        Windows(game + "/data/levels/pack.sq"),           // backslashes, lower case
        Lower(Windows(game + "/Data/Levels/Pack.SQ")),    // the whole path lower-cased
        Windows(game) + "\\\\DATA\\\\LEVELS\\\\PACK.sq",  // doubled separators, upper case
        game + "/images/../DATA\\./levels/pack.sq",       // . and .. kept as written
    };
    for (const std::string& path : cases) EXPECT_EQ(OpenAndRead(path), "pack") << path;
    EXPECT_EQ(OpenAndRead(Lower(game + "/images/tiles1.png")), "tiles");
    // ResolvePath has to give back the on-disk case of each folder as well as the file name, since
    // the path passed in was lower-cased from the root down.
    EXPECT_EQ(plat::ResolvePath(Lower(Windows(game + "/images/tiles1.png")).c_str()),
              game + "/Images/Tiles1.PNG");
}

// The near misses are a longer file name, a wrong folder in the middle, a file used as a folder,
// and a trailing space, which must not be trimmed.
TEST_F(FileOpen, NamesThatMatchNothingStayMissing) {
    const std::string cases[] = {
        game + "/Data/Levels/Pack2.SQ",
        game + "/Data/Level/Pack.SQ",
        game + "/Data/Levels/Pack.SQ/more",
        Windows(game + "/images/tiles1.png "),
    };
    for (const std::string& path : cases) {
        // Cleared on each round, so a nonzero value afterwards comes from this open and not from
        // an earlier one.
        errno = 0;
        EXPECT_EQ(plat::fopen(path.c_str(), "rb"), nullptr) << path;
        EXPECT_NE(errno, 0) << path;
        EXPECT_FALSE(plat::FileExists(path.c_str())) << path;
    }
    EXPECT_TRUE(plat::FileExists(Lower(game + "/data/levels/pack.sq").c_str()));
    EXPECT_FALSE(plat::FileExists((game + "/data").c_str()));  // a folder, not a file
}

// Needs a case-sensitive file system; elsewhere the second WriteRaw would overwrite the first file
// and the two names could not differ.
TEST_F(FileOpen, ExactNameWinsAndTiesGoToTheSmallestName) {
    WriteRaw(game + "/a.txt", "lower");
    WriteRaw(game + "/A.txt", "upper");
    EXPECT_EQ(OpenAndRead(game + "/a.txt"), "lower");
    EXPECT_EQ(OpenAndRead(game + "/A.txt"), "upper");
    EXPECT_EQ(OpenAndRead(game + "/a.TXT"), "upper");  // "A.txt" < "a.txt" in byte order
}

// Matches the lookup remembers never hide what changes later: files made after a lookup
// (the progress and settings files), a name that matched nothing before, a renamed file.
TEST_F(FileOpen, LaterChangesToTheFoldersAreFound) {
    const std::string tiles = Lower(Windows(game + "/images/tiles1.png"));
    ASSERT_EQ(plat::ResolvePath(tiles.c_str()), game + "/Images/Tiles1.PNG");
    const std::string progress = Lower(Windows(game + "/data/progress.sq"));
    EXPECT_FALSE(plat::FileExists(progress.c_str()));
    // Made by the game, in the case it writes, after the same lookups found nothing.
    ASSERT_TRUE(plat::WriteFileAtomic(Windows(game + "/Data/Progress.SQ").c_str(), "12", 2));
    EXPECT_TRUE(plat::FileExists(progress.c_str()));
    EXPECT_EQ(OpenAndRead(progress), "12");
    WriteRaw(game + "/Images/Tiles2.PNG", "more tiles");
    EXPECT_EQ(OpenAndRead(Lower(game + "/images/tiles2.png")), "more tiles");
    // The file first found is renamed: the lookup finds its new name.
    ASSERT_EQ(rename((game + "/Images/Tiles1.PNG").c_str(), (game + "/Images/TILES1.png").c_str()),
              0);
    EXPECT_EQ(plat::ResolvePath(tiles.c_str()), game + "/Images/TILES1.png");
    // A whole folder renamed under the names already found.
    ASSERT_EQ(rename((game + "/Images").c_str(), (game + "/IMAGES").c_str()), 0);
    EXPECT_EQ(plat::ResolvePath(tiles.c_str()), game + "/IMAGES/TILES1.png");
    ASSERT_EQ(unlink((game + "/IMAGES/TILES1.png").c_str()), 0);
    EXPECT_FALSE(plat::FileExists(tiles.c_str()));
}

// The folder's time is put back after the rename, as a copy tool or a coarse clock leaves it:
// the remembered name, now gone, is not handed out again.
TEST_F(FileOpen, ARenameBehindAnUnchangedFolderTimeIsFound) {
    const std::string images = game + "/Images";
    const std::string tiles = Lower(Windows(images + "/tiles1.png"));
    ASSERT_EQ(plat::ResolvePath(tiles.c_str()), images + "/Tiles1.PNG");
    struct stat before;
    ASSERT_EQ(stat(images.c_str(), &before), 0);
    ASSERT_EQ(rename((images + "/Tiles1.PNG").c_str(), (images + "/TILES1.png").c_str()), 0);
    const timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, images.c_str(), times, 0), 0);
    EXPECT_EQ(plat::ResolvePath(tiles.c_str()), images + "/TILES1.png");
    EXPECT_EQ(OpenAndRead(tiles), "tiles");
}

// A second spelling of a name found before, added beside it: the lookup answers as it would
// have answered afresh, with the smallest name, though the first one still exists.
TEST_F(FileOpen, ASecondSpellingAddedBesideAFoundNameIsSeen) {
    const std::string images = game + "/Images";
    // An old folder time, so the new file surely changes it, however coarse the clock.
    const timespec old[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, images.c_str(), old, 0), 0);
    const std::string tiles = Lower(Windows(images + "/tiles1.png"));
    ASSERT_EQ(plat::ResolvePath(tiles.c_str()), images + "/Tiles1.PNG");
    WriteRaw(images + "/TILES1.PNG", "second");  // "TILES1.PNG" < "Tiles1.PNG" in byte order
    EXPECT_EQ(plat::ResolvePath(tiles.c_str()), images + "/TILES1.PNG");
    EXPECT_EQ(OpenAndRead(tiles), "second");
}

// Both ends of the alphabet fold, and the characters just beside them do not.
TEST_F(FileOpen, CaseFoldsFromAToZAndNoFurther) {
    struct Case {
        const char* onDisk;
        const char* asked;
        bool found;
    };
    const Case cases[] = {
        {"Zebra.Z", "zEBRA.z", true}, {"zoo.z", "ZOO.Z", true}, {"Apple.A", "aPPLE.a", true},
        {"[z", "{z", false},          {"@a", "`a", false},
    };
    for (const Case& c : cases) {
        WriteRaw(game + "/" + c.onDisk, c.onDisk);
        const std::string asked = game + "/" + c.asked;
        EXPECT_EQ(plat::ResolvePath(asked.c_str()), game + "/" + (c.found ? c.onDisk : c.asked))
            << c.asked;
        EXPECT_EQ(OpenAndRead(asked), c.found ? c.onDisk : "<null>") << c.asked;
    }
}

// A FIFO as a file the game reads or writes, with no other end or with both ends held open:
// every mode refuses it at once instead of waiting for a writer that never comes.
TEST_F(FileOpen, AFifoInAFilesPlaceIsRefusedAtOnce) {
    const std::string fifo = game + "/Data/Levels/Pack.FIFO";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string asked = Lower(Windows(fifo));
    for (const bool ends : {false, true}) {
        for (const char* mode : {"r", "rb", "r+b", "w", "wb", "w+", "a", "ab"}) {
            const sqtest::Outcome refused = sqtest::WithinSeconds(10, [&] {
                const int held = ends ? open(fifo.c_str(), O_RDWR | O_NONBLOCK) : -1;
                if (ends && held < 0) return false;
                errno = 0;
                FILE* f = plat::fopen(asked.c_str(), mode);
                if (f != nullptr) return false;
                return errno == EINVAL || errno == ENXIO;
            });
            EXPECT_EQ(refused, sqtest::Outcome::Yes)
                << mode << (ends ? " with both ends held" : "");
        }
        const sqtest::Outcome read = sqtest::WithinSeconds(10, [&] {
            const int held = ends ? open(fifo.c_str(), O_RDWR | O_NONBLOCK) : -1;
            std::vector<uint8_t> bytes;
            return (!ends || held >= 0) && !plat::ReadFile(asked.c_str(), bytes);
        });
        EXPECT_EQ(read, sqtest::Outcome::Yes) << (ends ? "with both ends held" : "");
    }
    EXPECT_FALSE(plat::FileExists(asked.c_str()));
    struct stat st;
    ASSERT_EQ(stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// The mode is checked strictly even though the file exists: "rw" names two base modes, "r+q" has
// an unknown letter at the end, and "br" puts the flag before the base letter.
TEST_F(FileOpen, BadArgumentsAndModesAreRefused) {
    std::string path = game + "/Images/Tiles1.PNG";
    const char* badModes[] = {"", "x", "rw", "r+q", "br"};
    for (const char* mode : badModes) {
        errno = 0;
        EXPECT_EQ(plat::fopen(path.c_str(), mode), nullptr) << mode;
        EXPECT_EQ(errno, EINVAL) << mode;
    }
    EXPECT_EQ(plat::fopen(nullptr, "rb"), nullptr);
    EXPECT_EQ(plat::fopen(path.c_str(), nullptr), nullptr);
    EXPECT_EQ(plat::fopen("", "rb"), nullptr);
}

// The existing folders resolve to Data/Levels, while the last part matches nothing yet and so is
// created with the capitals the caller gave.
TEST_F(FileOpen, WritingFindsTheFolderCaseBlindAndKeepsTheNewName) {
    std::string path = Windows(game + "/data/levels/New Save.RAW");
    FILE* f = plat::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("saved", f);
    std::fclose(f);
    EXPECT_EQ(ReadRaw(game + "/Data/Levels/New Save.RAW"), "saved");
    // Writing to an existing file under another case replaces it; no second file appears.
    f = plat::fopen(Lower(path).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("again", f);
    std::fclose(f);
    EXPECT_EQ(ReadRaw(game + "/Data/Levels/New Save.RAW"), "again");
    EXPECT_EQ(ReadRaw(game + "/Data/Levels/new save.raw"), "<missing>");
}

// Names are taken as they stand: no shell, no ~ or $ expansion, no globbing.
TEST_F(FileOpen, NamesAreNeverExpanded) {
    const std::string names[] = {"$(touch pwned)", "`touch pwned`", "~", "*",
                                 "a;touch pwned",  "$HOME"};
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    // The names are bare, so the working folder decides where they land; a command run by mistake
    // would leave its "pwned" file here too, where the check below looks.
    ASSERT_EQ(chdir(game.c_str()), 0);
    for (const std::string& name : names) {
        FILE* f = plat::fopen(name.c_str(), "wb");
        ASSERT_NE(f, nullptr) << name;
        std::fputs(name.c_str(), f);
        std::fclose(f);
        EXPECT_EQ(ReadRaw(game + "/" + name), name);
    }
    EXPECT_EQ(ReadRaw(game + "/pwned"), "<missing>");
    EXPECT_EQ(OpenAndRead("*"), "*");
    // Goes back before TearDown deletes the folder, as the working folder is shared by the whole
    // process and later tests.
    ASSERT_EQ(chdir(previous), 0);
}

// Only a CR directly before an LF is dropped. In "\r\r\n\n" the first CR is followed by another CR
// and stays, the second goes, leaving "\r\n\n"; a CR at the end of the file stays as well. The
// case with a NUL byte passes explicit lengths, 7 on disk and 6 as text, because a plain literal
// would stop at the NUL.
TEST_F(FileOpen, TextReadsFoldCrLfAndBinaryKeepsEveryByte) {
    struct Case {
        std::string onDisk;
        std::string asText;
    };
    const Case cases[] = {
        {"one\r\ntwo\r\n\r\nend\r\n", "one\ntwo\n\nend\n"},
        {"lone\rcr\n", "lone\rcr\n"},
        {"\r\r\n\n", "\r\n\n"},
        {"last\r", "last\r"},
        {"", ""},
        {std::string("nul\0\r\nx", 7), std::string("nul\0\nx", 6)},
    };
    for (const Case& c : cases) {
        WriteRaw(game + "/Data/Text.TXT", c.onDisk);
        std::string path = Windows(game + "/data/text.txt");
        EXPECT_EQ(OpenAndRead(path, "r"), c.asText);
        EXPECT_EQ(OpenAndRead(path, "rt"), c.asText);
        EXPECT_EQ(OpenAndRead(path, "rb"), c.onDisk);
    }
}

TEST_F(FileOpen, TextLinesEndWithoutCarriageReturnsAndSeekWorks) {
    WriteRaw(game + "/Data/Levels/Pack.SQ", "Level One\r\nLevel Two\r\n\r\n");
    FILE* f = plat::fopen((game + "\\data\\levels\\pack.sq").c_str(), "r");
    ASSERT_NE(f, nullptr);
    char line[64];
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "Level One\n");
    // Positions count folded text: "Level One\n" is 10 characters, though its line takes 11 bytes
    // on disk.
    EXPECT_EQ(std::ftell(f), 10);
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "Level Two\n");
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "\n");  // an empty CR LF line ends the pack
    EXPECT_EQ(std::fgets(line, sizeof line, f), nullptr);
    // The read above hit the end of the file; a successful fseek clears that state, so reading can
    // go on. Offset 6 skips "Level ".
    ASSERT_EQ(std::fseek(f, 6, SEEK_SET), 0);
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "One\n");
    ASSERT_EQ(std::fseek(f, -1, SEEK_END), 0);
    EXPECT_EQ(std::fgetc(f), '\n');
    EXPECT_NE(std::fseek(f, -100, SEEK_SET), 0);
    EXPECT_EQ(std::fputs("no", f), EOF);  // a read-only stream
    std::fclose(f);
}

// The open itself must fail, not a later read. EISDIR also shows that "data" was matched to the
// folder Data, since an unmatched name would be reported as not found.
TEST_F(FileOpen, TextModeOnAFolderFails) {
    errno = 0;
    EXPECT_EQ(plat::fopen((game + "/data").c_str(), "r"), nullptr);
    EXPECT_EQ(errno, EISDIR);
}

TEST_F(FileOpen, ReadFileGivesTheBytesAndRespectsItsLimit) {
    std::string bytes;
    // Since 7 is odd, each run of 256 bytes holds every byte value once, so NUL, CR and LF all
    // occur and any text folding would change the size.
    for (int i = 0; i < 200000; ++i) bytes += static_cast<char>((i * 7 + 13) & 0xFF);
    WriteRaw(game + "/Data/Blob.BIN", bytes);
    std::vector<uint8_t> out;
    ASSERT_TRUE(plat::ReadFile(Windows(game + "/data/blob.bin").c_str(), out));
    ASSERT_EQ(out.size(), bytes.size());
    EXPECT_EQ(std::string(out.begin(), out.end()), bytes);

    // The limit is inclusive: a file of exactly that size is read, and one byte less makes the
    // call fail and leaves the vector empty.
    EXPECT_TRUE(plat::ReadFile((game + "/Data/Blob.BIN").c_str(), out, bytes.size()));
    EXPECT_FALSE(plat::ReadFile((game + "/Data/Blob.BIN").c_str(), out, bytes.size() - 1));
    EXPECT_TRUE(out.empty());
    // Filled beforehand, so the empty vector afterwards proves that the failing call cleared it.
    out.assign(3, 1);
    EXPECT_FALSE(plat::ReadFile((game + "/Data/None.BIN").c_str(), out));
    EXPECT_TRUE(out.empty());
    WriteRaw(game + "/Empty", "");
    EXPECT_TRUE(plat::ReadFile((game + "/empty").c_str(), out));
    EXPECT_TRUE(out.empty());
}

TEST_F(FileOpen, WriteFileAtomicReplacesWholeAndLeavesNoTemporary) {
    std::string path = Windows(game + "/data/sqlevel.raw");
    ASSERT_TRUE(plat::WriteFileAtomic(path.c_str(), "first", 5));
    EXPECT_EQ(ReadRaw(game + "/Data/sqlevel.raw"), "first");
    // Shorter than the first content on purpose: writing over it in place without truncating would
    // leave "2ndst".
    ASSERT_TRUE(plat::WriteFileAtomic(path.c_str(), "2nd", 3));
    EXPECT_EQ(ReadRaw(game + "/Data/sqlevel.raw"), "2nd");
    ASSERT_TRUE(plat::WriteFileAtomic(path.c_str(), nullptr, 0));
    EXPECT_EQ(ReadRaw(game + "/Data/sqlevel.raw"), "");
    // A missing folder fails and writes nothing anywhere.
    EXPECT_FALSE(plat::WriteFileAtomic((game + "/Nowhere/sqlevel.raw").c_str(), "x", 1));
    EXPECT_FALSE(plat::WriteFileAtomic((game + "/Data/").c_str(), "x", 1));
    EXPECT_FALSE(plat::WriteFileAtomic(nullptr, "x", 1));
    // The -A option lists dot files too, so a leftover temporary file would show under any name.
    // The listing goes to root, outside Data, so that it does not list itself.
    std::string listing = "ls -A '" + game + "/Data' > '" + root + "/listing'";
    ASSERT_EQ(std::system(listing.c_str()), 0);
    EXPECT_EQ(ReadRaw(root + "/listing"), "Levels\nsqlevel.raw\n");
}

}  // namespace
