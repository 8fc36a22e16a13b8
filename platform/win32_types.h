// Basic types, handles and packing helpers of the Windows-style interface the engine was
// designed against. Our own declarations; the numeric values are the documented ones.
// Nothing here includes SDL or any system header beyond the C++ standard library.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>

namespace w32 {

using BOOL = int32_t;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using SHORT = int16_t;
using LONG = int32_t;
using LONGLONG = int64_t;
using HRESULT = int32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Opaque handles: each points at a record the platform layer owns.
struct Handle_;
using HANDLE = Handle_*;
struct Window_;
using HWND = Window_*;
using HDC = Window_*;  // a window's device context is the window record itself
struct GLContext_;
using HGLRC = GLContext_*;
struct Instance_;
using HINSTANCE = Instance_*;
struct Token_;
using HKL = Token_*;
using HICON = Token_*;
using HCURSOR = Token_*;
using HBRUSH = Token_*;
using HGDIOBJ = Token_*;
using HMENU = Token_*;

// Paths on Linux may be far longer than Windows' 260 characters; every fixed path buffer of
// the program uses this size, and every write into one is bounded by it.
constexpr int MAX_PATH = PATH_MAX;

union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
};

struct POINT {
    LONG x;
    LONG y;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

constexpr WORD LOWORD(uintptr_t v) {
    return static_cast<WORD>(v & 0xFFFF);
}
constexpr WORD HIWORD(uintptr_t v) {
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) {
    return static_cast<LPARAM>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) {
    return static_cast<WPARAM>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}
// A resource named by number travels as a pointer whose value is that number.
inline LPCSTR MAKEINTRESOURCEA(WORD id) {
    return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(id));
}

}  // namespace w32
