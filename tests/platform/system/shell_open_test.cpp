// Opening the help page: recorded in test mode; for real, xdg-open (a fake one, first on
// PATH, that writes down what it was given) receives the path as exactly one argument, is
// started directly by the game with no shell between, the game does not wait for it, and what
// it prints never reaches the game's output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/test_mode.h"
#include "platform/test_system.h"
#include "platform/win32_system.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace w32;

uintptr_t Code(HINSTANCE h) {
    return reinterpret_cast<uintptr_t>(h);
}

std::string Windows(std::string path) {
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

void WriteFile(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fputs(text.c_str(), f);
    std::fclose(f);
}

std::optional<std::string> ReadFileText(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return std::nullopt;
    std::string out;
    int c;
    while ((c = std::fgetc(f)) != EOF) out += static_cast<char>(c);
    std::fclose(f);
    return out;
}

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// A fixture folder whose name holds quotes, spaces, $(...), backquotes and a semicolon, with
// the help page inside it.
class ShellOpen : public ::testing::Test {
protected:
    void SetUp() override {
        plat::test::ResetSystem();
        ASSERT_FALSE(folder.Path().empty());
        root = folder.Path();
        game = root + "/Game \"quoted\" 'single' $(touch pwned) `touch pwned2`; touch pwned3";
        ASSERT_EQ(mkdir(game.c_str(), 0755), 0);
        ASSERT_EQ(mkdir((game + "/Data").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((game + "/Data/Help").c_str(), 0755), 0);
        page = game + "/Data/Help/Index.html";
        WriteFile(page, "<html></html>");
    }
    void TearDown() override {
        plat::test::ResetSystem();
        plat::test::Disable();
    }
    const sqtest::TempFolder folder{"sq-shell"};
    std::string root;
    std::string game;
    std::string page;
};

TEST_F(ShellOpen, TestModeRecordsInsteadOfRunning) {
    plat::test::Enable();
    std::string asGameBuildsIt = Windows(game) + "\\data\\help\\index.html";
    HINSTANCE r =
        ShellExecuteA(nullptr, "open", asGameBuildsIt.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED);
    EXPECT_GT(Code(r), 32u);
    EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", (game + "/missing.html").c_str(), nullptr,
                                 nullptr, SW_SHOWMAXIMIZED)),
              SE_ERR_FNF);
    EXPECT_EQ(Code(ShellExecuteA(nullptr, "print", page.c_str(), nullptr, nullptr, 1)),
              SE_ERR_NOASSOC);
    EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", nullptr, nullptr, nullptr, 1)), SE_ERR_FNF);
    auto pages = plat::test::OpenedPages();
    ASSERT_EQ(pages.size(), 2u);  // the two "open" calls with a file
    EXPECT_EQ(pages[0].operation, "open");
    EXPECT_EQ(pages[0].file, asGameBuildsIt);
    EXPECT_EQ(pages[0].nativePath, page);
    EXPECT_EQ(pages[0].show, SW_SHOWMAXIMIZED);
    EXPECT_EQ(pages[1].nativePath, game + "/missing.html");
    plat::test::ClearOpenedPages();
    EXPECT_TRUE(plat::test::OpenedPages().empty());
}

