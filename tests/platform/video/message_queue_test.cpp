// The message queue and the turning of input into messages, with no display: a message-only
// window stands in for the game window, and input events are fed as the pump would feed them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/test_mode.h"
#include "platform/test_video.h"
#include "platform/video/video_internal.h"
#include "platform/win32.h"

using namespace w32;
using plat::video::InputEvent;
using plat::video::InputKind;
using plat::video::MouseButton;

namespace {

// Holds what reached a window procedure, in order of arrival. It is global because the procedure
// is a plain function with no context argument, so all windows adopted here share it and the hwnd
// in an entry tells them apart. Posting or peeking adds nothing; an entry comes from
// DispatchMessageA or from a direct send such as the WM_DESTROY of DestroyWindow.
std::vector<MSG> g_received;

// Records first and forwards second, so an entry exists before the default handling has any
// effect. The forwarding matters: the Alt+F4 test depends on DefWindowProcA seeing the key. Just
// the four arguments are stored; the time and point of the MSG stay zero.
LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m{};
    m.hwnd = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    g_received.push_back(m);
    return DefWindowProcA(window, message, wParam, lParam);
}

// Scan codes (USB HID usage ids) used below.
constexpr int kScA = 4;
constexpr int kScEscape = 41;
constexpr int kScF4 = 61;
constexpr int kScF6 = 63;
constexpr int kScF10 = 67;
constexpr int kScLeft = 80;
constexpr int kScLeftShift = 225;
constexpr int kScRightCtrl = 228;

class MessageQueue : public ::testing::Test {
protected:
    // The queue and video state live outside the fixture, so they are reset before the window is
    // adopted and nothing left by an earlier test is drained by this one. A failed assertion here
    // keeps the test body from running, but TearDown still runs.
    void SetUp() override {
        plat::test::Disable();
        plat::test::ResetVideo();
        g_received.clear();
        window = plat::AdoptWindow(0, &RecordingProc);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        plat::ReleaseAdoptedWindow(window);
        plat::test::ResetVideo();
    }

    // Takes messages for all windows, since the filter is null, and does not dispatch them, so
    // g_received stays as it was. The loop ends because PM_REMOVE uses up a pending paint as well;
    // a paint that stayed pending until it was validated would keep it going for ever.
    std::vector<MSG> Drain() {
        std::vector<MSG> out;
        MSG m{};
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) out.push_back(m);
        return out;
    }

    // Sets just the kind and the position, which may be negative or wider than 16 bits; buttons
    // and modifiers keep the defaults of InputEvent.
    InputEvent Move(int x, int y) {
        InputEvent e;
        e.kind = InputKind::MouseMotion;
        e.x = x;
        e.y = y;
        return e;
    }

    // Here alt is the modifier's state at the moment of the event, not a key event of its own, so
    // a test must pass it on the release too if that is to be a system key message.
    InputEvent KeyEvent(InputKind kind, int scanCode, bool alt = false, bool repeat = false) {
        InputEvent e;
        e.kind = kind;
        e.scanCode = scanCode;
        e.alt = alt;
        e.repeat = repeat;
        return e;
    }

    // Adopted in SetUp and released in TearDown. A test that adopts a second window must release
    // or destroy that one itself.
    HWND window = nullptr;
};

TEST_F(MessageQueue, EmptyQueueReturnsAtOnce) {
    MSG m{};
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(plat::test::QueuedMessageCount(), 0u);
}

TEST_F(MessageQueue, OneMessagePerCallInPostedOrder) {
    ASSERT_TRUE(PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0));
    ASSERT_TRUE(PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, 0));
    ASSERT_TRUE(PostMessageA(window, WM_KEYUP, VK_F6, 0));
    MSG m{};
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    EXPECT_EQ(plat::test::QueuedMessageCount(), 2u);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_LBUTTONDOWN);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_KEYUP);
    EXPECT_EQ(m.wParam, static_cast<WPARAM>(VK_F6));
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

