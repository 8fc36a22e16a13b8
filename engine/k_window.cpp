// The game's one window: creation (display mode, class, window, GL context, extensions, the
// first black frame), the window procedure with the game's hook, and tear-down. State is
// global because there is one window. Frames and the message pump live in k_window_frame.cpp.
#include "engine/k_window.h"

#include <GL/gl.h>

#include <cstring>

#include "engine/k_graphic.h"
#include "engine/k_input.h"
#include "engine/k_misc_tools.h"
#include "platform/win32.h"

// Builds the window in a fixed order: display mode, window, device context, pixel format, GL
// context, extensions, then drawing state, each step leaning on the one before. The handles and
// flags below are the shared state: creation fills them, the window procedure and the frame code
// read them, and Destroy sets the handles back to null. Windows calls the window procedure during
// creation, painting and tear-down, so it can run while some handles are still null. Closing the
// window only raises the quit flag; freeing is left to Destroy.
int16_t g_windowWidth = 0;
int16_t g_windowHeight = 0;
int16_t g_windowDepth = -1;
w32::HWND g_hwnd = nullptr;
w32::HDC g_hdc = nullptr;
w32::HGLRC g_hglrc = nullptr;
w32::DEVMODEA g_displayMode;
uint8_t g_fullScreen = 0;
uint8_t g_quitRequested = 0;
KWindowProcHook g_messageHook = nullptr;
uint8_t g_hasSwapControl = 0;
KSwapIntervalProc g_wglSwapIntervalEXT = nullptr;
uint8_t g_hasTextureRectangle = 0;

namespace {

constexpr w32::WORD kDevModeSize = 148;
constexpr w32::WORD kProgramIcon = 160;

// Windows needs dmSize set before it fills the structure, so it is written between the clearing
// and the call.
void ReadCurrentDisplayMode() {
    std::memset(&g_displayMode, 0, sizeof g_displayMode);
    g_displayMode.dmSize = kDevModeSize;
    w32::EnumDisplaySettingsA(nullptr, w32::ENUM_CURRENT_SETTINGS, &g_displayMode);
}

// Needs a current GL context. Everything is reset first, so a context without an extension list
// leaves both features off. The swap function is looked up only when its extension is listed, and
// Flip still tests the pointer because the lookup can return null.
void DetectExtensions() {
    g_hasSwapControl = 0;
    g_hasTextureRectangle = 0;
    g_wglSwapIntervalEXT = nullptr;
    const char* extensions = plat::GetGlExtensions();
    if (extensions == nullptr) return;
    if (std::strstr(extensions, "GL_EXT_swap_control") != nullptr) g_hasSwapControl = 1;
    if (std::strstr(extensions, "GL_EXT_texture_rectangle") != nullptr ||
        std::strstr(extensions, "GL_NV_texture_rectangle") != nullptr) {
        g_hasTextureRectangle = 1;
    }
    if (g_hasSwapControl) {
        g_wglSwapIntervalEXT = reinterpret_cast<KSwapIntervalProc>(
            reinterpret_cast<void (*)()>(w32::wglGetProcAddress("wglSwapIntervalEXT")));
    }
}

}  // namespace

// Clears the hook and the quit flag, so a hook must be set after the object is built or it is
// lost.
KWindow::KWindow() {
    std::memset(&g_displayMode, 0, sizeof g_displayMode);
    g_fullScreen = 0;
    g_quitRequested = 0;
    g_messageHook = nullptr;
    KMiscTools::InitTimer();
}

