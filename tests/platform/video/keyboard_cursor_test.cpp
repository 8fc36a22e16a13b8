// Key state by virtual key and the cursor display count, with no display: the key table's
// round trip through scan codes, injected keys as GetAsyncKeyState sees them, and a display
// count that the game's show/hide loops cannot drive without bound.
#include <gtest/gtest.h>

#include "platform/test_mode.h"
#include "platform/test_video.h"
#include "platform/video/video_internal.h"
#include "platform/win32.h"

using namespace w32;

namespace {

// Runs each test with test mode on and clean video state. The reset in TearDown comes before test
// mode is switched off, the reverse of SetUp, so keys left pressed by a failed test are cleared
// while the mode is still on.
class Keyboard : public ::testing::Test {
protected:
    void SetUp() override {
        plat::test::Enable();
        plat::test::ResetVideo();
    }
    void TearDown() override {
        plat::test::ResetVideo();
        plat::test::Disable();
    }
};

// The engine's key table, in its order.
const int kEngineKeys[] = {
    VK_LEFT,      VK_UP,        VK_DOWN,       VK_RIGHT,    VK_SPACE,   VK_LSHIFT,  VK_RSHIFT,
    VK_RETURN,    VK_RCONTROL,  VK_LCONTROL,   VK_F1,       VK_F2,      VK_F3,      VK_F4,
    VK_F5,        VK_F6,        VK_F7,         VK_F8,       VK_F9,      VK_F10,     VK_F11,
    VK_F12,       VK_BACK,      VK_TAB,        VK_ESCAPE,   'A',        'B',        'C',
    'D',          'E',          'F',           'G',         'H',        'I',        'J',
    'K',          'L',          'M',           'N',         'O',        'P',        'Q',
    'R',          'S',          'T',           'U',         'V',        'W',        'X',
    'Y',          'Z',          '0',           '1',         '2',        '3',        '4',
    '5',          '6',          '7',           '8',         '9',        VK_NUMPAD0, VK_NUMPAD1,
    VK_NUMPAD2,   VK_NUMPAD3,   VK_NUMPAD4,    VK_NUMPAD5,  VK_NUMPAD6, VK_NUMPAD7, VK_NUMPAD8,
    VK_NUMPAD9,   VK_MULTIPLY,  VK_ADD,        VK_SUBTRACT, VK_DECIMAL, VK_DIVIDE,  VK_CLEAR,
    VK_MENU,      VK_LWIN,      VK_RWIN,       VK_NUMLOCK,  VK_SCROLL,  VK_OEM_1,   VK_OEM_PLUS,
    VK_OEM_COMMA, VK_OEM_MINUS, VK_OEM_PERIOD, VK_OEM_2,    VK_OEM_3,   VK_OEM_4,   VK_OEM_5,
    VK_OEM_6,     VK_OEM_7};
// Stops the build if an edit to the table drops or adds an entry by accident.
static_assert(sizeof(kEngineKeys) / sizeof(kEngineKeys[0]) == 93, "the engine has 93 keys");

// Gives the code that a scan code maps back to when left and right are not told apart: VK_RSHIFT
// becomes VK_SHIFT. VK_MENU is already the general code and passes through unchanged.
int SideBlind(int vk) {
    if (vk == VK_LSHIFT || vk == VK_RSHIFT) return VK_SHIFT;
    if (vk == VK_LCONTROL || vk == VK_RCONTROL) return VK_CONTROL;
    return vk;
}

TEST_F(Keyboard, EveryEngineKeySurvivesTheScanCodeRoundTrip) {
    HKL layout = GetKeyboardLayout(0);
    ASSERT_NE(layout, nullptr);
    for (int vk : kEngineKeys) {
        UINT sc = MapVirtualKeyExA(static_cast<UINT>(vk), MAPVK_VK_TO_VSC, layout);
        EXPECT_NE(sc, 0u) << "vk " << vk;
        // MapVirtualKeyExA loses the side on the way back, while VirtualKeyFromScanCode keeps it.
        // VK_RCONTROL, for example, must return as VK_CONTROL here and as VK_RCONTROL below. The
        // second check also proves that no two table keys share a scan code, since one code could
        // not give back both. VK_MENU names no side and comes back as the left key.
        EXPECT_EQ(MapVirtualKeyExA(sc, MAPVK_VSC_TO_VK, layout), static_cast<UINT>(SideBlind(vk)))
            << "vk " << vk;
        EXPECT_EQ(plat::video::VirtualKeyFromScanCode(static_cast<int>(sc)),
                  vk == VK_MENU ? VK_LMENU : vk)
            << "vk " << vk;
    }
    // Zero is the answer for a code with no mapping, in both directions, which is why the loop
    // above rejects a zero scan code.
    EXPECT_EQ(MapVirtualKeyExA(0xFF, MAPVK_VK_TO_VSC, layout), 0u);
    EXPECT_EQ(MapVirtualKeyExA(0, MAPVK_VSC_TO_VK, layout), 0u);
}

TEST_F(Keyboard, InjectedKeysShowInTheAsyncStateUntilReleased) {
    struct Case {
        int pressed;
        int queried;
        bool down;
    };
    // A query for the general code sees a press on either side, but a query for one side must not
    // see the other: VK_LSHIFT pressed leaves VK_RSHIFT up.
    const Case cases[] = {
        {VK_LEFT, VK_LEFT, true},
        {VK_LEFT, VK_RIGHT, false},
        {VK_RSHIFT, VK_SHIFT, true},
        {VK_LSHIFT, VK_RSHIFT, false},
        {VK_LCONTROL, VK_CONTROL, true},
        {VK_RMENU, VK_MENU, true},
        {'Q', 'Q', true},
        {VK_F6, VK_F6, true},
    };
    for (const Case& c : cases) {
        plat::test::KeyDown(c.pressed);
        // Only the high bit means the key is down now; the low bit of GetAsyncKeyState can carry
        // other information, so it is masked out.
        EXPECT_EQ((GetAsyncKeyState(c.queried) & 0x8000) != 0, c.down)
            << c.pressed << " -> " << c.queried;
        // Releasing the key also keeps it from leaking into the next case.
        plat::test::KeyUp(c.pressed);
        EXPECT_EQ(GetAsyncKeyState(c.queried) & 0x8000, 0) << c.pressed << " -> " << c.queried;
    }
}

TEST_F(Keyboard, VersionAnswersOnlyASizedRecordAsNt) {
    // A size of zero is refused, so callers must fill in dwOSVersionInfoSize before asking.
    OSVERSIONINFOA zeroed{};
    EXPECT_FALSE(GetVersionExA(&zeroed));
    OSVERSIONINFOA sized{};
    sized.dwOSVersionInfoSize = sizeof(sized);
    ASSERT_TRUE(GetVersionExA(&sized));
    EXPECT_EQ(sized.dwPlatformId, VER_PLATFORM_WIN32_NT);
    EXPECT_FALSE(GetVersionExA(nullptr));
    BYTE state[256] = {};
    EXPECT_TRUE(SetKeyboardState(state));
}

// Each test starts from a reset display count of 0, which means visible; below 0 the cursor is
// hidden.
class CursorCount : public ::testing::Test {
protected:
    void SetUp() override { plat::test::ResetVideo(); }
    void TearDown() override { plat::test::ResetVideo(); }

