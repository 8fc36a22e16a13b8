// The C run-time points where the game needs Windows behaviour on Linux: the random generator
// the game's sequences were made with, and THE one place where every file is opened
// ('\' paths, case-blind names, CR LF text). Nothing here runs a shell or expands a name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace plat {

// ---- Random numbers ----------------------------------------------------------------------

constexpr int CRT_RAND_MAX = 0x7FFF;

// The generator's next value in 0..CRT_RAND_MAX: seed = seed * 214013 + 2531011 (mod 2^32),
// result (seed >> 16) & 0x7FFF. One seed for the whole process, 1 until crt_srand.
int crt_rand();
void crt_srand(unsigned seed);
// The seed as it stands: crt_srand of it later continues the same sequence from here.
unsigned crt_seed();

// ---- Paths and files ---------------------------------------------------------------------

// A Windows-style path in this system's form: every '\' becomes '/', and runs of separators
// fold into one ("folder\\" + "\sqlevel.raw" names one file). Null gives "".
std::string NativePath(const char* windowsPath);

// The name on disk for a path (Windows or native form): where the exact name is missing, each
// component is looked up case-blind (ASCII) in its folder; when several names match, the
// smallest in byte order wins. "." and ".." stay as they are. Components that match nothing
// are kept as written, so the result is also the name a new file gets.
std::string ResolvePath(const char* path);

// Opens a file like std::fopen, after ResolvePath. mode is "r", "w" or "a", followed by any of
// '+', 'b', 't'. Read-only text modes ("r", "rt") give a stream in which every CR LF reads as
// one LF (read from the file as it goes, so any length reads; positions count the folded
// text, and a seek reads the file again from its start).
// Other modes are binary, as on Linux. Write modes create a missing file under the name as
// written. Only regular files open, and the open never waits: a FIFO or a device in a file's
// place fails at once (EINVAL or ENXIO), a folder with EISDIR. Null with errno set on failure;
// the descriptor is never passed to started programs.
FILE* fopen(const char* path, const char* mode);

constexpr size_t kMaxReadFileBytes = size_t{256} << 20;

// The whole file, bytes as they are. False (out emptied) when it cannot be opened or read, or
// holds more than maxBytes.
bool ReadFile(const char* path, std::vector<uint8_t>& out, size_t maxBytes = kMaxReadFileBytes);

// Writes the file whole or not at all: a temporary file beside it (the name plus ".tmp", one
// per file, so a killed save leaves at most that one, which the next save takes over) is
// written, flushed to disk and renamed over the old one. A symbolic link is written through:
// the file it points to is replaced and the link stays. The old file's mode is kept, and its
// owner and group where the process may give them (root saving a user's file); a new file gets
// 0666 less the umask. A file that cannot be opened for writing, or is no regular file, is left
// as it is. When the folder takes no new file or renames none over the old one, but the file
// may be written, it is written in place. The folder must exist. False on any failure (a full
// disk, the file-size limit: the old file kept whole).
bool WriteFileAtomic(const char* path, const void* data, size_t size);

// True when the path names an existing regular file (after ResolvePath).
bool FileExists(const char* path);

}  // namespace plat