// The second peek finds the message that the first one left; the third finds nothing, which shows
// that peeking without removal made no extra copy.
TEST_F(MessageQueue, NoRemoveLeavesTheMessage) {
    PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
    MSG m{};
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

// A move still waiting in the queue is overwritten by the next one: (1,1), then (2,2), then
// (30,40) leave one message with x = 30 in the low word and y = 40 in the high word.
TEST_F(MessageQueue, ConsecutiveMovesMergeIntoTheNewest) {
    plat::video::DeliverInputEvent(window, Move(1, 1));
    plat::video::DeliverInputEvent(window, Move(2, 2));
    plat::video::DeliverInputEvent(window, Move(30, 40));
    auto msgs = Drain();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(LOWORD(msgs[0].lParam), 30);
    EXPECT_EQ(HIWORD(msgs[0].lParam), 40);
}

// A move merges with the message at the end of the queue, not with an older move further up. The
// move to (7,8) follows the click and so gets its own entry, which (9,10) then overwrites. Merging
// past the click would show the pointer at a later place before the press at (5,6).
TEST_F(MessageQueue, MovesSeparatedByAClickStayApart) {
    plat::video::DeliverInputEvent(window, Move(1, 1));
    InputEvent down;
    down.kind = InputKind::ButtonDown;
    down.button = MouseButton::Left;
    down.x = 5;
    down.y = 6;
    plat::video::DeliverInputEvent(window, down);
    plat::video::DeliverInputEvent(window, Move(7, 8));
    plat::video::DeliverInputEvent(window, Move(9, 10));
    auto msgs = Drain();
    ASSERT_EQ(msgs.size(), 3u);
    EXPECT_EQ(msgs[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(msgs[1].message, WM_LBUTTONDOWN);
    EXPECT_EQ(msgs[2].message, WM_MOUSEMOVE);
    EXPECT_EQ(LOWORD(msgs[2].lParam), 9);
}

// Two moves in a row merge only if they are for the same window; otherwise the first window would
// lose its last position.
TEST_F(MessageQueue, MovesOfTwoWindowsDoNotMerge) {
    HWND other = plat::AdoptWindow(0, &RecordingProc);
    ASSERT_NE(other, nullptr);
    plat::video::DeliverInputEvent(window, Move(1, 1));
    plat::video::DeliverInputEvent(other, Move(2, 2));
    auto msgs = Drain();
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0].hwnd, window);
    EXPECT_EQ(msgs[1].hwnd, other);
    plat::ReleaseAdoptedWindow(other);
}

// An exposure marks a paint as pending instead of queueing a message. Three exposures therefore
// give one WM_PAINT, and it comes after the key although two of them were delivered before the key
// was posted.
TEST_F(MessageQueue, PaintComesOnlyWhenNothingElseIsQueuedAndOnce) {
    InputEvent exposed;
    exposed.kind = InputKind::Exposed;
    plat::video::DeliverInputEvent(window, exposed);
    plat::video::DeliverInputEvent(window, exposed);
    PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
    plat::video::DeliverInputEvent(window, exposed);
    auto msgs = Drain();
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0].message, WM_KEYDOWN);
    EXPECT_EQ(msgs[1].message, WM_PAINT);
    EXPECT_EQ(msgs[1].hwnd, window);
}

// A WM_PAINT posted by hand is an ordinary queue entry, separate from the pending paint. It
// neither waits for the queue to empty nor absorbs the later exposure, hence paint, key, paint.
TEST_F(MessageQueue, PostedPaintKeepsItsPlaceLikeAnyPostedMessage) {
    PostMessageA(window, WM_PAINT, 0, 0);
    PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
    InputEvent exposed;
    exposed.kind = InputKind::Exposed;
    plat::video::DeliverInputEvent(window, exposed);
    auto msgs = Drain();
    ASSERT_EQ(msgs.size(), 3u);
    EXPECT_EQ(msgs[0].message, WM_PAINT);
    EXPECT_EQ(msgs[1].message, WM_KEYDOWN);
    EXPECT_EQ(msgs[2].message, WM_PAINT);
}

