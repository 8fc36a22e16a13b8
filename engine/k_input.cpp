// Polled keys by id, the cursor in client coordinates and the system cursor's visibility.
// Reads state only; input messages reach the game through the window procedure instead.
#include "engine/k_input.h"

#include "platform/win32.h"

w32::HWND g_inputWindow = nullptr;
w32::HKL g_keyboardLayout = nullptr;
// The arrows come first as left, up, down, right (not the order of their codes); the right
// Control key before the left one, unlike the Shift pair.
KKeyRecord g_keyTable[kKeyCount] = {
    {kKeyLeft, w32::VK_LEFT, 0},
    {kKeyUp, w32::VK_UP, 0},
    {kKeyDown, w32::VK_DOWN, 0},
    {kKeyRight, w32::VK_RIGHT, 0},
    {kKeySpace, w32::VK_SPACE, 0},
    {kKeyLeftShift, w32::VK_LSHIFT, 0},
    {kKeyRightShift, w32::VK_RSHIFT, 0},
    {kKeyReturn, w32::VK_RETURN, 0},
    {kKeyRightControl, w32::VK_RCONTROL, 0},
    {kKeyLeftControl, w32::VK_LCONTROL, 0},
    {10, w32::VK_F1, 0},
    {11, w32::VK_F2, 0},
    {12, w32::VK_F3, 0},
    {13, w32::VK_F4, 0},
    {14, w32::VK_F5, 0},
    {15, w32::VK_F6, 0},
    {16, w32::VK_F7, 0},
    {17, w32::VK_F8, 0},
    {18, w32::VK_F9, 0},
    {19, w32::VK_F10, 0},
    {20, w32::VK_F11, 0},
    {21, w32::VK_F12, 0},
    {22, w32::VK_BACK, 0},
    {23, w32::VK_TAB, 0},
    {24, w32::VK_ESCAPE, 0},
    {25, 'A', 0},
    {26, 'B', 0},
    {27, 'C', 0},
    {28, 'D', 0},
    {29, 'E', 0},
    {30, 'F', 0},
    {31, 'G', 0},
    {32, 'H', 0},
    {33, 'I', 0},
    {34, 'J', 0},
    {35, 'K', 0},
    {36, 'L', 0},
    {37, 'M', 0},
    {38, 'N', 0},
    {39, 'O', 0},
    {40, 'P', 0},
    {41, 'Q', 0},
    {42, 'R', 0},
    {43, 'S', 0},
    {44, 'T', 0},
    {45, 'U', 0},
    {46, 'V', 0},
    {47, 'W', 0},
    {48, 'X', 0},
    {49, 'Y', 0},
    {50, 'Z', 0},
    {51, '0', 0},
    {52, '1', 0},
    {53, '2', 0},
    {54, '3', 0},
    {55, '4', 0},
    {56, '5', 0},
    {57, '6', 0},
    {58, '7', 0},
    {59, '8', 0},
    {60, '9', 0},
    {61, w32::VK_NUMPAD0, 0},
    {62, w32::VK_NUMPAD1, 0},
    {63, w32::VK_NUMPAD2, 0},
    {64, w32::VK_NUMPAD3, 0},
    {65, w32::VK_NUMPAD4, 0},
    {66, w32::VK_NUMPAD5, 0},
    {67, w32::VK_NUMPAD6, 0},
    {68, w32::VK_NUMPAD7, 0},
    {69, w32::VK_NUMPAD8, 0},
    {70, w32::VK_NUMPAD9, 0},
    {71, w32::VK_MULTIPLY, 0},
    {72, w32::VK_ADD, 0},
    {73, w32::VK_SUBTRACT, 0},
    {74, w32::VK_DECIMAL, 0},
    {75, w32::VK_DIVIDE, 0},
    {76, w32::VK_CLEAR, 0},
    {77, w32::VK_MENU, 0},
    {78, w32::VK_LWIN, 0},
    {79, w32::VK_RWIN, 0},
    {80, w32::VK_NUMLOCK, 0},
    {81, w32::VK_SCROLL, 0},
    {82, w32::VK_OEM_1, 0},
    {83, w32::VK_OEM_PLUS, 0},
    {84, w32::VK_OEM_COMMA, 0},
    {85, w32::VK_OEM_MINUS, 0},
    {86, w32::VK_OEM_PERIOD, 0},
    {87, w32::VK_OEM_2, 0},
    {88, w32::VK_OEM_3, 0},
    {89, w32::VK_OEM_4, 0},
    {90, w32::VK_OEM_5, 0},
    {91, w32::VK_OEM_6, 0},
    {92, w32::VK_OEM_7, 0},
};

void KInput::Init(w32::HWND window) {
    g_inputWindow = window;
    w32::BYTE keys[256] = {};
    w32::SetKeyboardState(keys);
    g_keyboardLayout = w32::GetKeyboardLayout(0);
    w32::OSVERSIONINFOA version{};
    // Systems outside the NT family know only one Shift and one Control key.
    if (w32::GetVersionExA(&version) && version.dwPlatformId != w32::VER_PLATFORM_WIN32_NT) {
        for (int i = 0; i < 20; ++i) {
            if (g_keyTable[i].id == kKeyLeftShift || g_keyTable[i].id == kKeyRightShift)
                g_keyTable[i].virtualKey = w32::VK_SHIFT;
            if (g_keyTable[i].id == kKeyRightControl || g_keyTable[i].id == kKeyLeftControl) {
                g_keyTable[i].virtualKey = w32::VK_CONTROL;
            }
        }
    }
}

bool KInput::IsKeyDown(int id) {
    if (id < 0 || id >= kKeyCount || g_inputWindow == nullptr) return false;
    // Going through the scan code asks about the key that the cached layout puts there, which may
    // differ from the table's code.
    const w32::UINT scan =
        w32::MapVirtualKeyExA(g_keyTable[id].virtualKey, w32::MAPVK_VK_TO_VSC, g_keyboardLayout);
    const w32::UINT key = w32::MapVirtualKeyExA(scan, w32::MAPVK_VSC_TO_VK, g_keyboardLayout);
    // The high bit means held now. The low bit is masked out, so a tap between two polls is not
    // reported.
    return (w32::GetAsyncKeyState(static_cast<int>(key)) & 0x8000) != 0;
}

namespace {
w32::POINT CursorInClient() {
    w32::POINT point{0, 0};
    w32::GetCursorPos(&point);
    // Converts in place: screen (500, 300) with the client area at (100, 50) becomes (400, 250).
    w32::ScreenToClient(g_inputWindow, &point);
    return point;
}
}  // namespace

int16_t KInput::GetMouseX() {
    return static_cast<int16_t>(CursorInClient().x);
}

// X and Y each ask the system anew, so a pair may mix two moments of a moving cursor.
int16_t KInput::GetMouseY() {
    return static_cast<int16_t>(CursorInClient().y);
}

// The cursor shows while the counter is at least 0. From -3 the calls return -2, -1 and 0; an
// already visible cursor still gains one.
void KInput::ShowMouse() {
    int count = w32::ShowCursor(w32::TRUE);
    while (count < 0) count = w32::ShowCursor(w32::TRUE);
}

// Lowers the counter to -1 or below, however many ShowMouse calls came before: from 2 it returns
// 1, 0, -1.
void KInput::HideMouse() {
    int count = w32::ShowCursor(w32::FALSE);
    while (count >= 0) count = w32::ShowCursor(w32::FALSE);
}
