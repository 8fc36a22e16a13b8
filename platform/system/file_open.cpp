// The one place every game file is opened: Windows-style names become native ones, names are
// found case-blind per folder level, and text reads fold CR LF into one line end. Nothing
// here runs a shell or expands a name: a path means exactly the components it spells, and
// nothing opened here waits on what it finds: a FIFO or a device in a file's place is refused.
#include "platform/system/file_open.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/crt.h"

namespace plat {
namespace {

// Links followed from a saved file's name before it counts as a loop (the system's own limit).
constexpr int kMaxLinksFollowed = 40;
// Tries at taking over a saved file's temporary file that another writer keeps renaming away.
constexpr int kTemporaryAttempts = 8;

// Opens, reads and replaces files named in Windows style. ResolvePath is the shared first step:
// NativePath turns the separators, then each folder level is matched exactly or, failing that,
// case-blind over ASCII letters. fopen sends plain text reads to OpenTextReader, which loads and
// folds the whole file and serves it from memory through the Text callbacks; other modes go to the
// C library with bytes unchanged. ReadFile builds on the binary mode, while WriteFileAtomic fills
// a temporary file and renames it over the target.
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

// lstat does not follow links, so a link whose target is gone still counts and keeps its spelled
// name.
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

// The open(2) flags of a stream mode, as std::fopen takes them.
int OpenFlags(const OpenMode& m) {
    const int access = m.update ? O_RDWR : (m.kind == 'r' ? O_RDONLY : O_WRONLY);
    if (m.kind == 'w') return access | O_CREAT | O_TRUNC;
    if (m.kind == 'a') return access | O_CREAT | O_APPEND;
    return access;
}

bool ParseMode(const char* mode, OpenMode& out) {
    if (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a') return false;
    out.kind = mode[0];
    // Letters after the first may come in any order; an unknown one fails the whole mode, which
    // fopen reports as EINVAL.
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

// A text stream read from the file as it is asked for, with every CR LF folded into LF (a lone
// CR stays), so a file of any length reads through one buffer of fixed size. Positions count
// the folded text; a seek reads the file again from its start up to the place asked for.
struct TextCookie {
    int fd = -1;
    char raw[65536];
    size_t rawAt = 0;
    size_t rawEnd = 0;
    bool heldCr = false;  // a CR read last, whose next byte decides whether it stays
    bool atEnd = false;
    off64_t position = 0;
};

// The next raw bytes of the file; false at its end or on an error (errno kept).
bool FillRaw(TextCookie& c) {
    for (;;) {
        const ssize_t n = read(c.fd, c.raw, sizeof c.raw);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            c.atEnd = n == 0;
            return false;
        }
        c.rawAt = 0;
        c.rawEnd = static_cast<size_t>(n);
        return true;
    }
}

ssize_t TextRead(void* cookie, char* buffer, size_t size) {
    auto& c = *static_cast<TextCookie*>(cookie);
    size_t out = 0;
    while (out < size) {
        if (c.rawAt == c.rawEnd && (c.atEnd || !FillRaw(c))) {
            if (!c.atEnd) {
                if (out == 0) return -1;
                break;
            }
            if (c.heldCr) {
                c.heldCr = false;
                buffer[out++] = '\r';
            }
            break;
        }
        const char next = c.raw[c.rawAt];
        if (c.heldCr) {
            c.heldCr = false;
            buffer[out++] = next == '\n' ? '\n' : '\r';
            if (next == '\n') ++c.rawAt;
            continue;
        }
        ++c.rawAt;
        if (next == '\r') {
            c.heldCr = true;
        } else {
            buffer[out++] = next;
        }
    }
    c.position += static_cast<off64_t>(out);
    return static_cast<ssize_t>(out);
}

// Reads from the file's start until target folded bytes are passed (or the file ends).
bool TextSkipTo(TextCookie& c, off64_t target) {
    if (lseek(c.fd, 0, SEEK_SET) != 0) return false;
    c.rawAt = c.rawEnd = 0;
    c.heldCr = false;
    c.atEnd = false;
    c.position = 0;
    char scratch[65536];
    while (c.position < target) {
        const off64_t left = target - c.position;
        const size_t ask = left < static_cast<off64_t>(sizeof scratch) ? static_cast<size_t>(left)
                                                                       : sizeof scratch;
        const ssize_t n = TextRead(&c, scratch, ask);
        if (n < 0) return false;
        if (n == 0) break;
    }
    return true;
}

int TextSeek(void* cookie, off64_t* offset, int whence) {
    auto& c = *static_cast<TextCookie*>(cookie);
    off64_t base = 0;
    if (whence == SEEK_CUR) {
        base = c.position;
    } else if (whence == SEEK_END) {
        // The folded length is known only once the whole file has been read.
        if (!TextSkipTo(c, std::numeric_limits<off64_t>::max())) return -1;
        base = c.position;
    } else if (whence != SEEK_SET) {
        return -1;
    }
    if (*offset < -base) return -1;
    const off64_t target = base + *offset;
    if (target != c.position && !TextSkipTo(c, target)) return -1;
    // Beyond the end reads as the end, at the place asked for.
    c.position = target;
    *offset = target;
    return 0;
}

int TextClose(void* cookie) {
    auto* c = static_cast<TextCookie*>(cookie);
    const int result = close(c->fd);
    delete c;
    return result;
}

FILE* OpenTextReader(const std::string& name) {
    const int fd = OpenRegularFile(name.c_str(), O_RDONLY);
    if (fd < 0) return nullptr;
    auto* cookie = new TextCookie;
    cookie->fd = fd;
    cookie_io_functions_t io{};
    io.read = TextRead;
    io.seek = TextSeek;
    io.close = TextClose;
    FILE* f = fopencookie(cookie, "r", io);
    if (f == nullptr) {
        close(fd);
        delete cookie;
    }
    return f;
}

// The file a path finally names: symbolic links are followed (a relative one from its own
// folder), so a save replaces the file a link points to and keeps the link. A name that does
// not exist yet, also behind a dangling link, is the file to create. False for a loop.
bool FollowLinks(std::string& path) {
    for (int links = 0; links < kMaxLinksFollowed; ++links) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) return errno == ENOENT;
        if (!S_ISLNK(st.st_mode)) return true;
        std::vector<char> buffer(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = readlink(path.c_str(), buffer.data(), buffer.size());
        if (n < 0 || static_cast<size_t>(n) >= buffer.size()) return false;
        const std::string link(buffer.data(), static_cast<size_t>(n));
        const size_t slash = path.rfind('/');
        path = (link[0] == '/' || slash == std::string::npos) ? link
                                                              : path.substr(0, slash + 1) + link;
    }
    errno = ELOOP;
    return false;
}

// The process's file-creation mask, read without changing it (other threads may create
// files meanwhile); where the system does not tell, it is set and put back.
mode_t ProcessUmask() {
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[128];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status) != nullptr) {
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        }
        std::fclose(status);
        if (found) return static_cast<mode_t>(mask & 0777);
    }
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