// The quit request is made first but is held back until the posted key and the pending paint are
// gone. GetMessageA would wait on an empty queue, so the test calls it exactly three times, once
// for each thing pending, and then uses PeekMessageA to show that the quit was reported once.
TEST_F(MessageQueue, QuitComesLastAndEndsGetMessage) {
    PostQuitMessage(3);
    PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
    InputEvent exposed;
    exposed.kind = InputKind::Exposed;
    plat::video::DeliverInputEvent(window, exposed);
    MSG m{};
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), TRUE);
    EXPECT_EQ(m.message, WM_KEYDOWN);
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), TRUE);
    EXPECT_EQ(m.message, WM_PAINT);
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), FALSE);
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueue, PointsPackXLowYHighAsUnsigned16Bits) {
    struct Case {
        int x, y;
        WORD lo, hi;
    };
    // Coordinates are cut to their low 16 bits, not clamped: -5 becomes 65536 - 5 = 65531 =
    // 0xFFFB, and 70000 becomes 70000 - 65536 = 4464. Code that needs negative positions back must
    // read the words as signed.
    const Case cases[] = {{0, 0, 0, 0},
                          {639, 479, 639, 479},
                          {-1, -5, 0xFFFF, 0xFFFB},
                          {70000, 3, 70000 & 0xFFFF, 3}};
    for (const Case& c : cases) {
        plat::video::DeliverInputEvent(window, Move(c.x, c.y));
        auto msgs = Drain();
        ASSERT_EQ(msgs.size(), 1u);
        EXPECT_EQ(LOWORD(msgs[0].lParam), c.lo) << c.x << "," << c.y;
        EXPECT_EQ(HIWORD(msgs[0].lParam), c.hi) << c.x << "," << c.y;
    }
}

TEST_F(MessageQueue, MouseMessagesCarryButtonAndModifierFlags) {
    struct Case {
        InputKind kind;
        MouseButton button;
        bool left, middle, right, shift, ctrl;
        UINT message;
        WPARAM flags;
    };
    // The held flags give the state beside the event, and the event's own button overrides them. A
    // left press with leftHeld false still carries MK_LBUTTON, and a left release with leftHeld
    // true carries 0. A right press while left is held gives both flags; a middle release with
    // Shift down leaves MK_SHIFT alone.
    const Case cases[] = {
        {InputKind::MouseMotion, MouseButton::None, true, false, false, false, false, WM_MOUSEMOVE,
         MK_LBUTTON},
        {InputKind::MouseMotion, MouseButton::None, false, true, true, true, true, WM_MOUSEMOVE,
         MK_MBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL},
        {InputKind::ButtonDown, MouseButton::Left, false, false, false, false, false,
         WM_LBUTTONDOWN, MK_LBUTTON},
        {InputKind::ButtonDown, MouseButton::Right, true, false, false, false, false,
         WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON},
        {InputKind::ButtonUp, MouseButton::Left, true, false, false, false, false, WM_LBUTTONUP, 0},
        {InputKind::ButtonUp, MouseButton::Middle, false, true, false, true, false, WM_MBUTTONUP,
         MK_SHIFT},
    };
    for (const Case& c : cases) {
        InputEvent e;
        e.kind = c.kind;
        e.button = c.button;
        e.leftHeld = c.left;
        e.middleHeld = c.middle;
        e.rightHeld = c.right;
        e.shift = c.shift;
        e.ctrl = c.ctrl;
        e.x = 12;
        e.y = 34;
        plat::video::DeliverInputEvent(window, e);
        auto msgs = Drain();
        ASSERT_EQ(msgs.size(), 1u);
        EXPECT_EQ(msgs[0].message, c.message);
        EXPECT_EQ(msgs[0].wParam, c.flags) << "message " << c.message;
        EXPECT_EQ(msgs[0].lParam, MAKELPARAM(12, 34));
    }
}

