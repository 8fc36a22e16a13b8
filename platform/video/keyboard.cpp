// Keyboard state by virtual-key code: the table between virtual keys and scan codes (SDL's,
// which are the USB HID usage ids), the asynchronous key state, and the injected keys of test
// mode, which keep the key state in step with the messages they post.
#include <SDL.h>

#include <array>
#include <cstring>

#include "platform/test_mode.h"
#include "platform/test_video.h"
#include "platform/video/video_internal.h"
#include "platform/win32_window.h"

namespace {

using namespace w32;

struct KeyPair {
    int scanCode;
    int virtualKey;
};

// Keys other than letters, digits and function keys, which follow below as ranges.
constexpr KeyPair kKeys[] = {
    {40, VK_RETURN},    {41, VK_ESCAPE},    {42, VK_BACK},       {43, VK_TAB},
    {44, VK_SPACE},     {45, VK_OEM_MINUS}, {46, VK_OEM_PLUS},   {47, VK_OEM_4},
    {48, VK_OEM_6},     {49, VK_OEM_5},     {51, VK_OEM_1},      {52, VK_OEM_7},
    {53, VK_OEM_3},     {54, VK_OEM_COMMA}, {55, VK_OEM_PERIOD}, {56, VK_OEM_2},
    {57, VK_CAPITAL},   {70, VK_SNAPSHOT},  {71, VK_SCROLL},     {72, VK_PAUSE},
    {73, VK_INSERT},    {74, VK_HOME},      {75, VK_PRIOR},      {76, VK_DELETE},
    {77, VK_END},       {78, VK_NEXT},      {79, VK_RIGHT},      {80, VK_LEFT},
    {81, VK_DOWN},      {82, VK_UP},        {83, VK_NUMLOCK},    {84, VK_DIVIDE},
    {85, VK_MULTIPLY},  {86, VK_SUBTRACT},  {87, VK_ADD},        {98, VK_NUMPAD0},
    {99, VK_DECIMAL},   {100, VK_OEM_102},  {101, VK_APPS},      {156, VK_CLEAR},
    {224, VK_LCONTROL}, {225, VK_LSHIFT},   {226, VK_LMENU},     {227, VK_LWIN},
    {228, VK_RCONTROL}, {229, VK_RSHIFT},   {230, VK_RMENU},     {231, VK_RWIN},
};
constexpr int kKeypadEnter = 88;  // Enter on the keypad is VK_RETURN too (extended)

// Gives the key's fixed place, whatever the keyboard layout: 'C' is 4 + 2 = 6. A result of 0 means
// that no scan code is known.
int ScanCodeFromVirtualKey(int vk) {
    if (vk >= 'A' && vk <= 'Z') return 4 + (vk - 'A');
    if (vk >= '1' && vk <= '9') return 30 + (vk - '1');
    // The digit row ends with zero: '9' is 38 and '0' follows at 39, so it does not fit the range
    // above.
    if (vk == '0') return 39;
    if (vk >= VK_F1 && vk <= VK_F12) return 58 + (vk - VK_F1);
    if (vk >= VK_NUMPAD1 && vk <= VK_NUMPAD9) return 89 + (vk - VK_NUMPAD1);
    // The side-blind codes name the left key, as Windows maps them.
    if (vk == VK_SHIFT) return 225;
    if (vk == VK_CONTROL) return 224;
    if (vk == VK_MENU) return 226;
    // VK_RETURN finds the main Enter, 40. The keypad's Enter is not in the table and cannot be
    // reached from a virtual key.
    for (const KeyPair& k : kKeys) {
        if (k.virtualKey == vk) return k.scanCode;
    }
    return 0;
}

// Turns a left or right modifier into its side-blind code; other codes pass through unchanged.
int FoldSides(int vk) {
    if (vk == VK_LSHIFT || vk == VK_RSHIFT) return VK_SHIFT;
    if (vk == VK_LCONTROL || vk == VK_RCONTROL) return VK_CONTROL;
    if (vk == VK_LMENU || vk == VK_RMENU) return VK_MENU;
    return vk;
}

// Indexed by virtual key, mouse buttons included, and not by scan code.
struct KeyState {
    std::array<bool, 256> injected{};  // test mode: keys held by the script
};

KeyState& Keys() {
    static KeyState keys;
    return keys;
}

// A side-blind question is true when either side or the blind code itself is held. The reverse
// does not hold: injecting VK_SHIFT does not make VK_LSHIFT read as down.
bool InjectedDown(int vk) {
    const auto& held = Keys().injected;
    switch (vk) {
        case VK_SHIFT:
            return held[VK_SHIFT] || held[VK_LSHIFT] || held[VK_RSHIFT];
        case VK_CONTROL:
            return held[VK_CONTROL] || held[VK_LCONTROL] || held[VK_RCONTROL];
        case VK_MENU:
            return held[VK_MENU] || held[VK_LMENU] || held[VK_RMENU];
        default:
            return vk >= 0 && vk < 256 && held[static_cast<size_t>(vk)];
    }
}

bool ScanCodeDown(const Uint8* state, int count, int sc) {
    // Scan code 0 stands for "no key", so an unknown virtual key reads as up.
    return sc > 0 && sc < count && state[sc] != 0;
}

// Letters and digits follow the keyboard layout, as Windows' virtual keys do.
int LayoutScanCode(int vk) {
    if (vk >= 'A' && vk <= 'Z') {
        // SDL names letter keys by their lower-case character. On a French layout 'A' is found at
        // scan code 20, where the fixed table would say 4.
        return static_cast<int>(SDL_GetScancodeFromKey(static_cast<SDL_Keycode>('a' + vk - 'A')));
    }
    if (vk >= '0' && vk <= '9') {
        return static_cast<int>(SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(vk)));
    }
    return ScanCodeFromVirtualKey(vk);
}

