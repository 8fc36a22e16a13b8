// The engine's small services: the program folder that every data file name is resolved
// against, the user's documents folder, the millisecond clock and the fatal-error message box.
// Plain functions over global state; no file is opened here.
#pragma once

#include <cstdint>

#include "platform/win32_types.h"

// Folder of the program file, without a trailing backslash; empty until first filled.
extern char g_moduleFolder[w32::MAX_PATH];
// Result of KMiscTools::MakeFilePath, overwritten by every call.
extern char g_pathBuffer[w32::MAX_PATH];
// The user's documents folder as last asked.
extern char g_documentsFolder[w32::MAX_PATH];
// Performance-counter ticks per second.
extern int64_t g_perfFrequency;
// Non-zero when the system has a performance counter.
extern int32_t g_hasPerfCounter;

class KMiscTools {
public:
    // Fills g_moduleFolder from the program file's name and initialises the timer.
    static void InitModuleFolder();
    // The full path of a data file in the program folder, in Windows form ('\' separators).
    // The text lives in g_pathBuffer: use or copy it before the next call.
    static char* MakeFilePath(const char* name);
    // The user's documents folder, or the program folder with a trailing backslash.
    static char* GetDocumentsFolder();
    // A modal box with an OK button, owned by the foreground window.
    static void MessageBox(const char* caption, const char* text);
    static void InitTimer();
    // Milliseconds of a monotonic clock; only differences (in unsigned arithmetic) mean anything.
    static uint32_t GetMilliseconds();
};
