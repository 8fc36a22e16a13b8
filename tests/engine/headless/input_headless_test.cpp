// The key table and polling without a window.
#include <gtest/gtest.h>

#include "engine/k_input.h"
#include "platform/win32.h"

namespace {

// Samples the table at the ends of its runs, where a shifted entry would show: letters take 25 to
// 50, digits 51 to 60 and the number pad's digits 61 to 70, so 'Z' is 25 + 25 = 50.
TEST(KeyTable, IdsNameTheirKeys) {
    struct KeyCase {
        int id;
        int virtualKey;
    };
    const KeyCase cases[] = {
        {0, w32::VK_LEFT},
        {1, w32::VK_UP},
        {2, w32::VK_DOWN},
        {3, w32::VK_RIGHT},
        {4, w32::VK_SPACE},
        {5, w32::VK_LSHIFT},
        {6, w32::VK_RSHIFT},
        {7, w32::VK_RETURN},
        {8, w32::VK_RCONTROL},
        {9, w32::VK_LCONTROL},
        {10, w32::VK_F1},
        {15, w32::VK_F6},
        {21, w32::VK_F12},
        {22, w32::VK_BACK},
        {24, w32::VK_ESCAPE},
        {25, 'A'},
        {50, 'Z'},
        {51, '0'},
        {60, '9'},
        {61, w32::VK_NUMPAD0},
        {70, w32::VK_NUMPAD9},
        {71, w32::VK_MULTIPLY},
        {75, w32::VK_DIVIDE},
        {76, w32::VK_CLEAR},
        {77, w32::VK_MENU},
        {78, w32::VK_LWIN},
        {81, w32::VK_SCROLL},
        {82, w32::VK_OEM_1},
        {88, w32::VK_OEM_3},
        {89, w32::VK_OEM_4},
        {92, w32::VK_OEM_7},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(g_keyTable[c.id].virtualKey, c.virtualKey) << "id " << c.id;
    }
    // Every entry's id must equal its index, since the table is indexed by id directly.
    for (int id = 0; id < kKeyCount; ++id) {
        EXPECT_EQ(g_keyTable[id].id, static_cast<uint32_t>(id));
        EXPECT_EQ(g_keyTable[id].unused, 0);
    }
}

TEST(KeyTable, NoKeyIsDownWithoutAWindowOrForAnUnknownId) {
    g_inputWindow = nullptr;
    // Runs one past the table at both ends, -1 and kKeyCount, which must give false and not read
    // outside it.
    for (int id = -1; id <= kKeyCount; ++id) EXPECT_FALSE(KInput::IsKeyDown(id)) << id;
}

}  // namespace