// Returns false when the window or its GL context could not be made. A failed context does not
// stop the set-up: the window stays open, the GL calls guarded by g_hglrc are skipped if no
// context exists, and Destroy still has to release what was made.
bool KWindow::CreateGameWindow(int16_t width, int16_t height, int16_t depth, uint8_t windowed,
                               const char* title) {
    using namespace w32;
    if (title == nullptr) title = "";
    g_windowWidth = width;
    g_windowHeight = height;
    g_windowDepth = depth;
    KGraphic::SetScreenSize(width, height, depth);

    DWORD style;
    if (windowed == 0) {
        g_fullScreen = 1;
        ChangeDisplayMode(width, height, depth);
        style = WS_POPUP | WS_VISIBLE;
    } else {
        g_fullScreen = 0;
        // The two -1 sizes select the branch of ChangeDisplayMode that alters only the colour
        // depth.
        if (depth != -1) ChangeDisplayMode(-1, -1, depth);
        style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
    }

    WNDCLASSA windowClass{};
    windowClass.style = 0;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(kProgramIcon));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetStockObject(BLACK_BRUSH);
    windowClass.lpszMenuName = nullptr;
    // The title doubles as the class name, so CreateWindowExA below must be given the same string.
    windowClass.lpszClassName = title;
    RegisterClassA(&windowClass);

    // The requested size is the drawing area; the frame is added around it. If the frame adds 6 by
    // 32, 640 by 480 becomes 646 by 512, and on a 1920 by 1080 screen the window starts at 637,
    // 284. The screen size is read after any mode change, so it is the new one.
    RECT rect{0, 0, width, height};
    AdjustWindowRect(&rect, style, FALSE);
    const int adjustedWidth = rect.right - rect.left;
    const int adjustedHeight = rect.bottom - rect.top;
    const int left = (GetSystemMetrics(SM_CXSCREEN) - adjustedWidth) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - adjustedHeight) / 2;
    g_hwnd = CreateWindowExA(0, title, title, style, left, top, adjustedWidth, adjustedHeight,
                             nullptr, nullptr, nullptr, nullptr);
    if (g_hwnd == nullptr) return false;

    SetTitle(title);
    ShowWindow(g_hwnd, SW_SHOW);
    UpdateWindow(g_hwnd);
    KInput::Init(g_hwnd);

    const bool contextReady = CreateGLContext(depth);
    // Must follow the context's creation: wglGetProcAddress finds extension functions only while a
    // context is current.
    DetectExtensions();

    KGraphic::SetScreenSize(width, height, depth);
    KInput::Init(g_hwnd);
    KMiscTools::InitModuleFolder();

    if (g_hglrc != nullptr) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_LIGHTING);
    }
    // Shows the buffer just cleared to black. As waiting is allowed, this call can block until the
    // window comes to the front or a quit is requested.
    Flip(1, 1);
    if (g_hglrc != nullptr) {
        InitGL(width, height);
        glViewport(0, 0, width, height);
    }
    KGraphic::ResetView();
    return contextReady;
}

// The pixel format has to be set on the device context before wglCreateContext can use it. After a
// failure, the handles obtained so far stay in the globals, where Destroy finds them.
bool KWindow::CreateGLContext(int16_t depth) {
    g_hdc = w32::GetDC(g_hwnd);
    w32::PIXELFORMATDESCRIPTOR format;
    if (SetupPixelFormat(g_hdc, &format, depth) == 0) {
        KMiscTools::MessageBox("Could not select fixel format",
                               "OpenGl error : video drivers probably missing.");
        return false;
    }
    g_hglrc = w32::wglCreateContext(g_hdc);
    if (g_hglrc == nullptr) {
        KMiscTools::MessageBox("Could not create openGL Context", "OpenGl error");
        return false;
    }
    if (!w32::wglMakeCurrent(g_hdc, g_hglrc)) {
        KMiscTools::MessageBox("Could not make  openGL Context", "OpenGl error");
        return false;
    }
    return true;
}

// Returns the chosen format's index, or 0 when neither try finds one. The first try asks for
// acceleration by a generic driver, the second drops that wish.
int KWindow::SetupPixelFormat(w32::HDC dc, w32::PIXELFORMATDESCRIPTOR* format, int16_t depth) {
    using namespace w32;
    std::memset(format, 0, sizeof *format);
    format->nSize = sizeof *format;
    format->nVersion = 1;
    format->dwFlags = PFD_DOUBLEBUFFER | PFD_GENERIC_ACCELERATED;
    format->iPixelType = PFD_TYPE_RGBA;
    // Only the low byte is kept: 16 asks for 16 bits, while -1 asks for 255 and ChoosePixelFormat
    // settles for the closest match.
    format->cColorBits = static_cast<BYTE>(depth & 0xFF);
    int index = ChoosePixelFormat(dc, format);
    if (index == 0) {
        format->dwFlags = PFD_DOUBLEBUFFER;
        index = ChoosePixelFormat(dc, format);
    }
    if (index == 0) {
        KMiscTools::MessageBox("Could not initialize openGL", "Please install your video drivers");
        return 0;
    }
    SetPixelFormat(dc, index, format);
    return index;
}

