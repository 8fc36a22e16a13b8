// The window, its procedure and hook, the frame limiter on the virtual clock, waiting in the
// background, keys, the cursor and display modes.
#include <GL/gl.h>

#include <vector>

#include "engine/k_input.h"
#include "engine/k_misc_tools.h"
#include "platform/win32.h"
#include "tests/engine/gl/gl_test_support.h"

namespace {

// Messages in the order the hook received them. It is a global because the hook is a plain
// function with no place for a pointer to the test.
std::vector<w32::UINT> g_seen;
bool g_frontOnUser = false;

// Records the message and returns 0, which lets the window's own handling go on: a close that
// passes through here still requests quit. WM_USER + 1 serves as the cue to bring the window to
// the front, if the test has asked for that.
w32::LRESULT RecordingHook(w32::HWND, w32::UINT message, w32::WPARAM, w32::LPARAM) {
    g_seen.push_back(message);
    if (message == w32::WM_USER + 1 && g_frontOnUser) plat::test::SetForeground(true);
    return 0;
}

class WindowProcTest : public sqtest::WindowTest {
protected:
    void SetUp() override {
        sqtest::WindowTest::SetUp();
        g_seen.clear();
        g_frontOnUser = false;
        // Installed after the window exists, so messages sent during its creation are not
        // recorded.
        KWindow::SetWindowProcHook(RecordingHook);
    }
    void TearDown() override {
        // The hook is static state that outlives the window, so it is taken out before the window
        // is destroyed and cannot leak into the next test.
        KWindow::SetWindowProcHook(nullptr);
        sqtest::WindowTest::TearDown();
    }
    // PumpMessage handles one message per call, so this repeats until the queue is empty,
    // including messages posted by the handlers themselves. Tests use it to get rid of start-up
    // messages before they record or count.
    void PumpAll() {
        while (plat::test::QueuedMessageCount() > 0) KWindow::PumpMessage();
    }
};

TEST_F(WindowProcTest, CreationMakesAReadyWindow) {
    EXPECT_NE(g_hwnd, nullptr);
    EXPECT_NE(g_hglrc, nullptr);
    EXPECT_EQ(g_windowWidth, 640);
    EXPECT_EQ(g_windowDepth, -1);
    EXPECT_EQ(g_fullScreen, 0);
    // Creating the window also sets the screen size used by KGraphic; the fixture makes no
    // SetScreenSize call of its own.
    EXPECT_EQ(g_graphicScreenHeight, 480);
    EXPECT_FALSE(KWindow::IsQuitRequested());
    EXPECT_EQ(g_inputWindow, g_hwnd);
    // Mesa names swap control only for GLX: the swap interval is left alone.
    EXPECT_EQ(g_hasSwapControl, 0);
    EXPECT_EQ(g_wglSwapIntervalEXT, nullptr);
    EXPECT_TRUE(KWindow::HasTextureRectangle());
    EXPECT_TRUE(KWindow::IsForeground());
    plat::test::DisplayMode pending;
    EXPECT_FALSE(plat::test::PendingFullScreenMode(&pending)) << "windowed changes no mode";
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 480);
}

TEST_F(WindowProcTest, CloseOnlyRequestsQuitAndTheHookSeesItFirst) {
    plat::test::PostClose();
    PumpAll();
    ASSERT_FALSE(g_seen.empty());
    // Looks at the last entry because start-up messages may still have been queued ahead of the
    // close.
    EXPECT_EQ(g_seen.back(), w32::WM_CLOSE);
    EXPECT_TRUE(KWindow::IsQuitRequested());
    EXPECT_TRUE(w32::IsWindow(g_hwnd)) << "the window stays until it is destroyed";
}

TEST_F(WindowProcTest, HookRemovedSeesNothing) {
    KWindow::SetWindowProcHook(nullptr);
    w32::PostMessageA(g_hwnd, w32::WM_USER + 5, 0, 0);
    PumpAll();
    EXPECT_TRUE(g_seen.empty());
}

TEST_F(WindowProcTest, PumpTakesOneMessageAndReturnsAtOnceWhenEmpty) {
    PumpAll();
    w32::PostMessageA(g_hwnd, w32::WM_USER + 2, 0, 0);
    w32::PostMessageA(g_hwnd, w32::WM_USER + 3, 0, 0);
    g_seen.clear();
    KWindow::PumpMessage();
    EXPECT_EQ(g_seen, std::vector<w32::UINT>{w32::WM_USER + 2});
    KWindow::PumpMessage();
    // The queue is empty by now: the call has to return without blocking and without adding to the
    // two messages seen.
    KWindow::PumpMessage();
    EXPECT_EQ(g_seen.size(), 2u);
}