bool RealDown(int vk) {
    if (!plat::video::VideoActive()) return false;
    // Mouse buttons have virtual-key codes too but are not in SDL's keyboard array, so they are
    // answered first.
    if (vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON) {
        uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
        if (vk == VK_LBUTTON) return (buttons & SDL_BUTTON_LMASK) != 0;
        if (vk == VK_RBUTTON) return (buttons & SDL_BUTTON_RMASK) != 0;
        return (buttons & SDL_BUTTON_MMASK) != 0;
    }
    int count = 0;
    // SDL owns this array and refreshes it as events are pumped, so a caller that never pumps
    // keeps seeing the same state.
    const Uint8* state = SDL_GetKeyboardState(&count);
    if (!state) return false;
    switch (vk) {
        case VK_SHIFT:
            return ScanCodeDown(state, count, 225) || ScanCodeDown(state, count, 229);
        case VK_CONTROL:
            return ScanCodeDown(state, count, 224) || ScanCodeDown(state, count, 228);
        case VK_MENU:
            return ScanCodeDown(state, count, 226) || ScanCodeDown(state, count, 230);
        case VK_RETURN:
            return ScanCodeDown(state, count, 40) || ScanCodeDown(state, count, kKeypadEnter);
        default:
            return ScanCodeDown(state, count, LayoutScanCode(vk));
    }
}

// Posts an injected key the way a real one arrives: the held state first, then an input event from
// which the message queue builds the window message.
void PostKey(int vk, bool down) {
    using plat::video::InputEvent;
    HWND game = plat::video::GameWindow();
    // Set before the modifiers are read below, so pressing VK_MENU already carries alt in its own
    // event and releasing it no longer does. The state changes even when there is no game window.
    if (vk > 0 && vk < 256) Keys().injected[static_cast<size_t>(vk)] = down;
    if (!game) return;
    int sc = ScanCodeFromVirtualKey(vk);
    if (sc == 0) {
        // No physical key: the message is posted as it stands.
        LPARAM lp = 1;
        // The 1 is the repeat count. A key-up adds the bits for "was down before" and "is being
        // released".
        if (!down) lp |= KF_REPEAT_BIT | KF_UP_BIT;
        // This path bypasses the queue's record of pressed keys, so a key-up is posted even
        // without an earlier key-down.
        PostMessageA(game, down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(vk), lp);
        return;
    }
    InputEvent e;
    e.kind = down ? plat::video::InputKind::KeyDown : plat::video::InputKind::KeyUp;
    e.scanCode = sc;
    e.shift = InjectedDown(VK_SHIFT);
    e.ctrl = InjectedDown(VK_CONTROL);
    e.alt = InjectedDown(VK_MENU);
    plat::video::DeliverInputEvent(game, e);
}

}  // namespace

