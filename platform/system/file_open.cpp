// The one place every game file is opened: Windows-style names become native ones, names are
// found case-blind per folder level, and text reads fold CR LF into one line end. Nothing
// here runs a shell or expands a name: a path means exactly the components it spells.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/crt.h"

namespace plat {
namespace {

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsCaseBlind(const char* a, const std::string& b) {
    size_t i = 0;
    for (; a[i] != '\0' && i < b.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return a[i] == '\0' && i == b.size();
}

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + '/' + name;
}

// The entry of folder whose name equals name case-blind; the smallest such name when there
// are several, so the choice does not depend on the order the folder lists them in.
std::string ListCaseBlind(const std::string& folder, const std::string& name) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return {};
    std::string best;
    while (const dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        if (!EqualsCaseBlind(entry->d_name, name)) continue;
        if (best.empty() || best > entry->d_name) best = entry->d_name;
    }
    closedir(dir);
    return best;
}

// Matches found by listing a folder, kept while the folder is unchanged (same modification
// time) and the entry still exists: every picture of a game folder written in another case
// would otherwise list the same folders again, and a big folder (/tmp) costs far more to
// list than to stat. A name that matched nothing is never kept, so a file made later (the
// progress and settings files) is found by the next lookup.
struct RememberedMatch {
    std::string entry;
    timespec folderTime;
};

std::mutex g_matchesMutex;
std::unordered_map<std::string, RememberedMatch> g_matches;
// Enough for every name the game opens; past it the memory starts again from nothing.
constexpr size_t kMaxRememberedMatches = 4096;

std::string MatchKey(const std::string& folder, const std::string& name) {
    std::string key = folder;
    key += '\0';
    for (char c : name) key += LowerAscii(c);
    return key;
}

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

std::string FindCaseBlind(const std::string& folder, const std::string& name) {
    struct stat st;
    if (stat(folder.empty() ? "." : folder.c_str(), &st) != 0) return {};
    const std::string key = MatchKey(folder, name);
    {
        std::lock_guard<std::mutex> lock(g_matchesMutex);
        auto it = g_matches.find(key);
        if (it != g_matches.end() && SameTime(it->second.folderTime, st.st_mtim) &&
            Exists(Join(folder, it->second.entry))) {
            return it->second.entry;
        }
    }
    std::string best = ListCaseBlind(folder, name);
    std::lock_guard<std::mutex> lock(g_matchesMutex);
    if (best.empty()) {
        g_matches.erase(key);
        return best;
    }
    if (g_matches.size() >= kMaxRememberedMatches) g_matches.clear();
    g_matches[key] = {best, st.st_mtim};
    return best;
}

std::vector<std::string> SplitComponents(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

struct OpenMode {
    char kind = 0;  // 'r', 'w' or 'a'
    bool update = false;
    bool binary = false;
};

bool ParseMode(const char* mode, OpenMode& out) {
    if (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a') return false;
    out.kind = mode[0];
    for (const char* p = mode + 1; *p != '\0'; ++p) {
        if (*p == '+') {
            out.update = true;
        } else if (*p == 'b') {
            out.binary = true;
        } else if (*p != 't') {
            return false;
        }
    }
    return true;
}

// A text stream over the whole file with every CR LF folded into LF (a lone CR stays).
struct TextCookie {
    std::string text;
    size_t position = 0;
};

ssize_t TextRead(void* cookie, char* buffer, size_t size) {
    auto* c = static_cast<TextCookie*>(cookie);
    if (c->position >= c->text.size()) return 0;
    size_t n = std::min(size, c->text.size() - c->position);
    std::memcpy(buffer, c->text.data() + c->position, n);
    c->position += n;
    return static_cast<ssize_t>(n);
}

int TextSeek(void* cookie, off64_t* offset, int whence) {
    auto* c = static_cast<TextCookie*>(cookie);
    off64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<off64_t>(c->position);
    else if (whence == SEEK_END)
        base = static_cast<off64_t>(c->text.size());
    else if (whence != SEEK_SET)
        return -1;
    if (*offset < -base) return -1;
    off64_t target = base + *offset;
    c->position = static_cast<size_t>(target);
    *offset = target;
    return 0;
}

int TextClose(void* cookie) {
    delete static_cast<TextCookie*>(cookie);
    return 0;
}

bool ReadDescriptor(int fd, std::string& out, size_t maxBytes) {
    char chunk[65536];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            errno = EFBIG;
            return false;
        }
        out.append(chunk, static_cast<size_t>(n));
    }
}

void FoldLineEnds(std::string& text) {
    size_t w = 0;
    for (size_t r = 0; r < text.size(); ++r) {
        if (text[r] == '\r' && r + 1 < text.size() && text[r + 1] == '\n') continue;
        text[w++] = text[r];
    }
    text.resize(w);
}

FILE* OpenTextReader(const std::string& name) {
    int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        errno = EISDIR;
        return nullptr;
    }
    auto* cookie = new TextCookie;
    bool ok = ReadDescriptor(fd, cookie->text, kMaxTextFileBytes);
    int savedErrno = errno;
    close(fd);
    if (!ok) {
        delete cookie;
        errno = savedErrno;
        return nullptr;
    }
    FoldLineEnds(cookie->text);
    cookie_io_functions_t io{};
    io.read = TextRead;
    io.seek = TextSeek;
    io.close = TextClose;
    FILE* f = fopencookie(cookie, "r", io);
    if (f == nullptr) delete cookie;
    return f;
}

}  // namespace

