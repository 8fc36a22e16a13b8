// The Windows-style system services the engine calls: program and documents folders, the
// performance counter and millisecond timer, message boxes, opening a page with the desktop's
// program, threads and events. Our own declarations over POSIX and SDL2; no SDL type leaks here.
#pragma once

#include "platform/win32_types.h"

namespace w32 {

// ---- Program and documents folders -------------------------------------------------------

// The full path of the program file in Windows form ('\' separators). Returns the length
// written (without the terminator); when the buffer is too small the text is cut to size - 1
// characters, terminated, and size is returned. Returns 0 on failure or when size is 0.
// The module argument is ignored: there is only the program itself.
DWORD GetModuleFileNameA(HINSTANCE module, LPSTR buffer, DWORD size);

constexpr int CSIDL_PERSONAL = 5;

// The user's documents folder (the XDG documents folder, else $HOME/Documents) in Windows
// form, into a buffer of at least MAX_PATH characters. With create TRUE a missing folder is
// made. FALSE (buffer set to "") when there is no home, the folder is missing and may not be
// made, it cannot be made, its path does not fit, or csidl is not CSIDL_PERSONAL.
BOOL SHGetSpecialFolderPathA(HWND owner, LPSTR buffer, int csidl, BOOL create);

// ---- Clocks ------------------------------------------------------------------------------

// Always TRUE with 1,000,000 ticks per second: the counter counts microseconds, so
// counter * 1000 stays far inside signed 64 bits.
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
// A monotonic microsecond count (the virtual clock in test mode). FALSE only for a null pointer.
BOOL QueryPerformanceCounter(LARGE_INTEGER* counter);
// Monotonic milliseconds cut to 32 bits (the virtual clock in test mode); only differences
// taken in unsigned 32-bit arithmetic are meaningful.
DWORD timeGetTime();

// ---- Message boxes -----------------------------------------------------------------------

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONWARNING = 0x00000030;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr int IDOK = 1;

// A modal box with one OK button; returns IDOK when it was closed, 0 when it could not be
// shown. The text also goes to stderr. In test mode it is recorded and answered IDOK at once.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// ---- Opening a page with the desktop's program -------------------------------------------

constexpr int SW_SHOWMAXIMIZED = 3;
// Results of ShellExecuteA: above 32 means started.
constexpr uintptr_t SHELL_EXECUTE_OK = 42;
constexpr uintptr_t SE_ERR_FNF = 2;
constexpr uintptr_t SE_ERR_NOASSOC = 31;

// operation "open" (or null) on file: starts the desktop's default program for it through
// xdg-open, with the file's path as exactly one argument and no shell in between; returns at
// once. params and folder are ignored; show is only recorded. Returns a value above 32
// (SHELL_EXECUTE_OK) when started, SE_ERR_FNF for a null or missing file, SE_ERR_NOASSOC for
// another operation or when no opener could be started. Recorded, not run, in test mode.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR params, LPCSTR folder,
                        int show);

// ---- Threads and events ------------------------------------------------------------------

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID);

constexpr DWORD CREATE_SUSPENDED = 0x00000004;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
constexpr DWORD WAIT_TIMEOUT = 0x00000102;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD INFINITE = 0xFFFFFFFF;

// Starts proc(parameter) on a new thread. attributes and stackSize are ignored; flags must be
// 0 (CREATE_SUSPENDED is not offered). Null on failure. *threadId (when given) gets a
// process-unique number.
HANDLE CreateThread(void* attributes, size_t stackSize, LPTHREAD_START_ROUTINE proc,
                    LPVOID parameter, DWORD flags, DWORD* threadId);
// Accepted and ignored (raising a thread's priority needs privileges on Linux): TRUE for a
// thread handle, FALSE otherwise.
BOOL SetThreadPriority(HANDLE thread, int priority);
// An event local to this process (the name is ignored). Auto-reset: a signal releases one
// wait and then clears itself. Manual-reset: stays signalled until ResetEvent.
HANDLE CreateEventA(void* attributes, BOOL manualReset, BOOL initialState, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
// On an event: WAIT_OBJECT_0 once it is signalled (consuming the signal of an auto-reset
// event), WAIT_TIMEOUT after ms milliseconds (INFINITE waits for ever). On a thread:
// WAIT_OBJECT_0 once it has ended (it is then joined), else WAIT_TIMEOUT. WAIT_FAILED for a
// handle that is not open.
DWORD WaitForSingleObject(HANDLE handle, DWORD ms);
// Sleep(0) yields the rest of the time slice; otherwise sleeps ms milliseconds of real time.
void Sleep(DWORD ms);
// Closes a thread or event handle. A thread still running keeps running on its own. An event
// lives on until waits already in progress on it return. FALSE for a handle that is not open.
BOOL CloseHandle(HANDLE handle);

}  // namespace w32

// For the other platform services only (the engine never calls these).
namespace plat {

// The video service tells the message box which SDL window (as void*) owns it, and leaves
// full screen first so the box is not hidden behind it. Null hook or null result: no owner.
using MessageBoxOwnerHook = void* (*)(w32::HWND owner);
void SetMessageBoxOwnerHook(MessageBoxOwnerHook hook);

}  // namespace plat
