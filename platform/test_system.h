// Test hooks of the system services: the virtual clock, folder overrides, and the lists of
// message boxes and opened pages that test mode records instead of showing or starting them.
// Compiled in always; the clock and the recording act only while test mode is on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat::test {

// ---- Virtual clock (read by QueryPerformanceCounter and timeGetTime in test mode) ---------

// Moves the virtual clock forward by ms milliseconds.
void AdvanceClock(uint32_t ms);
// Sets the virtual clock to ms milliseconds (for instance just below a 32-bit wrap).
void SetClockMs(uint64_t ms);
// The virtual clock's value in microseconds.
int64_t ClockMicroseconds();
// Time one frame takes in test mode (20 ms at start).
void SetFrameTimeMs(uint32_t ms);
uint32_t FrameTimeMs();
// Called by SwapBuffers: in test mode advances the virtual clock by the frame time.
void OnSwap();
// A wait loop that reads the virtual clock with nothing advancing it would never end: after
// this many reads in a row without an advance, the clock moves 1 ms on its own.
constexpr uint32_t kIdleReadsPerMillisecond = 1000000;

// ---- Folder overrides --------------------------------------------------------------------

// GetModuleFileNameA answers this path (native or Windows form) instead of the program's;
// null removes the override.
void SetModulePath(const char* path);
// SHGetSpecialFolderPathA uses this folder (native or Windows form) instead of the user's,
// with the same existence and creation rules; "" means "no documents folder" (FALSE);
// null removes the override.
void SetDocumentsFolder(const char* path);

// ---- Recorded message boxes and page openings --------------------------------------------

struct MessageBoxRecord {
    std::string caption;
    std::string text;
    uint32_t type;
    bool hadOwner;
};
// The latest boxes shown in test mode, oldest first (at most 256 are kept).
std::vector<MessageBoxRecord> MessageBoxes();
void ClearMessageBoxes();

struct OpenedPage {
    std::string operation;   // as passed ("" for null)
    std::string file;        // as passed
    std::string nativePath;  // what would have been handed to the opener
    int show;
};
std::vector<OpenedPage> OpenedPages();
void ClearOpenedPages();

// Back to the start state of every hook above: clock 0, frame time 20 ms, no overrides, no
// records. Does not change the test-mode switch.
void ResetSystem();

}  // namespace plat::test
