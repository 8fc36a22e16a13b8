// A real window and GL context on the display (Xvfb in the test command): the context clears,
// draws in immediate mode and swaps; screenshots read the back buffer top row first; injected
// input reaches the window procedure with the cursor in step; full screen switches once.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/test_mode.h"
#include "platform/test_system.h"
#include "platform/test_video.h"
#include "platform/win32.h"

using namespace w32;

namespace {

// Shared by all the tests because a window procedure carries no user pointer here. SetUp empties
// it, and a test clears it again just before the step whose messages it counts.
std::vector<UINT> g_messages;

// Records each message and returns 0 without calling DefWindowProc, so the counts in the tests are
// exactly what was sent or dispatched to the window.
LRESULT GameProc(HWND, UINT message, WPARAM, LPARAM) {
    g_messages.push_back(message);
    return 0;
}

constexpr int kWidth = 160;
constexpr int kHeight = 120;

struct Pixel {
    int r, g, b;
};

// Reads tightly packed RGBA with row 0 at the top and drops alpha. The caller must keep x and y
// inside the image, since nothing is checked. With w = 160, pixel (5, 2) starts at byte (2 * 160 +
// 5) * 4 = 1300.
Pixel At(const std::vector<uint8_t>& rgba, int w, int x, int y) {
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    return Pixel{rgba[i], rgba[i + 1], rgba[i + 2]};
}

// Sets w and h only on success, but rgba may already be resized when the second read step fails.
bool ReadPng(const std::string& path, std::vector<uint8_t>* rgba, int* w, int* h) {
    png_image image;
    // libpng's simplified API requires a zeroed struct with the version filled in before the first
    // call.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Must be set between the two read calls: it makes libpng convert to 8-bit RGBA, and
    // PNG_IMAGE_SIZE depends on it. A 160 x 120 image gives 76800 bytes.
    image.format = PNG_FORMAT_RGBA;
    rgba->resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba->data(), 0, nullptr)) return false;
    *w = static_cast<int>(image.width);
    *h = static_cast<int>(image.height);
    return true;
}

class WindowGl : public ::testing::Test {
protected:
    void SetUp() override {
        // These need a display server (the test command runs them under Xvfb).
        if (NoDisplay()) GTEST_SKIP() << "no display";
        plat::test::Enable();
        plat::test::ResetVideo();
        plat::test::SetFrameTimeMs(20);
        g_messages.clear();
        WNDCLASSA cls{};
        cls.lpfnWndProc = &GameProc;
        cls.hIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(160));
        cls.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        cls.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        cls.lpszClassName = "Squadlings";
        RegisterClassA(&cls);
    }
    // GoogleTest runs this even when SetUp skipped or the test stopped early, so every handle may
    // still be null.
    void TearDown() override {
        if (context) {
            wglMakeCurrent(nullptr, nullptr);
            wglDeleteContext(context);
        }
        // One test destroys the window itself and leaves the old handle in place, hence IsWindow
        // instead of a null check.
        if (IsWindow(window)) DestroyWindow(window);
        // Returns to the desktop mode in case a test stopped while still in full screen.
        ChangeDisplaySettingsA(nullptr, 0);
        plat::test::ResetVideo();
        plat::test::Disable();
    }

    // A window with a current context, made as the engine makes it.
    bool Open(DWORD style) {
        window = CreateWindowExA(0, "Squadlings", "Squadlings", style, 10, 20, kWidth, kHeight,
                                 nullptr, nullptr, nullptr, nullptr);
        if (!window) return false;
        dc = GetDC(window);
        PIXELFORMATDESCRIPTOR pfd{};
        pfd.nSize = sizeof(pfd);
        pfd.nVersion = 1;
        pfd.dwFlags = PFD_DOUBLEBUFFER | PFD_GENERIC_ACCELERATED;
        pfd.iPixelType = PFD_TYPE_RGBA;
        pfd.cColorBits = 255;
        int format = ChoosePixelFormat(dc, &pfd);
        // The ASSERT macros need a function returning void, so failures in here are recorded with
        // EXPECT and reported to the caller through the result.
        EXPECT_NE(format, 0);
        SetPixelFormat(dc, format, &pfd);
        context = wglCreateContext(dc);
        EXPECT_NE(context, nullptr);
        EXPECT_TRUE(wglMakeCurrent(dc, context));
        return context != nullptr;
    }

    static bool NoDisplay() {
        return std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr;
    }

    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
};

constexpr DWORD kWindowed = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;

