// The saved-file writer: what it leaves alone (a file it may not write), what it writes
// through (links), what it keeps (the old mode, the umask for a new file), where it writes in
// place (a folder that takes no new file), that a full disk keeps the old file, that the data
// reaches the disk before the rename, and that a save killed at any moment leaves the old or the
// new content and one leftover at most, which the next save takes over.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "platform/crt.h"
#include "tests/support/as_user.h"
#include "tests/support/bounded_run.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

// ---- Watching the writer's system calls ---------------------------------------------------
// The test program's own fsync and rename stand in front of the C library's: each rename
// notes whether the file it moves had been flushed to disk first.

namespace {

bool g_watching = false;
std::set<std::pair<dev_t, ino_t>> g_synced;
int g_renames = 0;
int g_renamesOfUnsyncedFiles = 0;

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
    struct stat st;
    if (g_watching && fstat(fd, &st) == 0) g_synced.insert({st.st_dev, st.st_ino});
    static const auto real = Next<int (*)(int)>("fsync");
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
    struct stat st;
    if (g_watching && lstat(from, &st) == 0) {
        ++g_renames;
        if (g_synced.count({st.st_dev, st.st_ino}) == 0) ++g_renamesOfUnsyncedFiles;
    }
    static const auto real = Next<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The owner and group of a file, "uid:gid".
std::string OwnerOf(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return "<missing>";
    return std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid);
}

mode_t ModeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

bool Save(const std::string& path, const std::string& bytes) {
    return plat::WriteFileAtomic(path.c_str(), bytes.data(), bytes.size());
}

// Names in the folder, sorted.
std::string Listing(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    std::string out;
    for (const std::string& name : names) out += name + " ";
    return out;
}

class SavedFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp.Path().empty());
        root = temp.Path();
        folder = root + "/data";
        ASSERT_TRUE(fs::create_directory(folder));
        file = folder + "/sqlevel.raw";
    }
    void TearDown() override {
        std::error_code ignored;
        // A test may have taken the folder's rights away; the helper removes it after.
        fs::permissions(folder, fs::perms::owner_all, ignored);
    }
    const sqtest::TempFolder temp{"sq-saved"};
    std::string root;
    std::string folder;
    std::string file;
};

TEST_F(SavedFile, AFileThatMayNotBeWrittenIsLeftAsItIs) {
    Write(file, "old");
    chmod(file.c_str(), 0444);
    sqtest::GiveToUser(root);
    EXPECT_FALSE(sqtest::AsUser([&] { return Save(file, "new"); }));
    EXPECT_EQ(Read(file), "old");
    EXPECT_EQ(ModeOf(file), 0444u);
    EXPECT_EQ(Listing(folder), "sqlevel.raw ");
}

TEST_F(SavedFile, TheOldModeIsKept) {
    for (mode_t mode : {0600u, 0640u, 0664u, 0755u}) {
        Write(file, "old");
        chmod(file.c_str(), mode);
        ASSERT_TRUE(Save(file, "new")) << std::oct << mode;
        EXPECT_EQ(Read(file), "new");
        EXPECT_EQ(ModeOf(file), mode) << std::oct << mode;
    }
}

TEST_F(SavedFile, ANewFileFollowsTheUmask) {
    for (mode_t mask : {022u, 077u, 002u}) {
        fs::remove(file);
        const mode_t before = umask(mask);
        const bool saved = Save(file, "new");
        umask(before);
        ASSERT_TRUE(saved);
        EXPECT_EQ(ModeOf(file), 0666u & ~mask) << std::oct << mask;
    }
}

TEST_F(SavedFile, LinksAreWrittenThrough) {
    const std::string real = root + "/real.raw";
    const struct {
        const char* what;
        std::string linkText;
    } cases[] = {{"absolute link", real}, {"relative link", "../real.raw"}};
    for (const auto& c : cases) {
        Write(real, "old");
        chmod(real.c_str(), 0640);
        fs::remove(file);
        fs::create_symlink(c.linkText, file);
        ASSERT_TRUE(Save(file, "new")) << c.what;
        EXPECT_TRUE(fs::is_symlink(file)) << c.what;
        EXPECT_EQ(fs::read_symlink(file).string(), c.linkText) << c.what;
        EXPECT_EQ(Read(real), "new") << c.what;
        EXPECT_EQ(ModeOf(real), 0640u) << c.what;
        EXPECT_EQ(Listing(folder), "sqlevel.raw ") << c.what;
    }
    // A link to a file not made yet makes it where the link points.
    fs::remove(real);
    ASSERT_TRUE(Save(file, "first"));
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(Read(real), "first");
    // A loop of links is refused.
    fs::remove(file);
    fs::create_symlink("sqlevel.raw", file);
    EXPECT_FALSE(Save(file, "x"));
}