// The fake opener waits for a go-ahead file before writing its log, so a game that waited
// for it would still find no log when ShellExecuteA returns.
class RealOpen : public ShellOpen {
protected:
    void SetUp() override {
        ShellOpen::SetUp();
        plat::test::Disable();
        bin = root + "/bin";
        ASSERT_EQ(mkdir(bin.c_str(), 0755), 0);
        log = root + "/opener.log";
        go = root + "/go";
        std::string script =
            "#!/bin/sh\n"
            "i=0; while [ ! -e \"$SQ_FAKE_GO\" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); "
            "done\n"
            "{ echo \"argc=$#\"; echo \"ppid=$PPID\"; echo \"pid=$$\"; for a in \"$@\"; do "
            "printf 'arg=%s\\n' \"$a\"; done; } > \"$SQ_FAKE_LOG.part\"\n"
            "mv \"$SQ_FAKE_LOG.part\" \"$SQ_FAKE_LOG\"\n";
        WriteFile(bin + "/xdg-open", script);
        ASSERT_EQ(chmod((bin + "/xdg-open").c_str(), 0755), 0);
        const char* path = std::getenv("PATH");
        savedPath = path != nullptr ? path : "";
        setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
        setenv("SQ_FAKE_LOG", log.c_str(), 1);
        setenv("SQ_FAKE_GO", go.c_str(), 1);
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        savedCwd = cwd;
        ASSERT_EQ(chdir(root.c_str()), 0);  // where a shell's "touch pwned" would land
    }
    void TearDown() override {
        ASSERT_EQ(chdir(savedCwd.c_str()), 0);
        setenv("PATH", savedPath.c_str(), 1);
        unsetenv("SQ_FAKE_LOG");
        unsetenv("SQ_FAKE_GO");
        ShellOpen::TearDown();
    }
    std::optional<std::string> WaitForLog() {
        for (auto start = std::chrono::steady_clock::now();
             std::chrono::steady_clock::now() - start < std::chrono::seconds(20);) {
            if (auto text = ReadFileText(log)) return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }
    // True once the process is gone (collected), not left behind as a zombie.
    static bool Reaped(const std::string& pid) {
        for (auto start = std::chrono::steady_clock::now();
             std::chrono::steady_clock::now() - start < std::chrono::seconds(20);) {
            auto status = ReadFileText("/proc/" + pid + "/stat");
            if (!status) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    std::string bin, log, go, savedPath, savedCwd;
};

TEST_F(RealOpen, PathArrivesAsOneArgumentWithNoShellAndNoWait) {
    std::string asGameBuildsIt = Windows(game) + "\\data\\help\\index.html";
    HINSTANCE r =
        ShellExecuteA(nullptr, "open", asGameBuildsIt.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED);
    EXPECT_GT(Code(r), 32u);
    EXPECT_FALSE(Exists(log)) << "the game waited for the opener";
    WriteFile(go, "");
    auto text = WaitForLog();
    ASSERT_TRUE(text.has_value());
    const std::string expected = "argc=1\nppid=" + std::to_string(getpid()) + "\n";
    EXPECT_EQ(text->substr(0, expected.size()), expected) << *text;
    EXPECT_NE(text->find("\narg=" + page + "\n"), std::string::npos) << *text;
    for (const char* marker : {"pwned", "pwned2", "pwned3"}) {
        EXPECT_FALSE(Exists(root + "/" + marker)) << marker;
        EXPECT_FALSE(Exists(game + "/" + marker)) << marker;
    }
    size_t at = text->find("pid=", text->find("ppid=") + 5);
    ASSERT_NE(at, std::string::npos);
    std::string pid = text->substr(at + 4, text->find('\n', at) - at - 4);
    EXPECT_TRUE(Reaped(pid)) << pid;
    EXPECT_TRUE(plat::test::OpenedPages().empty());  // not recorded outside test mode
}

// A relative name starting with '-' still reaches the opener as a file, never as an option.
TEST_F(RealOpen, RelativeNamesArriveAbsolute) {
    WriteFile(root + "/-h.html", "<html></html>");
    WriteFile(go, "");
    EXPECT_GT(Code(ShellExecuteA(nullptr, nullptr, "-H.HTML", nullptr, nullptr, 1)), 32u);
    auto text = WaitForLog();
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("argc=1\n"), std::string::npos) << *text;
    EXPECT_NE(text->find("\narg=" + root + "/-h.html\n"), std::string::npos) << *text;
}

// Without a browser the desktop's opener prints a page of complaints; none of it reaches the
// game's own output, so Help without a browser shows nothing, as it does on the system the
// game was made for.
TEST_F(RealOpen, TheOpenersOwnOutputGoesNowhere) {
    WriteFile(bin + "/xdg-open",
              "#!/bin/sh\n"
              "echo 'opener on its output'\n"
              "echo 'opener on its errors' >&2\n"
              "read line && echo \"opener read $line\"\n"
              "echo done > \"$SQ_FAKE_LOG\"\n");
    const std::string captured = root + "/game-output";
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedIn = dup(0);
    const int savedOut = dup(1);
    const int savedErr = dup(2);
    const int into = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int input[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_GE(into, 0);
    ASSERT_GE(write(input[1], "a line of the game's input\n", 27), 0);
    dup2(input[0], 0);
    dup2(into, 1);
    dup2(into, 2);
    const HINSTANCE r = ShellExecuteA(nullptr, "open", page.c_str(), nullptr, nullptr, 1);
    // The opener writes its log last, so once it is there everything else was printed.
    const std::optional<std::string> log = WaitForLog();
    dup2(savedIn, 0);
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    for (int fd : {savedIn, savedOut, savedErr, into, input[0], input[1]}) close(fd);
    EXPECT_GT(Code(r), 32u);
    ASSERT_TRUE(log.has_value()) << "the opener never ran";
    EXPECT_EQ(ReadFileText(captured).value_or("<missing>"), "");
}

// The game ignores the file-size limit's signal for its own saves; the opener, a program of
// its own, starts with the signal's usual meaning.
TEST_F(RealOpen, TheOpenerDoesNotInheritTheSignalsTheGameIgnores) {
    WriteFile(bin + "/xdg-open",
              "#!/bin/sh\n"
              "grep SigIgn /proc/$$/status > \"$SQ_FAKE_LOG.part\"\n"
              "mv \"$SQ_FAKE_LOG.part\" \"$SQ_FAKE_LOG\"\n");
    const auto previous = signal(SIGXFSZ, SIG_IGN);
    const HINSTANCE r = ShellExecuteA(nullptr, "open", page.c_str(), nullptr, nullptr, 1);
    signal(SIGXFSZ, previous);
    EXPECT_GT(Code(r), 32u);
    const std::optional<std::string> log = WaitForLog();
    ASSERT_TRUE(log.has_value()) << "the opener never ran";
    // "SigIgn:\t<hex mask>", bit n - 1 standing for signal n.
    const unsigned long long ignored = std::stoull(log->substr(log->find(':') + 1), nullptr, 16);
    EXPECT_EQ(ignored & (1ULL << (SIGXFSZ - 1)), 0u) << *log;
}

TEST_F(RealOpen, NothingStartsForAMissingPageOrWithoutAnOpener) {
    WriteFile(go, "");
    EXPECT_EQ(
        Code(ShellExecuteA(nullptr, "open", (game + "/none.html").c_str(), nullptr, nullptr, 1)),
        SE_ERR_FNF);
    setenv("PATH", (root + "/empty-bin").c_str(), 1);
    EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", page.c_str(), nullptr, nullptr, 1)),
              SE_ERR_NOASSOC);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(Exists(log));
}

}  // namespace