TEST_F(WindowGl, ClearsSwapsAndReadsTheBackBufferTopRowFirst) {
    ASSERT_TRUE(Open(kWindowed)) << "no window or GL context on the display";
    // Starting at -1 keeps a failed query, which leaves the variable untouched, from passing as 0
    // bits.
    GLint alphaBits = -1;
    GLint depthBits = -1;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_EQ(alphaBits, 0);  // destination alpha then reads as 1
    EXPECT_EQ(depthBits, 0);

    // Red everywhere, blue over the upper half (GL counts rows from the bottom).
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // glClear ignores the viewport but obeys the scissor box, so the second clear touches only GL
    // rows 60 to 119, which are rows 0 to 59 counted from the top.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, kHeight / 2, kWidth, kHeight / 2);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    std::string path = ::testing::TempDir() + "video_shot.png";
    // Drops any leftover from an earlier run, so that ReadPng below can succeed only on a fresh
    // file.
    std::remove(path.c_str());
    std::vector<uint8_t> seen;
    int seenW = 0;
    int seenH = 0;
    int frames = 0;
    // Runs inside SwapBuffers and captures locals by reference, so no swap may happen after this
    // test body ends. Frame numbers are expected to start at 0.
    plat::test::SetFrameCallback([&](int frameNo) {
        EXPECT_EQ(frameNo, frames);
        ++frames;
        EXPECT_TRUE(plat::test::ReadBackBuffer(&seen, &seenW, &seenH));
    });
    plat::test::ScreenshotAtFrame(0, path);
    int64_t before = plat::test::ClockMicroseconds();
    ASSERT_TRUE(SwapBuffers(dc));
    EXPECT_EQ(plat::test::ClockMicroseconds() - before, 20000);  // one frame of virtual time
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(plat::test::SwapCount(), 1);

    ASSERT_EQ(seenW, kWidth);
    ASSERT_EQ(seenH, kHeight);
    // Rows 2 and 117 lie well away from the colour border at row 60; swapped colours would mean
    // the rows came bottom first.
    Pixel top = At(seen, seenW, 5, 2);
    Pixel bottom = At(seen, seenW, 5, kHeight - 3);
    EXPECT_EQ(top.b, 255);
    EXPECT_EQ(top.r, 0);
    EXPECT_EQ(bottom.r, 255);
    EXPECT_EQ(bottom.b, 0);

    std::vector<uint8_t> png;
    int pngW = 0;
    int pngH = 0;
    ASSERT_TRUE(ReadPng(path, &png, &pngW, &pngH)) << path;
    EXPECT_EQ(pngW, kWidth);
    EXPECT_EQ(pngH, kHeight);
    // Compares every byte, alpha included, so the file and the callback must have seen the same
    // frame in the same row order.
    EXPECT_EQ(png, seen);
    std::remove(path.c_str());
}