namespace w32 {

SHORT GetAsyncKeyState(int virtualKey) {
    bool down = plat::test::IsEnabled() ? InjectedDown(virtualKey) : RealDown(virtualKey);
    // Only the top bit is ever set, which makes the SHORT negative. The low bit, "pressed since
    // the last call", is not provided.
    return down ? static_cast<SHORT>(0x8000) : 0;
}

// Scan codes here are SDL's numbers, the same ones key messages carry in lParam, so a code taken
// from a message maps back correctly. For 225 the plain mapping gives VK_SHIFT, the EX one
// VK_LSHIFT.
UINT MapVirtualKeyExA(UINT code, UINT mapType, HKL) {
    int c = static_cast<int>(code);
    switch (mapType) {
        case MAPVK_VK_TO_VSC:
            return static_cast<UINT>(ScanCodeFromVirtualKey(c));
        case MAPVK_VSC_TO_VK:
            return static_cast<UINT>(FoldSides(plat::video::VirtualKeyFromScanCode(c)));
        case MAPVK_VSC_TO_VK_EX:
            return static_cast<UINT>(plat::video::VirtualKeyFromScanCode(c));
        case MAPVK_VK_TO_CHAR:
            // For these keys the virtual-key code equals the character, so it is returned as it
            // is; 0 means no character.
            if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == VK_SPACE) return code;
            return 0;
        default:
            return 0;
    }
}

HKL GetKeyboardLayout(DWORD) {
    static char layoutToken;
    // The address serves only as a handle that is not null and is the same on every call.
    return reinterpret_cast<HKL>(&layoutToken);
}

BOOL SetKeyboardState(BYTE* keyState) {
    // The thread's key state is what messages saw; the asynchronous state is not touched.
    return keyState ? TRUE : FALSE;
}

BOOL GetVersionExA(OSVERSIONINFOA* info) {
    // Windows answers only when the caller states the record's size.
    constexpr DWORD kExtendedSize = 156;
    if (!info) return FALSE;
    if (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA) &&
        info->dwOSVersionInfoSize != kExtendedSize) {
        return FALSE;
    }
    // Version 5.1, build 2600 on the NT platform is Windows XP. Only fields of the basic record
    // are filled in, so the rest of a longer record keeps the caller's content.
    info->dwMajorVersion = 5;
    info->dwMinorVersion = 1;
    info->dwBuildNumber = 2600;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::memset(info->szCSDVersion, 0, sizeof(info->szCSDVersion));
    return TRUE;
}

}  // namespace w32

namespace plat::video {

void ResetKeys() {
    Keys().injected.fill(false);
}

// Changes the held state without posting anything. The injected mouse uses it for the left button,
// whose message it sends itself. Code 0 and codes outside the table are ignored.
void SetInjectedKey(int virtualKey, bool down) {
    if (virtualKey > 0 && virtualKey < 256) Keys().injected[static_cast<size_t>(virtualKey)] = down;
}

// The inverse of ScanCodeFromVirtualKey, with left and right kept apart: 225 gives VK_LSHIFT, and
// 97 gives VK_NUMPAD1 + 8, the keypad's 9. An unknown code gives 0, on which the message queue
// drops the key.
int VirtualKeyFromScanCode(int scanCode) {
    if (scanCode >= 4 && scanCode <= 29) return 'A' + (scanCode - 4);
    if (scanCode >= 30 && scanCode <= 38) return '1' + (scanCode - 30);
    if (scanCode == 39) return '0';
    if (scanCode >= 58 && scanCode <= 69) return VK_F1 + (scanCode - 58);
    if (scanCode >= 89 && scanCode <= 97) return VK_NUMPAD1 + (scanCode - 89);
    // Both Enter keys become VK_RETURN here; only the extended bit in the message tells them
    // apart.
    if (scanCode == kKeypadEnter) return VK_RETURN;
    for (const KeyPair& k : kKeys) {
        if (k.scanCode == scanCode) return k.virtualKey;
    }
    return 0;
}

}  // namespace plat::video

namespace plat::test {

void KeyDown(int virtualKey) {
    PostKey(virtualKey, true);
}

void KeyUp(int virtualKey) {
    PostKey(virtualKey, false);
}

// On return both messages are posted and the key is up again, so code that then polls
// GetAsyncKeyState does not see the press. KeyDown alone holds a key for that.
void Key(int virtualKey) {
    KeyDown(virtualKey);
    KeyUp(virtualKey);
}

}  // namespace plat::test