TEST_F(WindowProcTest, RequestQuitSetsTheFlag) {
    KWindow::RequestQuit();
    EXPECT_TRUE(KWindow::IsQuitRequested());
}

TEST_F(WindowProcTest, FrameRateCap) {
    // The frame time is 1000 / rate in whole milliseconds, so 60 gives 16 and not 16.67. Zero and
    // negative rates give 0, which means no limit.
    const int cases[][2] = {{50, 20}, {60, 16}, {1, 1000}, {0, 0}, {-3, 0}};
    for (const auto& c : cases) {
        KWindow::SetMaxFrameRate(c[0]);
        EXPECT_EQ(g_frameTimeMs, static_cast<uint32_t>(c[1])) << c[0];
    }
}

// Runs the limiter at 50 frames per second, a frame time of 20 ms, from a clock set to 100000. The
// expected stamps are therefore exact sums and do not depend on the machine's speed.
class FrameLimiterTest : public WindowProcTest {
protected:
    void SetUp() override {
        WindowProcTest::SetUp();
        KWindow::SetMaxFrameRate(50);
        // Swaps take no virtual time: only the test and the limiter move the clock.
        plat::test::SetFrameTimeMs(0);
        plat::test::SetClockMs(100000);
        PumpAll();
    }
};

TEST_F(FrameLimiterTest, FirstPresentNeverWaits) {
    // Zero lies 100000 ms before the clock, far more than the 20 ms frame time, so the stamp must
    // be the unmoved clock.
    g_lastFlipTime = 0;
    KWindow::Flip(1, 1);
    EXPECT_EQ(g_lastFlipTime, 100000u);
}

TEST_F(FrameLimiterTest, LongFrameDoesNotWait) {
    g_lastFlipTime = KMiscTools::GetMilliseconds();
    plat::test::AdvanceClock(35);
    KWindow::Flip(1, 1);
    // 35 ms already exceed the 20 ms frame time. The stamp is the actual time of the present; the
    // extra 15 ms are not carried over.
    EXPECT_EQ(g_lastFlipTime, 100035u);
}

TEST_F(FrameLimiterTest, ShortFrameWaitsUntilTheFrameTimeHasPassed) {
    g_lastFlipTime = KMiscTools::GetMilliseconds();
    plat::test::AdvanceClock(5);
    KWindow::Flip(1, 1);
    // 5 ms have passed, so 15 remain and the clock ends at 100020. Waiting a full frame time on
    // top would give 100025.
    EXPECT_EQ(g_lastFlipTime, 100020u);
}

TEST_F(FrameLimiterTest, WithoutALimitThereIsNoWait) {
    KWindow::SetMaxFrameRate(0);
    g_lastFlipTime = KMiscTools::GetMilliseconds();
    plat::test::AdvanceClock(5);
    KWindow::Flip(1, 1);
    EXPECT_EQ(g_lastFlipTime, 100005u);
}

TEST_F(WindowProcTest, BackgroundPresentWaitsUntilTheWindowIsInFront) {
    PumpAll();
    g_frontOnUser = true;
    w32::PostMessageA(g_hwnd, w32::WM_USER + 9, 0, 0);
    w32::PostMessageA(g_hwnd, w32::WM_USER + 1, 0, 0);
    plat::test::SetForeground(false);
    // Cleared after the change of foreground, so the comparison covers just the messages handled
    // inside Flip.
    g_seen.clear();
    KWindow::Flip(1, 1);
    EXPECT_TRUE(KWindow::IsForeground());
    // One message in the present, the rest while waiting, the last one bringing the front.
    EXPECT_EQ(g_seen, (std::vector<w32::UINT>{w32::WM_USER + 9, w32::WM_USER + 1}));
}

TEST_F(WindowProcTest, CloseInTheBackgroundEndsTheWait) {
    PumpAll();
    w32::PostMessageA(g_hwnd, w32::WM_USER + 9, 0, 0);
    // g_frontOnUser is false here, so nothing brings the window forward. The quit request has to
    // end the wait, or Flip would not return.
    plat::test::PostClose();
    plat::test::SetForeground(false);
    KWindow::Flip(1, 1);
    EXPECT_TRUE(KWindow::IsQuitRequested());
    EXPECT_FALSE(KWindow::IsForeground());
}