// One fixed temporary name per saved file, beside it: a write killed half-way leaves at most
// this one file, and the next save of the same file takes it over.
std::string TemporaryNameFor(const std::string& target) {
    return target + ".tmp";
}

// Opens the temporary file for a new content, empty and locked against a second writer of the
// same file (another copy of the program): that one waits here until this save has renamed the
// file away, then starts on a new one. -1 when no temporary file can be made.
int OpenTemporary(const std::string& temp) {
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        // A FIFO or a device at the temporary's name is not a leftover to take over.
        const int fd = OpenRegularFile(temp.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW, 0600);
        if (fd < 0) return -1;
        // Where the file system has no locks the save goes on unlocked, as a single writer.
        while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat held;
        struct stat named;
        if (fstat(fd, &held) != 0 || held.st_nlink > 1) {
            // A second name for the file (a hard link put there) would have this save empty
            // and rewrite a file that is not its own.
            close(fd);
            return -1;
        }
        const bool same = lstat(temp.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
                          held.st_ino == named.st_ino;
        if (same && ftruncate(fd, 0) == 0) return fd;
        close(fd);
        if (!same) continue;
        return -1;
    }
    return -1;
}

bool WriteAll(int fd, const uint8_t* bytes, size_t size, off_t at) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = pwrite(fd, bytes + done, size - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A file saved over another user's (root saving a player's progress) stays that user's: the new
// file takes the old one's owner and group where the process may give them, or at least the
// group where only that is allowed; where neither is, it becomes this user's as before. Done
// before the mode, since a change of owner clears the set-id bits.
bool KeepOwner(int fd, const struct stat& old) {
    struct stat now;
    if (fstat(fd, &now) != 0) return false;
    if (now.st_uid == old.st_uid && now.st_gid == old.st_gid) return true;
    if (fchown(fd, old.st_uid, old.st_gid) == 0) return true;
    return now.st_gid != old.st_gid && fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
}

enum class TemporaryOutcome { Renamed, NotWritten, NotRenamed };