TEST_F(MessageQueue, KeysBecomeVirtualKeyMessagesWithWindowsBits) {
    struct Case {
        int scanCode;
        bool alt;
        bool repeat;
        UINT downMessage;
        WPARAM vk;
        bool extended;
    };
    // Left and right modifiers share one virtual key, so right Ctrl is VK_CONTROL and the extended
    // bit marks it as the right one. F4 becomes a system key through Alt, while F10 is one without
    // it.
    const Case cases[] = {
        {kScEscape, false, false, WM_KEYDOWN, VK_ESCAPE, false},
        {kScF6, false, false, WM_KEYDOWN, VK_F6, false},
        {kScA, false, true, WM_KEYDOWN, 'A', false},
        {kScLeft, false, false, WM_KEYDOWN, VK_LEFT, true},
        {kScLeftShift, false, false, WM_KEYDOWN, VK_SHIFT, false},
        {kScRightCtrl, false, false, WM_KEYDOWN, VK_CONTROL, true},
        {kScF4, true, false, WM_SYSKEYDOWN, VK_F4, false},
        {kScF10, false, false, WM_SYSKEYDOWN, VK_F10, false},
    };
    for (const Case& c : cases) {
        plat::video::DeliverInputEvent(window,
                                       KeyEvent(InputKind::KeyDown, c.scanCode, c.alt, c.repeat));
        // The release also clears the key's held state before the next case. It passes no repeat
        // flag, yet the message must have KF_REPEAT_BIT set, because that bit means the key was
        // down before.
        plat::video::DeliverInputEvent(window, KeyEvent(InputKind::KeyUp, c.scanCode, c.alt));
        auto msgs = Drain();
        ASSERT_EQ(msgs.size(), 2u) << "scan code " << c.scanCode;
        const MSG& down = msgs[0];
        const MSG& up = msgs[1];
        EXPECT_EQ(down.message, c.downMessage) << c.scanCode;
        // The key-up messages directly follow their key-down ones: 0x100 gives 0x101, and 0x104
        // gives 0x105.
        EXPECT_EQ(up.message, c.downMessage + 1) << c.scanCode;  // KEYUP / SYSKEYUP
        EXPECT_EQ(down.wParam, c.vk) << c.scanCode;
        EXPECT_EQ(up.wParam, c.vk) << c.scanCode;
        // The count stays 1 for an auto-repeated press too; the repeat shows in KF_REPEAT_BIT
        // instead.
        EXPECT_EQ(down.lParam & 0xFFFF, 1) << "repeat count";
        // Bits 16 to 23 carry the scan code as delivered, a USB usage id: Escape gives 41, not the
        // 1 of a PC keyboard's own set. The largest code used, 228, still fits in the eight bits.
        EXPECT_EQ((down.lParam >> 16) & 0xFF, c.scanCode);
        EXPECT_EQ((down.lParam & KF_EXTENDED_BIT) != 0, c.extended) << c.scanCode;
        EXPECT_EQ((down.lParam & KF_ALTDOWN_BIT) != 0, c.alt) << c.scanCode;
        EXPECT_EQ((down.lParam & KF_REPEAT_BIT) != 0, c.repeat) << c.scanCode;
        EXPECT_EQ(down.lParam & KF_UP_BIT, 0) << c.scanCode;
        EXPECT_NE(up.lParam & KF_REPEAT_BIT, 0) << c.scanCode;
        EXPECT_NE(up.lParam & KF_UP_BIT, 0) << c.scanCode;
    }
}

TEST_F(MessageQueue, KeyUpWithoutItsKeyDownIsDropped) {
    plat::video::DeliverInputEvent(window, KeyEvent(InputKind::KeyUp, kScEscape));
    EXPECT_TRUE(Drain().empty());
    // Held across a focus change: the release after the focus loss is not the game's.
    plat::video::DeliverInputEvent(window, KeyEvent(InputKind::KeyDown, kScEscape));
    InputEvent lost;
    lost.kind = InputKind::FocusLost;
    // Losing focus forgets which keys are held, so the release that follows has no matching press
    // and is dropped. No key-up is made up in its place: the queue holds just the press and
    // WM_ACTIVATEAPP.
    plat::video::DeliverInputEvent(window, lost);
    plat::video::DeliverInputEvent(window, KeyEvent(InputKind::KeyUp, kScEscape));
    auto msgs = Drain();
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0].message, WM_KEYDOWN);
    EXPECT_EQ(msgs[1].message, WM_ACTIVATEAPP);
}