// Stack places at which the paint hook ran, and the script it follows: each paint posts a
// message whose handling posts the next paint, and the last paint brings the window to front.
std::vector<const void*> g_paintFrames;

// The size is read after the push, so it runs 1, 2, 3. The first two paints post WM_USER + 8,
// which posts the next paint; the third posts WM_USER + 1, which brings the window to the front
// and ends the wait.
w32::LRESULT PaintChainHook(w32::HWND window, w32::UINT message, w32::WPARAM, w32::LPARAM) {
    if (message == w32::WM_PAINT) {
        // The address of this call's stack frame shows how deeply the hook was called. Paints
        // dispatched from the same loop share it, while a wait started inside a paint would run
        // deeper and give another. The addresses are compared and not dereferenced.
        g_paintFrames.push_back(__builtin_frame_address(0));
        w32::PostMessageA(window, g_paintFrames.size() < 3 ? w32::WM_USER + 8 : w32::WM_USER + 1, 0,
                          0);
    }
    if (message == w32::WM_USER + 8) w32::PostMessageA(window, w32::WM_PAINT, 0, 0);
    if (message == w32::WM_USER + 1) plat::test::SetForeground(true);
    return 0;
}

TEST_F(WindowProcTest, PaintInTheBackgroundPresentsWithoutASecondWait) {
    PumpAll();
    g_paintFrames.clear();
    KWindow::SetWindowProcHook(PaintChainHook);
    plat::test::SetForeground(false);
    const int swapsBefore = plat::test::SwapCount();
    // This filler is taken by the single pump in the present itself, which leaves the first paint
    // to the waiting loop like the other two. Without it that paint would run at another stack
    // depth.
    w32::PostMessageA(g_hwnd, w32::WM_USER + 9, 0, 0);
    w32::PostMessageA(g_hwnd, w32::WM_PAINT, 0, 0);
    KWindow::Flip(1, 1);
    EXPECT_TRUE(KWindow::IsForeground());
    ASSERT_EQ(g_paintFrames.size(), 3u);
    // Every paint is handled by the one background wait, none by a wait nested in a paint.
    EXPECT_EQ(g_paintFrames[1], g_paintFrames[0]);
    EXPECT_EQ(g_paintFrames[2], g_paintFrames[0]);
    // One swap comes from Flip itself and three from the paints.
    EXPECT_EQ(plat::test::SwapCount() - swapsBefore, 4) << "each paint presented a frame";
}

TEST_F(WindowProcTest, ArrowKeysByIdFollowTheKeyboard) {
    struct KeyCase {
        int id;
        int virtualKey;
    };
    const KeyCase cases[] = {{0, w32::VK_LEFT},  {1, w32::VK_UP},   {2, w32::VK_DOWN},
                             {3, w32::VK_RIGHT}, {15, w32::VK_F6},  {24, w32::VK_ESCAPE},
                             {25, 'A'},          {4, w32::VK_SPACE}};
    for (const KeyCase& c : cases) {
        plat::test::KeyDown(c.virtualKey);
        EXPECT_TRUE(KInput::IsKeyDown(c.id)) << c.id;
        // Checks a key that is not held, id 0 or, when 0 is the one pressed, id 3, so an answer of
        // true for any id would fail.
        EXPECT_FALSE(KInput::IsKeyDown(c.id == 0 ? 3 : 0)) << c.id;
        plat::test::KeyUp(c.virtualKey);
        EXPECT_FALSE(KInput::IsKeyDown(c.id)) << c.id;
    }
    KWindow::Destroy();
    plat::test::KeyDown(w32::VK_LEFT);
    EXPECT_FALSE(KInput::IsKeyDown(0)) << "no window, no keys";
    delete window;
    // TearDown destroys and deletes a window that is not null, so a test that has done both itself
    // must clear the pointer.
    window = nullptr;
}

TEST_F(WindowProcTest, MouseInClientCoordinates) {
    // A position above the client area comes back as a negative number; it is neither clamped to 0
    // nor turned into a large unsigned value.
    plat::test::SetCursorClientPos(123, -20);
    EXPECT_EQ(KInput::GetMouseX(), 123);
    EXPECT_EQ(KInput::GetMouseY(), -20);
    plat::test::MouseMove(5, 470);
    EXPECT_EQ(KInput::GetMouseX(), 5);
    EXPECT_EQ(KInput::GetMouseY(), 470);
}