// The new content into the temporary file, flushed to disk, and renamed over the target.
TemporaryOutcome SaveThroughTemporary(int fd, const std::string& temp, const std::string& target,
                                      const uint8_t* bytes, size_t size, mode_t mode,
                                      const struct stat* old) {
    if (old != nullptr) KeepOwner(fd, *old);
    if (!WriteAll(fd, bytes, size, 0) || fchmod(fd, mode) != 0 || fsync(fd) != 0) {
        return TemporaryOutcome::NotWritten;
    }
    if (rename(temp.c_str(), target.c_str()) != 0) return TemporaryOutcome::NotRenamed;
    return TemporaryOutcome::Renamed;
}

// The same bytes in place, which is not atomic, but keeps the progress where the folder takes
// no new file (or renames none) instead of losing it.
bool WriteInPlace(int fd, const uint8_t* bytes, size_t size) {
    return WriteAll(fd, bytes, size, 0) && ftruncate(fd, static_cast<off_t>(size)) == 0 &&
           fsync(fd) == 0;
}

// The rename itself reaches the disk only with its folder; a failure here loses nothing that
// was there before, so it is not reported.
void SyncFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

int OpenRegularFile(const char* path, int flags, mode_t mode) {
    const int fd = open(path, flags | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    struct stat st;
    const bool examined = fstat(fd, &st) == 0;
    const int status = examined && S_ISREG(st.st_mode) ? fcntl(fd, F_GETFL) : -1;
    if (status >= 0 && fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == 0) return fd;
    const int why = !examined ? errno : (S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    close(fd);
    errno = why;
    return -1;
}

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
                // The rest of the name is now kept as spelled, so a new file can still be named
                // inside folders that were found: with only data on disk, Data\Save\a.txt becomes
                // data/Save/a.txt.
                unmatched = true;
            } else {
                next = Join(result, match);
            }
        }
        result = next;
    }
    // SplitComponents drops a closing slash; WriteFileAtomic relies on it to refuse a folder name.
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
    const int fd = OpenRegularFile(name.c_str(), OpenFlags(m), 0666);
    if (fd < 0) return nullptr;
    std::string native(1, m.kind);
    if (m.update) native += '+';
    native += 'b';
    FILE* f = fdopen(fd, native.c_str());
    if (f == nullptr) close(fd);
    return f;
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
        // A short read means the end or an error, and ferror tells which. A file whose length is a
        // multiple of 65536 ends with a read of 0 bytes.
        if (n < sizeof chunk) {
            ok = std::ferror(f) == 0;
            break;
        }
    }
    std::fclose(f);
    // The output is empty whenever false is returned, so half a file is never handed out.
    if (!ok) out.clear();
    return ok;
}

bool WriteFileAtomic(const char* path, const void* data, size_t size) {
    if (path == nullptr || (data == nullptr && size > 0)) return false;
    std::string target = ResolvePath(path);
    if (target.empty() || target.back() == '/' || !FollowLinks(target)) return false;
    struct stat old;
    const bool exists = stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) return false;
    // A file this program may not write is left exactly as it is, whatever its folder allows.
    const int inPlace = exists ? OpenRegularFile(target.c_str(), O_WRONLY | O_NOFOLLOW) : -1;
    if (exists && inPlace < 0) return false;
    const mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~ProcessUmask());
    const auto* bytes = static_cast<const uint8_t*>(data);
    const std::string temp = TemporaryNameFor(target);
    const int fd = OpenTemporary(temp);
    bool ok = false;
    // Where the folder takes no new file, or renames none over the old one (a leftover
    // temporary file in a folder made read-only since), the file itself may still be written.
    bool inPlaceWanted = fd < 0;
    if (fd >= 0) {
        const TemporaryOutcome outcome =
            SaveThroughTemporary(fd, temp, target, bytes, size, mode, exists ? &old : nullptr);
        ok = outcome == TemporaryOutcome::Renamed;
        inPlaceWanted = outcome == TemporaryOutcome::NotRenamed;
        // A folder that renames nothing may keep the temporary too; the next save takes it over.
        if (!ok) unlink(temp.c_str());
        // Closing releases the lock only after the rename, so a second writer waiting for it
        // finds a new temporary file.
        close(fd);
        if (ok) SyncFolderOf(target);
    }
    if (inPlaceWanted && inPlace >= 0) ok = WriteInPlace(inPlace, bytes, size);
    if (inPlace >= 0) close(inPlace);
    return ok;
}

bool FileExists(const char* path) {
    std::string name = ResolvePath(path);
    struct stat st;
    // stat follows links, unlike Exists, and only a regular file counts: a folder answers false.
    return !name.empty() && stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace plat