TEST_F(MessageQueue, CloseAndFocusBecomeWindowMessages) {
    struct Case {
        InputKind kind;
        UINT message;
        WPARAM wParam;
    };
    // Gaining and losing focus share a message and differ in wParam alone. Close merely queues
    // WM_CLOSE; the window lives on, and the next two cases use it.
    const Case cases[] = {{InputKind::Close, WM_CLOSE, 0},
                          {InputKind::FocusGained, WM_ACTIVATEAPP, TRUE},
                          {InputKind::FocusLost, WM_ACTIVATEAPP, FALSE}};
    for (const Case& c : cases) {
        InputEvent e;
        e.kind = c.kind;
        plat::video::DeliverInputEvent(window, e);
        auto msgs = Drain();
        ASSERT_EQ(msgs.size(), 1u);
        EXPECT_EQ(msgs[0].hwnd, window);
        EXPECT_EQ(msgs[0].message, c.message);
        EXPECT_EQ(msgs[0].wParam, c.wParam);
    }
}

TEST_F(MessageQueue, DispatchReachesTheWindowProcedure) {
    PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(3, 4));
    MSG m{};
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    // Removing the message did not call the procedure; this call does, which is why g_received
    // holds exactly one entry afterwards.
    DispatchMessageA(&m);
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(g_received[0].hwnd, window);
    EXPECT_EQ(g_received[0].message, WM_LBUTTONUP);
    EXPECT_EQ(g_received[0].lParam, MAKELPARAM(3, 4));
    // A thread message (no window) goes to no procedure.
    MSG quit{};
    quit.message = WM_QUIT;
    DispatchMessageA(&quit);
    EXPECT_EQ(g_received.size(), 1u);
}

// The close takes a round trip: the key is dispatched, RecordingProc forwards it, and
// DefWindowProcA posts WM_CLOSE back to the queue, where the next peek finds it. The window is not
// destroyed on the way.
TEST_F(MessageQueue, AltF4ThroughTheDefaultProcedurePostsClose) {
    plat::video::DeliverInputEvent(window, KeyEvent(InputKind::KeyDown, kScF4, true));
    MSG m{};
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    ASSERT_EQ(m.message, WM_SYSKEYDOWN);
    DispatchMessageA(&m);  // the procedure hands it to DefWindowProcA
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_CLOSE);
    EXPECT_EQ(m.hwnd, window);
    // F4 without Alt closes nothing.
    plat::video::DeliverInputEvent(window, KeyEvent(InputKind::KeyDown, kScF4, false));
    // This takes the key message itself, so the last peek can find something only if dispatching
    // the key posted it. F4 was not released in between, and the second press still yields a
    // message.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    DispatchMessageA(&m);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueue, DestroyWindowSendsDestroyAndDropsItsMessages) {
    HWND doomed = plat::AdoptWindow(0, &RecordingProc);
    ASSERT_NE(doomed, nullptr);
    PostMessageA(doomed, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(window, WM_KEYDOWN, VK_F6, 0);
    // WM_DESTROY is sent straight to the procedure, so it is recorded without any pumping. The
    // Escape queued for this window goes with it, while the F6 of the other window survives.
    ASSERT_TRUE(DestroyWindow(doomed));
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(g_received[0].message, WM_DESTROY);
    EXPECT_FALSE(IsWindow(doomed));
    // The handle is dead from here on: posting to it and destroying it again both report failure,
    // and the drain below shows that the post left nothing behind.
    EXPECT_FALSE(PostMessageA(doomed, WM_KEYDOWN, VK_ESCAPE, 0));
    EXPECT_FALSE(DestroyWindow(doomed));
    auto msgs = Drain();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].hwnd, window);
}

TEST_F(MessageQueue, WindowFilterTakesOnlyThatWindowsMessages) {
    HWND other = plat::AdoptWindow(0, &RecordingProc);
    PostMessageA(other, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(window, WM_KEYDOWN, VK_F6, 0);
    MSG m{};
    // The filter passes over the older message of the other window and leaves it queued, so a
    // second filtered peek finds nothing while an unfiltered one still gets it.
    ASSERT_TRUE(PeekMessageA(&m, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, static_cast<WPARAM>(VK_F6));
    EXPECT_FALSE(PeekMessageA(&m, window, 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, other);
    plat::ReleaseAdoptedWindow(other);
}

}  // namespace