    // The engine's show and hide: call until the count says shown or hidden.
    static int ShowMouse() {
        // Starts at 1 because the loop's initialiser already makes the first call. From -2, the
        // calls return -1 and then 0, so the result is 2.
        int calls = 1;
        for (int n = ShowCursor(TRUE); n < 0; n = ShowCursor(TRUE)) ++calls;
        return calls;
    }
    static int HideMouse() {
        int calls = 1;
        // At least one call is made even when the cursor is already hidden, so repeated hiding
        // pushes the count further down.
        for (int n = ShowCursor(FALSE); n >= 0; n = ShowCursor(FALSE)) ++calls;
        return calls;
    }
};

TEST_F(CursorCount, CountsLikeWindowsAndChangesVisibilityOnlyAtZero) {
    struct Step {
        BOOL show;
        int count;
        bool visible;
        int changes;
    };
    // The steps build on each other and must keep their order. Changes rises only when the count
    // crosses between -1 and 0: going from -2 to -1 leaves it at 1, and going on to 0 raises it to
    // 2.
    const Step steps[] = {{FALSE, -1, false, 1}, {FALSE, -2, false, 1}, {TRUE, -1, false, 1},
                          {TRUE, 0, true, 2},    {TRUE, 1, true, 2},    {FALSE, 0, true, 2},
                          {FALSE, -1, false, 3}};
    EXPECT_TRUE(plat::test::CursorVisible());
    EXPECT_EQ(plat::test::CursorDisplayCount(), 0);
    for (const Step& s : steps) {
        EXPECT_EQ(ShowCursor(s.show), s.count);
        EXPECT_EQ(plat::test::CursorVisible(), s.visible);
        EXPECT_EQ(plat::test::CursorVisibilityChanges(), s.changes);
    }
}

TEST_F(CursorCount, HidingEveryFrameNeitherDriftsNorTouchesTheSystemCursor) {
    // Each hidden frame makes at least one call, so an unbounded count would end near -100000 and
    // showing the cursor would take as many calls.
    for (int frame = 0; frame < 100000; ++frame) HideMouse();
    EXPECT_FALSE(plat::test::CursorVisible());
    EXPECT_EQ(plat::test::CursorVisibilityChanges(), 1);
    EXPECT_GE(plat::test::CursorDisplayCount(), -64);
    // Showing again takes a short loop, not one call per hidden frame.
    EXPECT_LE(ShowMouse(), 64);
    EXPECT_TRUE(plat::test::CursorVisible());
    EXPECT_EQ(plat::test::CursorVisibilityChanges(), 2);
    for (int frame = 0; frame < 100000; ++frame) ShowMouse();
    EXPECT_EQ(plat::test::CursorVisibilityChanges(), 2);
    // Checks the bound on the other side. Hiding from a count of n takes n + 1 calls to reach -1,
    // so 64 calls at most means the count stayed at 63 or below.
    EXPECT_LE(HideMouse(), 64);
    EXPECT_FALSE(plat::test::CursorVisible());
}

TEST_F(CursorCount, TwiceHiddenIsShownByOneShow) {
    HideMouse();
    // Takes the count to -2, so the single ShowMouse below has to loop twice before the cursor is
    // visible.
    HideMouse();
    EXPECT_FALSE(plat::test::CursorVisible());
    ShowMouse();
    EXPECT_TRUE(plat::test::CursorVisible());
}

TEST_F(CursorCount, VirtualCursorIsInClientCoordinatesAboveTheClientArea) {
    plat::test::Enable();
    // The negative y puts the cursor above the client area. Reading the position and converting it
    // to the window must give back the same pair, with no clamping to zero.
    plat::test::SetCursorClientPos(25, -7);
    POINT p{};
    ASSERT_TRUE(GetCursorPos(&p));
    // ScreenToClient needs a window, so one is adopted with a procedure that answers 0 to
    // everything; it is released before test mode ends.
    HWND window = plat::AdoptWindow(0, [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
    ASSERT_TRUE(ScreenToClient(window, &p));
    EXPECT_EQ(p.x, 25);
    EXPECT_EQ(p.y, -7);
    plat::ReleaseAdoptedWindow(window);
    plat::test::Disable();
}

}  // namespace