std::string NativePath(const char* windowsPath) {
    std::string out;
    if (windowsPath == nullptr) return out;
    for (const char* p = windowsPath; *p != '\0'; ++p) {
        char c = (*p == '\\') ? '/' : *p;
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out += c;
    }
    return out;
}

std::string ResolvePath(const char* path) {
    std::string native = NativePath(path);
    if (native.empty() || Exists(native)) return native;
    std::string result = (native[0] == '/') ? "/" : "";
    bool unmatched = false;
    for (const std::string& part : SplitComponents(native)) {
        std::string next = Join(result, part);
        if (!unmatched && part != "." && part != ".." && !Exists(next)) {
            std::string match = FindCaseBlind(result, part);
            if (match.empty()) {
                unmatched = true;
            } else {
                next = Join(result, match);
            }
        }
        result = next;
    }
    if (native.back() == '/' && !result.empty() && result.back() != '/') result += '/';
    return result;
}

FILE* fopen(const char* path, const char* mode) {
    OpenMode m;
    if (path == nullptr || mode == nullptr || !ParseMode(mode, m)) {
        errno = EINVAL;
        return nullptr;
    }
    std::string name = ResolvePath(path);
    if (name.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    if (m.kind == 'r' && !m.update && !m.binary) return OpenTextReader(name);
    // 'e': the descriptor is closed in programs we start (the page opener).
    std::string native(1, m.kind);
    if (m.update) native += '+';
    native += "be";
    return std::fopen(name.c_str(), native.c_str());
}

bool ReadFile(const char* path, std::vector<uint8_t>& out, size_t maxBytes) {
    out.clear();
    FILE* f = plat::fopen(path, "rb");
    if (f == nullptr) return false;
    uint8_t chunk[65536];
    bool ok = true;
    for (;;) {
        size_t n = std::fread(chunk, 1, sizeof chunk, f);
        if (n > 0) {
            if (out.size() + n > maxBytes) {
                ok = false;
                break;
            }
            out.insert(out.end(), chunk, chunk + n);
        }
        if (n < sizeof chunk) {
            ok = std::ferror(f) == 0;
            break;
        }
    }
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}

bool WriteFileAtomic(const char* path, const void* data, size_t size) {
    if (path == nullptr || (data == nullptr && size > 0)) return false;
    std::string target = ResolvePath(path);
    if (target.empty() || target.back() == '/') return false;
    std::string temp = target + ".tmp-XXXXXX";
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t done = 0;
    bool ok = true;
    while (ok && done < size) {
        ssize_t n = write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    ok = ok && fchmod(fd, 0644) == 0 && fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    ok = ok && rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    return ok;
}

bool FileExists(const char* path) {
    std::string name = ResolvePath(path);
    struct stat st;
    return !name.empty() && stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace plat