// Takes two forms: positive sizes request a full mode at 75 Hz, otherwise the depth alone changes
// at the present frequency. CDS_FULLSCREEN makes the change temporary, so RestoreDisplayMode can
// go back to the stored desktop settings.
bool KWindow::ChangeDisplayMode(int16_t width, int16_t height, int16_t depth) {
    using namespace w32;
    DEVMODEA mode{};
    mode.dmSize = kDevModeSize;
    mode.dmBitsPerPel = static_cast<DWORD>(depth);
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    // Must come before the branch below, which copies the present frequency from g_displayMode.
    ReadCurrentDisplayMode();
    if (width > 0 && height > 0) {
        mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL | DM_DISPLAYFREQUENCY;
        mode.dmDisplayFrequency = 75;
    } else {
        // dmFields names the members Windows heeds, so this attempt ignores the -1 sizes stored
        // above.
        mode.dmFields = DM_BITSPERPEL | DM_DISPLAYFREQUENCY;
        mode.dmDisplayFrequency = g_displayMode.dmDisplayFrequency;
    }
    if (ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL) return true;
    // Second try at whatever frequency the driver offers for the mode.
    ReadCurrentDisplayMode();
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
    return ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}

void KWindow::RestoreDisplayMode() {
    w32::ChangeDisplaySettingsA(nullptr, 0);
}

w32::LRESULT KWindow::WindowProc(w32::HWND window, w32::UINT message, w32::WPARAM wParam,
                                 w32::LPARAM lParam) {
    using namespace w32;
    // The hook sees the message first, but its result is dropped: it can watch messages, not block
    // them.
    if (g_messageHook != nullptr) g_messageHook(window, message, wParam, lParam);
    switch (message) {
        case WM_DESTROY:
        case WM_CLOSE:
            // The window stays until Destroy; the main loop sees the flag and ends.
            g_quitRequested = 1;
            // Returning here keeps WM_CLOSE from DefWindowProcA, which would destroy the window at
            // once.
            return 0;
        case WM_PAINT: {
            // In front, the main loop repaints every frame anyway.
            if (IsForeground()) return 0;
            PAINTSTRUCT paint;
            // BeginPaint marks the area as painted; without it the background wait would receive
            // WM_PAINT again and again.
            BeginPaint(window, &paint);
            Flip(1, 1);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_ACTIVATEAPP:
            // g_hwnd is still null while CreateWindowExA runs, so an activation sent during
            // creation does not set the mode a second time.
            if (g_fullScreen && g_hwnd != nullptr && IsWindow(g_hwnd)) {
                // FALSE means another program is taking over: it gets the desktop's mode back and
                // the window is minimised. On return the game's mode is set again.
                if (wParam == FALSE) {
                    RestoreDisplayMode();
                    ShowWindow(g_hwnd, SW_MINIMIZE);
                } else {
                    ChangeDisplayMode(g_windowWidth, g_windowHeight, g_windowDepth);
                }
            }
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

// The context is released before it is deleted, and the device context goes back while its window
// still exists. Handles are tested and then cleared, so a second call or one after a failed
// creation skips what is not there.
void KWindow::Destroy() {
    KInput::ShowMouse();
    w32::wglMakeCurrent(nullptr, nullptr);
    if (g_hglrc != nullptr) w32::wglDeleteContext(g_hglrc);
    g_hglrc = nullptr;
    if (g_hdc != nullptr) w32::ReleaseDC(g_hwnd, g_hdc);
    g_hdc = nullptr;
    if (g_hwnd != nullptr && w32::IsWindow(g_hwnd)) w32::DestroyWindow(g_hwnd);
    g_hwnd = nullptr;
    // Keys of a window that is gone read as up.
    g_inputWindow = nullptr;
    RestoreDisplayMode();
    g_quitRequested = 1;
}

void KWindow::SetWindowProcHook(KWindowProcHook hook) {
    g_messageHook = hook;
}

bool KWindow::HasTextureRectangle() {
    return g_hasTextureRectangle != 0;
}

void KWindow::SetTitle(const char* title) {
    if (g_hwnd != nullptr) w32::SetWindowTextA(g_hwnd, title);
}

// Only the game window itself counts: while a message box of the same program is in front, this is
// false.
bool KWindow::IsForeground() {
    return g_hwnd != nullptr && w32::GetForegroundWindow() == g_hwnd;
}

// Leaves the modelview matrix selected, with both matrices at identity.
void InitGL(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glShadeModel(GL_SMOOTH);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    // With LEQUAL, something drawn later at the same depth covers what is already there, so flat
    // layers appear in drawing order.
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}
