// KInput: polled keyboard and mouse state and the system cursor's visibility. Keys are named
// by small ids into a fixed key table. Without a window no key reads as held.
#pragma once

#include <cstdint>

#include "platform/win32_types.h"

struct KKeyRecord {
    uint32_t id;
    uint16_t virtualKey;
    uint16_t unused;
};

// Ids of the keys the engine and the game name; the table in k_input.cpp holds all 93.
enum KKeyId {
    kKeyLeft = 0,
    kKeyUp = 1,
    kKeyDown = 2,
    kKeyRight = 3,
    kKeySpace = 4,
    kKeyLeftShift = 5,
    kKeyRightShift = 6,
    kKeyReturn = 7,
    kKeyRightControl = 8,
    kKeyLeftControl = 9,
};

constexpr int kKeyCount = 93;

extern w32::HWND g_inputWindow;
extern w32::HKL g_keyboardLayout;
extern KKeyRecord g_keyTable[kKeyCount];

class KInput {
public:
    static void Init(w32::HWND window);
    // True while the key of table record [id] is held; false for an id outside 0..92.
    static bool IsKeyDown(int id);
    // The cursor in the window's client coordinates (negative above or left of it).
    static int16_t GetMouseX();
    static int16_t GetMouseY();
    static void ShowMouse();
    static void HideMouse();
};