TEST_F(SavedFile, AFolderThatTakesNoNewFileStillLetsItsFileBeWritten) {
    Write(file, "older content");
    sqtest::GiveToUser(root);
    chmod(folder.c_str(), 0555);
    EXPECT_TRUE(sqtest::AsUser([&] { return Save(file, "new"); }));
    EXPECT_EQ(Read(file), "new");
    // A file that does not exist cannot be made there.
    EXPECT_FALSE(sqtest::AsUser([&] { return Save(folder + "/gamepad.stt", "x"); }));
    EXPECT_EQ(Listing(folder), "sqlevel.raw ");
}

// A leftover temporary file that may still be written, in a folder made read-only since: the
// temporary takes the content but cannot be renamed, so the file is written in place.
TEST_F(SavedFile, ALeftoverTemporaryInAFolderThatTakesNoNewFileStillLetsTheFileBeWritten) {
    Write(file, "older content");
    Write(file + ".tmp", "half a sav");
    sqtest::GiveToUser(root);
    chmod(folder.c_str(), 0555);
    EXPECT_TRUE(sqtest::AsUser([&] { return Save(file, "new"); }));
    EXPECT_EQ(Read(file), "new");
    EXPECT_TRUE(sqtest::AsUser([&] { return Save(file, "newer"); }));
    EXPECT_EQ(Read(file), "newer");
}

// Root (an installer, a player's "sudo") saving a player's progress leaves the file the
// player's, so the player's own next save still works.
TEST_F(SavedFile, AnotherUsersFileStaysTheirs) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may save a file that another user owns";
    const std::string nobody =
        std::to_string(sqtest::kNobody) + ":" + std::to_string(sqtest::kNobody);
    Write(file, "old");
    ASSERT_EQ(chown(file.c_str(), sqtest::kNobody, sqtest::kNobody), 0);
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    ASSERT_TRUE(Save(file, "new"));
    EXPECT_EQ(Read(file), "new");
    EXPECT_EQ(OwnerOf(file), nobody);
    EXPECT_EQ(ModeOf(file), 0640u);
    EXPECT_EQ(Listing(folder), "sqlevel.raw ");
    // The player's own save after it.
    sqtest::GiveToUser(root);
    EXPECT_TRUE(sqtest::AsUser([&] { return Save(file, "player's"); }));
    EXPECT_EQ(Read(file), "player's");
    // Root's own file stays root's.
    const std::string own = folder + "/gamepad.stt";
    Write(own, "0");
    ASSERT_TRUE(Save(own, "1"));
    EXPECT_EQ(OwnerOf(own), "0:0");
}

// A FIFO at the temporary file's name, with or without a reader at its other end: the save
// neither waits for it nor writes into it. The file that exists is written in place; a file
// not made yet cannot be made, and the FIFO stays as it was.
TEST_F(SavedFile, AFifoAtTheTemporaryNameNeverHoldsTheSaveUp) {
    for (const bool withReader : {false, true}) {
        const std::string what = withReader ? "with a reader" : "alone";
        Write(file, "old");
        fs::remove(folder + "/gamepad.stt");
        for (const std::string& name : {file, folder + "/gamepad.stt"}) {
            fs::remove(name + ".tmp");
            ASSERT_EQ(mkfifo((name + ".tmp").c_str(), 0600), 0);
        }
        const sqtest::Outcome existing = sqtest::WithinSeconds(10, [&] {
            const int reader =
                withReader ? open((file + ".tmp").c_str(), O_RDONLY | O_NONBLOCK) : -1;
            return (!withReader || reader >= 0) && Save(file, "new");
        });
        EXPECT_EQ(existing, sqtest::Outcome::Yes) << what;
        EXPECT_EQ(Read(file), "new") << what;
        const std::string gamepad = folder + "/gamepad.stt";
        const sqtest::Outcome missing = sqtest::WithinSeconds(10, [&] {
            const int reader =
                withReader ? open((gamepad + ".tmp").c_str(), O_RDONLY | O_NONBLOCK) : -1;
            return (!withReader || reader >= 0) && Save(gamepad, "1");
        });
        EXPECT_EQ(missing, sqtest::Outcome::No) << what;
        EXPECT_EQ(Listing(folder), "gamepad.stt.tmp sqlevel.raw sqlevel.raw.tmp ") << what;
        EXPECT_TRUE(fs::is_fifo(file + ".tmp")) << what;
    }
}