TEST_F(WindowGl, ContextDrawsInImmediateModeWithoutAProfile) {
    ASSERT_TRUE(Open(kWindowed)) << "no window or GL context on the display";
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel, and the vertices' z of 0 falls inside the depth range. The quad
    // covers x from 0 to 80, so column 10 is green and column 150 stays black.
    glOrtho(0, kWidth, 0, kHeight, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(0, 1, 0);
    glBegin(GL_QUADS);  // no core profile has quads
    glVertex2f(0, 0);
    glVertex2f(kWidth / 2.0f, 0);
    glVertex2f(kWidth / 2.0f, kHeight);
    glVertex2f(0, kHeight);
    glEnd();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    std::vector<uint8_t> rgba;
    int w = 0;
    int h = 0;
    ASSERT_TRUE(plat::test::ReadBackBuffer(&rgba, &w, &h));
    EXPECT_EQ(At(rgba, w, 10, 10).g, 255);
    EXPECT_EQ(At(rgba, w, w - 10, 10).g, 0);
}

TEST_F(WindowGl, HiddenExtensionsLeaveTheExtensionString) {
    ASSERT_TRUE(Open(kWindowed)) << "no window or GL context on the display";
    const char* all = plat::GetGlExtensions();
    ASSERT_NE(all, nullptr);
    // Copied so the comparison after unhiding does not depend on the returned buffer staying
    // unchanged.
    std::string full = all;
    std::string first = full.substr(0, full.find(' '));
    ASSERT_FALSE(first.empty());
    // The driver may not offer this one; the check below must hold either way.
    std::string hidden = "GL_EXT_texture_rectangle";
    plat::test::HideGlExtension(first);
    plat::test::HideGlExtension(hidden);
    // Padding with spaces lets the searches match whole names only, so a longer name that merely
    // contains a hidden one does not count.
    std::string filtered = std::string(" ") + plat::GetGlExtensions() + " ";
    EXPECT_EQ(filtered.find(" " + first + " "), std::string::npos);
    EXPECT_EQ(filtered.find(" " + hidden + " "), std::string::npos);
    EXPECT_LT(filtered.size(), full.size());
    plat::test::ClearHiddenGlExtensions();
    EXPECT_EQ(std::string(plat::GetGlExtensions()), full);

    PROC proc = wglGetProcAddress("wglSwapIntervalEXT");
    ASSERT_NE(proc, nullptr);
    auto swapInterval = reinterpret_cast<PFNWGLSWAPINTERVALEXTPROC>(proc);
    EXPECT_TRUE(swapInterval(1));
    // With no current context there is no extension string. The context member stays set, so
    // TearDown still deletes it.
    wglMakeCurrent(nullptr, nullptr);
    EXPECT_EQ(plat::GetGlExtensions(), nullptr);
}

TEST_F(WindowGl, InjectedInputReachesTheProcedureWithTheCursorInStep) {
    ASSERT_TRUE(Open(kWindowed)) << "no window or GL context on the display";
    EXPECT_EQ(GetForegroundWindow(), window);
    plat::test::SetForeground(false);
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    plat::test::SetForeground(true);

    g_messages.clear();
    plat::test::MouseMove(15, -5);
    plat::test::KeyDown(VK_ESCAPE);
    plat::test::KeyUp(VK_ESCAPE);
    plat::test::Click(40, 50);
    POINT p{};
    // Asked before any message is pumped: the cursor must already stand at the last injected
    // position, the click's, rather than the earlier move's.
    ASSERT_TRUE(GetCursorPos(&p));
    ASSERT_TRUE(ScreenToClient(window, &p));
    EXPECT_EQ(p.x, 40);
    EXPECT_EQ(p.y, 50);

    std::vector<MSG> msgs;
    MSG m{};
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        msgs.push_back(m);
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    // One move, key down, key up, button down and button up. TranslateMessage must therefore add
    // no character message for Escape.
    ASSERT_EQ(msgs.size(), 5u);
    EXPECT_EQ(msgs[0].message, WM_MOUSEMOVE);
    // The y of -5 is kept as a signed 16-bit value: 65536 - 5 = 0xFFFB.
    EXPECT_EQ(HIWORD(msgs[0].lParam), 0xFFFB);
    EXPECT_EQ(msgs[1].message, WM_KEYDOWN);
    EXPECT_EQ(msgs[1].wParam, static_cast<WPARAM>(VK_ESCAPE));
    EXPECT_EQ(msgs[2].message, WM_KEYUP);
    EXPECT_EQ(msgs[3].message, WM_LBUTTONDOWN);
    EXPECT_EQ(msgs[3].wParam & MK_LBUTTON, MK_LBUTTON);
    EXPECT_EQ(msgs[4].message, WM_LBUTTONUP);
    EXPECT_EQ(msgs[4].lParam, MAKELPARAM(40, 50));
    EXPECT_EQ(g_messages.size(), 5u);
    for (const MSG& each : msgs) EXPECT_EQ(each.hwnd, window);

    g_messages.clear();
    ASSERT_TRUE(UpdateWindow(window));  // sent, not queued
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], WM_PAINT);

    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
    // Cleared so TearDown does not delete the context a second time.
    context = nullptr;
    g_messages.clear();
    ASSERT_TRUE(DestroyWindow(window));
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], WM_DESTROY);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(GetForegroundWindow(), nullptr);
}

TEST_F(WindowGl, RealFocusMakesTheShownWindowTheForegroundWindow) {
    // Leaves test mode so that focus has to come from the display itself.
    plat::test::Disable();
    ASSERT_TRUE(Open(kWindowed)) << "no window or GL context on the display";
    MSG m{};
    // Focus arrives through events, so the queue is pumped while waiting, for at most 200 rounds
    // of 10 ms, about 2 seconds of sleep.
    for (int i = 0; i < 200 && GetForegroundWindow() != window; ++i) {
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        Sleep(10);
    }
    EXPECT_EQ(GetForegroundWindow(), window);
}

TEST_F(WindowGl, FullScreenPopupSwitchesOnceAndRestoresOnce) {
    plat::test::Disable();
    DEVMODEA desktop{};
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &desktop));
    DEVMODEA dm{};
    dm.dmSize = sizeof(dm);
    dm.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
    // Keeps the desktop's own size, so the request does not depend on the display offering another
    // resolution.
    dm.dmPelsWidth = desktop.dmPelsWidth;
    dm.dmPelsHeight = desktop.dmPelsHeight;
    dm.dmBitsPerPel = 16;
    ASSERT_EQ(ChangeDisplaySettingsA(&dm, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    ASSERT_TRUE(Open(WS_POPUP | WS_VISIBLE)) << "no window or GL context on the display";
    EXPECT_EQ(plat::test::FullScreenSwitchCount(), 1);
    // The engine re-applies the mode on every activation: nothing must switch again.
    ASSERT_EQ(ChangeDisplaySettingsA(&dm, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(plat::test::FullScreenSwitchCount(), 1);
    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    // The count covers both directions: entering full screen made it 1 and leaving makes it 2.
    // Repeating either request leaves it unchanged.
    EXPECT_EQ(plat::test::FullScreenSwitchCount(), 2);
    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(plat::test::FullScreenSwitchCount(), 2);
    // The context must still draw and swap after the return to the desktop.
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(SwapBuffers(dc));
}

}  // namespace
