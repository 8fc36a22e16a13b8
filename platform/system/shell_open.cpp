// Opens a page (the help page) with the desktop's default program. The path goes to xdg-open
// as exactly one argument of a directly started program: no shell ever sees it, so quotes,
// spaces or $(...) in a folder name run nothing. The game never waits for the program, and
// what the program prints goes nowhere.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/crt.h"
#include "platform/test_mode.h"
#include "platform/test_system.h"
#include "platform/win32_system.h"

extern char** environ;

namespace {

std::mutex g_recordMutex;
std::vector<plat::test::OpenedPage> g_records;

w32::HINSTANCE Result(uintptr_t code) {
    return reinterpret_cast<w32::HINSTANCE>(code);
}

bool IsOpen(const char* operation) {
    if (operation == nullptr) return true;
    std::string op(operation);
    for (char& c : op) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return op == "open";
}

// An absolute name, so the opener can never take the path for one of its options.
std::string AbsolutePath(const char* file) {
    std::string path = plat::ResolvePath(file);
    if (path.empty() || path[0] == '/') return path;
    std::string folder(4096, '\0');
    if (getcwd(folder.data(), folder.size()) == nullptr) return {};
    folder.resize(folder.find('\0'));
    return folder + "/" + path;
}

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The opener ends on its own; a thread collects its exit so it leaves no zombie behind.
void ReapLater(pid_t pid) {
    try {
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (...) {
        // No thread to spare: the child is collected when the game ends.
    }
}

// The opener's own messages (with no browser, a page of them) go nowhere: the game says
// nothing about a page it could not show, and the opener reads nothing from the game's input.
bool SilenceOpener(posix_spawn_file_actions_t& actions) {
    return posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
           posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0) == 0 &&
           posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0) == 0;
}

// The opener starts with no signal blocked, and with the signals the game ignores for itself
// (the file-size limit's) back to their usual meaning.
void ResetSignals(posix_spawnattr_t& attr) {
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    sigset_t ignoredByTheGame;
    sigemptyset(&ignoredByTheGame);
    sigaddset(&ignoredByTheGame, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attr, &ignoredByTheGame);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

bool StartOpener(const std::string& path) {
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    posix_spawnattr_t attr;
    if (!SilenceOpener(actions) || posix_spawnattr_init(&attr) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    ResetSignals(attr);
    std::string program = "xdg-open";
    std::vector<char*> argv = {program.data(), const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    ReapLater(pid);
    return true;
}

}  // namespace

namespace w32 {

HINSTANCE ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR, LPCSTR, int show) {
    if (!IsOpen(operation)) return Result(SE_ERR_NOASSOC);
    if (file == nullptr || file[0] == '\0') return Result(SE_ERR_FNF);
    std::string path = AbsolutePath(file);
    if (plat::test::IsEnabled()) {
        std::lock_guard<std::mutex> lock(g_recordMutex);
        g_records.push_back({operation != nullptr ? operation : "", file, path, show});
    }
    if (path.empty() || !IsRegularFile(path)) return Result(SE_ERR_FNF);
    if (plat::test::IsEnabled()) return Result(SHELL_EXECUTE_OK);
    return Result(StartOpener(path) ? SHELL_EXECUTE_OK : SE_ERR_NOASSOC);
}

}  // namespace w32

namespace plat::test {

std::vector<OpenedPage> OpenedPages() {
    std::lock_guard<std::mutex> lock(g_recordMutex);
    return g_records;
}

void ClearOpenedPages() {
    std::lock_guard<std::mutex> lock(g_recordMutex);
    g_records.clear();
}

}  // namespace plat::test