// A FIFO where the file itself should be is not saved over, and never waited for.
TEST_F(SavedFile, AFifoAsTheFileIsLeftAsItIs) {
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    const sqtest::Outcome saved = sqtest::WithinSeconds(10, [&] { return Save(file, "new"); });
    EXPECT_EQ(saved, sqtest::Outcome::No);
    EXPECT_TRUE(fs::is_fifo(file));
    EXPECT_EQ(Listing(folder), "sqlevel.raw ");
}

// A full disk, as the file-size limit makes one: the longer content cannot be written, the save
// says so, and the old file is whole with no leftover beside it. The limit applies to a child
// process only, so the test program itself writes on freely.
TEST_F(SavedFile, AFullDiskKeepsTheOldContent) {
    Write(file, "old");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{8, 8};
        const bool limited = setrlimit(RLIMIT_FSIZE, &limit) == 0;
        _exit(limited && !Save(file, "a content longer than the disk takes") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save did not fail";
    EXPECT_EQ(Read(file), "old");
    EXPECT_EQ(Listing(folder), "sqlevel.raw ");
}

TEST_F(SavedFile, TheLeftoverOfAKilledSaveIsTakenOver) {
    Write(file, "old");
    chmod(file.c_str(), 0640);
    Write(file + ".tmp", "half a sav");
    chmod((file + ".tmp").c_str(), 0);
    ASSERT_TRUE(Save(file, "new"));
    EXPECT_EQ(Read(file), "new");
    EXPECT_EQ(ModeOf(file), 0640u);
    EXPECT_EQ(Listing(folder), "sqlevel.raw ");
}

TEST_F(SavedFile, TheDataReachesTheDiskBeforeTheRename) {
    g_synced.clear();
    g_renames = 0;
    g_renamesOfUnsyncedFiles = 0;
    g_watching = true;
    const bool first = Save(file, "first");
    const bool second = Save(file, "second");
    g_watching = false;
    ASSERT_TRUE(first && second);
    EXPECT_EQ(g_renames, 2);
    EXPECT_EQ(g_renamesOfUnsyncedFiles, 0);
}

// A child saves one of two contents again and again and is killed at a random moment; each
// time the file holds one of them whole, and at most the one temporary file is left beside it.
TEST_F(SavedFile, AKillAtAnyMomentLeavesTheOldOrTheNewContent) {
    const std::string a(40000, 'a');
    const std::string b(50000, 'b');
    ASSERT_TRUE(Save(file, a));
    std::mt19937 random(7);
    int interrupted = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) Save(file, i % 2 == 0 ? b : a);
        }
        const timespec pause{0, static_cast<long>(random() % 3000000)};
        nanosleep(&pause, nullptr);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const std::string now = Read(file);
        ASSERT_TRUE(now == a || now == b) << "trial " << trial << ": " << now.size() << " bytes";
        const std::string listing = Listing(folder);
        ASSERT_TRUE(listing == "sqlevel.raw " || listing == "sqlevel.raw sqlevel.raw.tmp ")
            << "trial " << trial << ": " << listing;
        if (listing != "sqlevel.raw ") ++interrupted;
    }
    EXPECT_GT(interrupted, 0) << "no kill landed inside a save";
    ASSERT_TRUE(Save(file, a));
    EXPECT_EQ(Read(file), a);
    EXPECT_EQ(Listing(folder), "sqlevel.raw ");
}

}  // namespace
