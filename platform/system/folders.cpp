// The program file's path and the user's documents folder, both handed out in Windows form
// ('\' separators) as the engine builds its paths from them. Reads only the environment and
// the XDG user-dirs file; expands nothing but the $HOME that file is defined to hold.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "platform/crt.h"
#include "platform/system/file_open.h"
#include "platform/test_system.h"
#include "platform/win32_system.h"

namespace {

std::mutex g_overrideMutex;
std::optional<std::string> g_modulePathOverride;
std::optional<std::string> g_documentsOverride;

std::string WindowsForm(std::string path) {
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

std::string ProgramPath() {
    {
        std::lock_guard<std::mutex> lock(g_overrideMutex);
        if (g_modulePathOverride) return *g_modulePathOverride;
    }
    std::string path(4096, '\0');
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0) return {};
        if (static_cast<size_t>(n) < path.size()) {
            path.resize(static_cast<size_t>(n));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// The value of one XDG_DOCUMENTS_DIR="..." line: "$HOME/..." or an absolute path, with the
// backslash escapes the file may hold. Empty when the line holds anything else.
std::string ParseDocumentsLine(const std::string& line, const std::string& home) {
    static const char kKey[] = "XDG_DOCUMENTS_DIR=";
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, sizeof kKey - 1, kKey) != 0) return {};
    size_t pos = start + sizeof kKey - 1;
    if (pos >= line.size() || line[pos] != '"') return {};
    std::string value;
    bool closed = false;
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            closed = true;
            break;
        }
        if (c == '\\' && pos + 1 < line.size()) c = line[++pos];
        value += c;
    }
    if (!closed) return {};
    if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/')) {
        return home + value.substr(5);
    }
    if (!value.empty() && value[0] == '/') return value;
    return {};
}

std::string DocumentsFromUserDirs(const std::string& home) {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::string config = (configHome != nullptr && configHome[0] == '/') ? std::string(configHome)
                                                                         : home + "/.config";
    // A FIFO or a device in the list's place is no list: the open neither waits nor reads it.
    const int fd = plat::OpenRegularFile((config + "/user-dirs.dirs").c_str(), O_RDONLY);
    if (fd < 0) return {};
    FILE* f = fdopen(fd, "r");
    if (f == nullptr) {
        close(fd);
        return {};
    }
    std::string found;
    char line[4096];
    while (std::fgets(line, sizeof line, f) != nullptr) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        std::string value = ParseDocumentsLine(text, home);
        if (!value.empty()) found = value;
    }
    std::fclose(f);
    return found;
}

// The documents folder from the environment; empty when there is no home.
std::string DocumentsFromEnvironment() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') return {};
    std::string fromUserDirs = DocumentsFromUserDirs(home);
    if (!fromUserDirs.empty()) return fromUserDirs;
    return std::string(home) + "/Documents";
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes the folder and every missing parent; true when it is a folder afterwards.
bool MakeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        std::string parent = path.substr(0, slash);
        if (!IsFolder(parent)) mkdir(parent.c_str(), 0755);
    }
    mkdir(path.c_str(), 0755);
    return IsFolder(path);
}

}  // namespace

namespace w32 {

DWORD GetModuleFileNameA(HINSTANCE, LPSTR buffer, DWORD size) {
    if (buffer == nullptr || size == 0) return 0;
    std::string path = WindowsForm(ProgramPath());
    if (path.empty()) {
        buffer[0] = '\0';
        return 0;
    }
    if (path.size() >= size) {
        std::memcpy(buffer, path.data(), size - 1);
        buffer[size - 1] = '\0';
        return size;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

BOOL SHGetSpecialFolderPathA(HWND, LPSTR buffer, int csidl, BOOL create) {
    if (buffer == nullptr) return FALSE;
    buffer[0] = '\0';
    if (csidl != CSIDL_PERSONAL) return FALSE;
    std::optional<std::string> override;
    {
        std::lock_guard<std::mutex> lock(g_overrideMutex);
        override = g_documentsOverride;
    }
    // An override of "" stands for a machine with no documents folder.
    if (override && override->empty()) return FALSE;
    std::string folder =
        plat::NativePath(override ? override->c_str() : DocumentsFromEnvironment().c_str());
    if (folder.empty()) return FALSE;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (!IsFolder(folder) && !(create && MakeFolders(folder))) return FALSE;
    std::string windows = WindowsForm(folder);
    if (windows.size() >= static_cast<size_t>(MAX_PATH)) return FALSE;
    std::memcpy(buffer, windows.c_str(), windows.size() + 1);
    return TRUE;
}

}  // namespace w32

namespace plat::test {

void SetModulePath(const char* path) {
    std::lock_guard<std::mutex> lock(g_overrideMutex);
    if (path == nullptr) {
        g_modulePathOverride.reset();
    } else {
        g_modulePathOverride = std::string(path);
    }
}

void SetDocumentsFolder(const char* path) {
    std::lock_guard<std::mutex> lock(g_overrideMutex);
    if (path == nullptr) {
        g_documentsOverride.reset();
    } else {
        g_documentsOverride = std::string(path);
    }
}

}  // namespace plat::test
