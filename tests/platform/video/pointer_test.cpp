// The pointer read back in a real window, moved by real X input: GetCursorPos follows a
// pointer that another program warps (no device motion at all) as well as one a device
// moves, each read in the window's own pixels.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/test_mode.h"
#include "platform/test_video.h"
#include "platform/win32.h"
#include "tests/support/x_input.h"

using namespace w32;

namespace {

LRESULT PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

void PumpMessages() {
    MSG m{};
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

TEST(RealPointer, GetCursorPosFollowsEveryMoveTheWindowSees) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the suite runs under Xvfb)";
    sqtest::XInput x;
    ASSERT_TRUE(x.Ok()) << "no XTest on the display";
    plat::test::Disable();
    plat::test::ResetVideo();
    WNDCLASSA cls{};
    cls.lpfnWndProc = &PlainProc;
    cls.lpszClassName = "PointerTest";
    RegisterClassA(&cls);
    const char* const title = "Pointer test";
    HWND window = CreateWindowExA(0, "PointerTest", title, WS_POPUP | WS_VISIBLE, 100, 80, 240, 160,
                                  nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    PumpMessages();
    const unsigned long xwindow = x.WaitForWindow(title, 5000);
    ASSERT_NE(xwindow, 0u) << "the window never showed";
    int left = 0;
    int top = 0;
    ASSERT_TRUE(x.Origin(xwindow, &left, &top));

    struct Case {
        const char* how;
        bool warp;  // else a device-like move
        int x, y;   // in the window
    };
    const Case cases[] = {
        {"a move into the window", false, 30, 20}, {"a warp", true, 200, 120},
        {"a second warp", true, 12, 140},          {"a move after the warps", false, 100, 60},
        {"a warp after the move", true, 180, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        if (c.warp)
            x.Warp(left + c.x, top + c.y);
        else
            x.MoveTo(left + c.x, top + c.y);
        // The window sees the move on a later pump; the reading must get there.
        POINT p{-1, -1};
        for (int waited = 0; waited <= 2000; waited += 10) {
            PumpMessages();
            p = POINT{-1, -1};
            ASSERT_TRUE(GetCursorPos(&p));
            ASSERT_TRUE(ScreenToClient(window, &p));
            if (p.x == c.x && p.y == c.y) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }
    DestroyWindow(window);
    plat::test::ResetVideo();
}

}  // namespace