TEST_F(WindowProcTest, CursorHidesOnceAndShowsAgain) {
    KInput::ShowMouse();
    ASSERT_TRUE(plat::test::CursorVisible());
    // Win32 shows the cursor while its display count is at least 0. The second HideMouse must
    // leave the count alone, or the single ShowMouse further down could not bring the cursor back.
    const int changes = plat::test::CursorVisibilityChanges();
    KInput::HideMouse();
    KInput::HideMouse();
    EXPECT_FALSE(plat::test::CursorVisible());
    EXPECT_EQ(plat::test::CursorVisibilityChanges() - changes, 1);
    KInput::ShowMouse();
    EXPECT_TRUE(plat::test::CursorVisible());
    EXPECT_EQ(plat::test::CursorDisplayCount(), 0);
    KInput::ShowMouse();
    KInput::ShowMouse();
    // Two extra ShowMouse calls must not raise the count above 0, so that one HideMouse takes it
    // to -1 and hides the cursor.
    KInput::HideMouse();
    EXPECT_FALSE(plat::test::CursorVisible());
    EXPECT_EQ(plat::test::CursorDisplayCount(), -1);
}

TEST_F(WindowProcTest, DestroyShowsTheCursorAndEndsTheRun) {
    KInput::HideMouse();
    KWindow::Destroy();
    EXPECT_TRUE(plat::test::CursorVisible());
    EXPECT_EQ(g_hwnd, nullptr);
    EXPECT_EQ(g_hglrc, nullptr);
    EXPECT_TRUE(KWindow::IsQuitRequested());
    delete window;
    window = nullptr;
}

class ExtensionTest : public sqtest::WindowTest {
protected:
    void BeforeWindow() override { plat::test::HideGlExtension("GL_EXT_texture_rectangle"); }
};

TEST_F(ExtensionTest, TheNvNameAloneOffersRectangleTextures) {
    EXPECT_TRUE(KWindow::HasTextureRectangle());
    // A new window is made so that creation runs again with both names hidden. The replacement is
    // stored in the same pointer, so TearDown cleans it up.
    KWindow::Destroy();
    delete window;
    plat::test::HideGlExtension("GL_NV_texture_rectangle");
    window = new KWindow();
    ASSERT_TRUE(window->CreateGameWindow(480, 415, -1, 1, "Squadlings"));
    EXPECT_FALSE(KWindow::HasTextureRectangle());
}

class FullScreenTest : public sqtest::WindowTest {
protected:
    void BeforeWindow() override {
        // The desktop's mode first; 640 x 480 exists only at 60 Hz, not at 75.
        plat::test::SetFakeDisplayModes({{1024, 768, 60, 24}, {640, 480, 60, 24}});
    }
    // Repeats the base steps instead of calling them, because the base would create a windowed
    // game window. The 0 in the fourth argument asks for full screen here, where the base passes
    // 1.
    void SetUp() override {
        plat::test::Enable();
        plat::test::ResetSystem();
        plat::test::ResetVideo();
        BeforeWindow();
        window = new KWindow();
        ASSERT_TRUE(window->CreateGameWindow(640, 480, 16, 0, "Squadlings"));
    }
};

TEST_F(FullScreenTest, ModeSetOnTheSecondTryAndGivenBackWhenInactive) {
    EXPECT_EQ(g_fullScreen, 1);
    plat::test::DisplayMode mode;
    ASSERT_TRUE(plat::test::PendingFullScreenMode(&mode));
    EXPECT_EQ(mode.width, 640);
    EXPECT_EQ(mode.height, 480);
    // Calling WindowProc directly handles the message at once, with no pumping. Losing activation
    // gives the desktop mode back, regaining it sets the game's mode again, and Destroy gives it
    // back for good.
    KWindow::WindowProc(g_hwnd, w32::WM_ACTIVATEAPP, w32::FALSE, 0);
    EXPECT_FALSE(plat::test::PendingFullScreenMode(&mode));
    KWindow::WindowProc(g_hwnd, w32::WM_ACTIVATEAPP, w32::TRUE, 0);
    EXPECT_TRUE(plat::test::PendingFullScreenMode(&mode));
    KWindow::Destroy();
    EXPECT_FALSE(plat::test::PendingFullScreenMode(&mode));
    delete window;
    window = nullptr;
}

}  // namespace
