// The game's windows over SDL: window classes, the window registry, creation in the three
// styles the game uses, the foreground rule and the SDL event pump that feeds the message queue.
// Only this service's files touch SDL windows; no X11 or system window header is included.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/sdl_video_init.h"
#include "platform/test_mode.h"
#include "platform/test_video.h"
#include "platform/video/video_internal.h"
#include "platform/win32_system.h"
#include "platform/win32_window.h"

// The window record behind an HWND (and its device context).
struct w32::Window_ {
    SDL_Window* sdl = nullptr;
    // Zero when the record has no SDL window, as for one adopted with id 0; FindBySdlId never
    // matches zero.
    uint32_t sdlId = 0;
    // Set for every created or adopted window, since RegisterClassA and AdoptWindow refuse a null
    // procedure; the desktop sentinel has none.
    w32::WNDPROC procedure = nullptr;
    w32::DWORD style = 0;
    bool adopted = false;  // made by another service; it destroys the SDL window itself
    // Recorded at creation or adoption and not updated when the user moves the window, so
    // ClientOrigin asks SDL for the live position outside test mode.
    int x = 0;             // where it was placed, in screen pixels
    int y = 0;
    int width = 0;
    int height = 0;
};

namespace {

using w32::HWND;

// An HWND is the address of its Window_ record. Each record is allocated separately, so handles
// stay valid when the vector grows or erases a neighbour.
struct WindowState {
    std::map<std::string, w32::WNDCLASSA> classes;
    std::vector<std::unique_ptr<w32::Window_>> windows;
    HWND game = nullptr;  // the newest window made by CreateWindowExA
    bool videoUp = false;
    bool foregroundForced = true;  // test mode: the game window is in front unless told
    int fullScreenSwitches = 0;
};

// Built on first call, so code that runs during static initialisation can already use it.
WindowState& State() {
    static WindowState state;
    return state;
}

// It stays out of the registry, so IsWindow has to recognise it by address, and DestroyWindow
// turns it away.
w32::Window_ g_desktop;  // GetDesktopWindow's sentinel: exists, owns no SDL window

// Window class names match without regard to case, so both registration and lookup go through
// here. Only A to Z change, whatever the locale; null becomes an empty string.
std::string LowerCase(const char* text) {
    std::string out = text ? text : "";
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

HWND FindBySdlId(uint32_t id) {
    // Records without an SDL window carry id 0, and SDL uses 0 for events that belong to no
    // window. Without this test such an event would land on one of those records.
    if (id == 0) return nullptr;
    for (auto& w : State().windows) {
        if (w->sdlId == id) return w.get();
    }
    return nullptr;
}

// SDL_SetWindowFullscreen is called directly here, so leaving full screen for a message box does
// not add to fullScreenSwitches.
void* MessageBoxOwner(HWND owner) {
    if (!owner || !w32::IsWindow(owner) || !owner->sdl) return nullptr;
    // A box opened over an exclusive full-screen window would be hidden behind it.
    if (SDL_GetWindowFlags(owner->sdl) & SDL_WINDOW_FULLSCREEN) {
        SDL_SetWindowFullscreen(owner->sdl, 0);
    }
    return owner->sdl;
}

}  // namespace

namespace plat::video {

// May be called repeatedly: once video is up it returns at once, and after a failed start the next
// call tries again. The hints go in before SDL video starts so that they hold from the first
// window on.
bool EnsureVideo() {
    WindowState& s = State();
    if (s.videoUp) return true;
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");  // the engine minimises itself
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");      // the activating click is delivered
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");  // no mouse messages outside the client area
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");  // closing is the window's message
    SDL_SetHint(SDL_HINT_APP_NAME, "Squadlings");
    if (!plat::InitSdlVideo()) return false;
    // SDL 2 on a desktop starts with text input on; the game reads keys by scan code, so text
    // composition is not wanted.
    SDL_StopTextInput();
    plat::SetMessageBoxOwnerHook(&MessageBoxOwner);
    s.videoUp = true;
    return true;
}

}  // namespace plat::video

namespace {

using plat::video::EnsureVideo;

// The modifiers come from SDL's current keyboard state because SDL mouse events carry none. The
// held buttons are the caller's to supply, since motion and button events obtain them differently.
plat::video::InputEvent MouseEvent(plat::video::InputKind kind, int x, int y, uint32_t held) {
    plat::video::InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.leftHeld = (held & SDL_BUTTON_LMASK) != 0;
    e.middleHeld = (held & SDL_BUTTON_MMASK) != 0;
    e.rightHeld = (held & SDL_BUTTON_RMASK) != 0;
    SDL_Keymod mods = SDL_GetModState();
    e.shift = (mods & KMOD_SHIFT) != 0;
    e.ctrl = (mods & KMOD_CTRL) != 0;
    e.alt = (mods & KMOD_ALT) != 0;
    return e;
}

// Extra buttons, such as the side buttons of a mouse, become None; the event is still delivered.
plat::video::MouseButton ButtonOf(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return plat::video::MouseButton::Left;
        case SDL_BUTTON_MIDDLE:
            return plat::video::MouseButton::Middle;
        case SDL_BUTTON_RIGHT:
            return plat::video::MouseButton::Right;
        default:
            return plat::video::MouseButton::None;
    }
}

// Moves, resizes and the other window events fall to the default case and are dropped, as are
// events for windows outside the registry.
void TranslateWindowEvent(const SDL_WindowEvent& w) {
    HWND window = FindBySdlId(w.windowID);
    if (!window) return;
    plat::video::InputEvent e;
    switch (w.event) {
        case SDL_WINDOWEVENT_CLOSE:
            e.kind = plat::video::InputKind::Close;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            e.kind = plat::video::InputKind::Exposed;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            e.kind = plat::video::InputKind::FocusGained;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            e.kind = plat::video::InputKind::FocusLost;
            break;
        default:
            return;
    }
    plat::video::DeliverInputEvent(window, e);
}

// Modifiers are read from the event itself, so they are those of the moment the key changed, even
// if several events waited in SDL's queue.
void TranslateKey(const SDL_KeyboardEvent& k) {
    HWND window = FindBySdlId(k.windowID);
    if (!window) return;
    plat::video::InputEvent e;
    e.kind =
        k.type == SDL_KEYDOWN ? plat::video::InputKind::KeyDown : plat::video::InputKind::KeyUp;
    e.scanCode = static_cast<int>(k.keysym.scancode);  // SDL's scan codes are the HID usage ids
    e.repeat = k.repeat != 0;
    e.shift = (k.keysym.mod & KMOD_SHIFT) != 0;
    e.ctrl = (k.keysym.mod & KMOD_CTRL) != 0;
    e.alt = (k.keysym.mod & KMOD_ALT) != 0;
    plat::video::DeliverInputEvent(window, e);
}

void Translate(const SDL_Event& ev) {
    using plat::video::InputKind;
    // A scripted run sees only the messages its script posts; a signal still closes the game.
    if (plat::test::IsEnabled() && ev.type != SDL_QUIT) return;
    switch (ev.type) {
        case SDL_MOUSEMOTION: {
            HWND window = FindBySdlId(ev.motion.windowID);
            if (!window) return;
            plat::video::DeliverInputEvent(window, MouseEvent(InputKind::MouseMotion, ev.motion.x,
                                                              ev.motion.y, ev.motion.state));
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            HWND window = FindBySdlId(ev.button.windowID);
            if (!window) return;
            bool down = ev.type == SDL_MOUSEBUTTONDOWN;
            // SDL_GetMouseState gives the state after everything SDL has gathered, which may be
            // later than this event. A quick click can already read as released when its press is
            // handled, so the button that changed is forced on or off. Pressing right (mask 4)
            // with left (mask 1) held gives 5; releasing right gives 1.
            uint32_t held = SDL_GetMouseState(nullptr, nullptr);
            uint32_t mask = SDL_BUTTON(ev.button.button);
            held = down ? (held | mask) : (held & ~mask);
            auto e = MouseEvent(down ? InputKind::ButtonDown : InputKind::ButtonUp, ev.button.x,
                                ev.button.y, held);
            e.button = ButtonOf(ev.button.button);
            plat::video::DeliverInputEvent(window, e);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            TranslateKey(ev.key);
            return;
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(ev.window);
            return;
        case SDL_QUIT:
            // A quit request belongs to no window, so it becomes a Close for the newest created
            // window. Adopted windows do not receive it, and with no game window it is dropped.
            if (State().game) {
                plat::video::InputEvent e;
                e.kind = InputKind::Close;
                plat::video::DeliverInputEvent(State().game, e);
            }
            return;
        default:
            return;
    }
}

// The order matters: the procedure gets WM_DESTROY while the handle still passes IsWindow, then
// the SDL window goes, then queued messages are forgotten. Erasing the record comes last because
// it frees the memory the handle points to.
void DestroyRecord(HWND window, bool sendDestroy) {
    WindowState& s = State();
    if (sendDestroy && window->procedure) {
        window->procedure(window, w32::WM_DESTROY, 0, 0);
    }
    if (window->sdl && !window->adopted) SDL_DestroyWindow(window->sdl);
    plat::video::ForgetWindowMessages(window);
    // No older window takes over: GameWindow returns null until CreateWindowExA makes another.
    if (s.game == window) s.game = nullptr;
    s.windows.erase(std::remove_if(s.windows.begin(), s.windows.end(),
                                   [window](const auto& w) { return w.get() == window; }),
                    s.windows.end());
}

uint32_t CreationFlags(w32::DWORD style, const plat::test::DisplayMode* fullScreen) {
    uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared. A
    // pop-up with only a border still counts as a pop-up.
    bool popup = (style & w32::WS_POPUP) != 0 && (style & w32::WS_CAPTION) != w32::WS_CAPTION;
    // A window headed for full screen is created as an ordinary hidden one; CreateWindowExA
    // switches it through ApplyFullScreen afterwards.
    if (popup && !fullScreen) flags |= SDL_WINDOW_BORDERLESS;
    return flags;
}

// SDL reads the GL attributes when it creates the window, so they are set before each attempt.
// Null comes back only when both attempts fail.
SDL_Window* CreateSdlWindow(const char* title, int x, int y, int w, int h, uint32_t flags) {
    if (x == w32::CW_USEDEFAULT) x = SDL_WINDOWPOS_UNDEFINED;
    if (y == w32::CW_USEDEFAULT) y = SDL_WINDOWPOS_UNDEFINED;
    plat::video::SetGlAttributes(plat::video::RequestedDepth());
    SDL_Window* window = SDL_CreateWindow(title, x, y, w, h, flags);
    if (window) return window;
    // No visual with the asked colour sizes: take the display's own.
    plat::video::SetGlAttributes(0);
    return SDL_CreateWindow(title, x, y, w, h, flags);
}

// Looks through the first display only and writes to out only on a match. A refreshHz of 0 accepts
// any rate: 800 by 600 at 0 takes the first 800 by 600 entry, while 800 by 600 at 75 skips those
// at 60. An SDL error gives a negative count, so the loop does not run.
bool FindSdlMode(const plat::test::DisplayMode& want, SDL_DisplayMode* out) {
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
        if (m.w != want.width || m.h != want.height) continue;
        if (want.refreshHz != 0 && m.refresh_rate != want.refreshHz) continue;
        *out = m;
        return true;
    }
    return false;
}

}  // namespace

namespace plat::video {

// IsWindow comes before the handle is read, because a handle kept after its window was destroyed
// points to freed memory. IsWindow itself only compares addresses.
w32::WNDPROC ProcedureOf(w32::HWND window) {
    if (!window || window == &g_desktop || !w32::IsWindow(window)) return nullptr;
    return window->procedure;
}

bool VideoActive() {
    return State().videoUp;
}

// Moves SDL's events into the queue; waits up to waitMs for the first one when asked.
bool PumpSdlEvents(int waitMs) {
    // SDL's event calls need video to be up, so before EnsureVideo succeeds this returns at once,
    // without waiting out waitMs.
    if (!State().videoUp) return false;
    InvalidateCursorCache();
    SDL_Event ev;
    bool any = false;
    if (waitMs > 0 && SDL_WaitEventTimeout(&ev, waitMs)) {
        Translate(ev);
        any = true;
    }
    // After the first event the rest are drained without waiting. The result says that SDL had
    // events, not that messages were queued: Translate may have dropped them all, as it does for
    // most events in test mode.
    while (SDL_PollEvent(&ev)) {
        Translate(ev);
        any = true;
    }
    return any;
}

w32::HWND GameWindow() {
    return State().game;
}

// Null covers three cases: a handle no longer registered, the desktop sentinel, and an adopted
// window without an SDL window.
SDL_Window* SdlWindowOf(w32::HWND window) {
    if (!window || !w32::IsWindow(window)) return nullptr;
    return window->sdl;
}

// The client area's top left in screen pixels: where SDL has the window now, or in test mode
// where it was placed (so the virtual cursor does not depend on a window manager).
bool ClientOrigin(w32::HWND window, int* x, int* y) {
    *x = 0;
    *y = 0;
    // The outputs were zeroed first, so a caller that ignores the false result still reads 0, 0.
    if (!window || !w32::IsWindow(window)) return false;
    if (window->sdl && !plat::test::IsEnabled()) {
        SDL_GetWindowPosition(window->sdl, x, y);
        return true;
    }
    *x = window->x;
    *y = window->y;
    return true;
}

// Switches the game window in or out of full screen; does nothing when it is already so.
void ApplyFullScreen(const plat::test::DisplayMode* mode) {
    WindowState& s = State();
    if (!s.game || !s.game->sdl) return;
    SDL_Window* w = s.game->sdl;
    bool isFull = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0;
    // A null mode means return to the desktop. A window that is not full screen is left alone and
    // nothing is counted.
    if (!mode) {
        if (!isFull) return;
        ++s.fullScreenSwitches;
        SDL_SetWindowFullscreen(w, 0);
        return;
    }
    SDL_DisplayMode sdlMode;
    // With a fake display the real mode list is not consulted. When found is false sdlMode stays
    // unset, so the later uses all depend on found.
    bool found = !FakeDisplayActive() && FindSdlMode(*mode, &sdlMode);
    // The mode is set before the switch because SDL applies the window's display mode on entering
    // full screen. For a window already full screen this alone changes the resolution, and it is
    // not counted as a switch.
    if (found) {
        SDL_DisplayMode current;
        bool same = SDL_GetWindowDisplayMode(w, &current) == 0 && current.w == sdlMode.w &&
                    current.h == sdlMode.h && current.refresh_rate == sdlMode.refresh_rate;
        if (!same) SDL_SetWindowDisplayMode(w, &sdlMode);
    }
    if (isFull) return;
    ++s.fullScreenSwitches;
    // A fake mode has no real counterpart: the switch is only counted.
    if (found) SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN);
}

// Only the test-mode settings go back to their defaults; open windows and registered classes stay.
void ResetWindows() {
    State().foregroundForced = true;
    State().fullScreenSwitches = 0;
}

}  // namespace plat::video

namespace w32 {

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) return 0;
    std::string name = LowerCase(windowClass->lpszClassName);
    auto& classes = State().classes;
    if (classes.count(name)) return 0;  // already registered, as Windows answers
    WNDCLASSA copy = *windowClass;
    copy.lpszClassName = nullptr;  // the caller's text need not outlive the call
    copy.lpszMenuName = nullptr;
    classes[name] = copy;
    // Classes are not removed from the map, so each new one gets a distinct, non-zero atom: the
    // first is 0xC001, the second 0xC002.
    return static_cast<ATOM>(0xC000 + classes.size());
}

// The rectangle is left as it is because SDL_CreateWindow takes the size of the client area, not
// of the frame. A request for 640 by 480 therefore passes through to CreateWindowExA unchanged.
BOOL AdjustWindowRect(RECT* rect, DWORD, BOOL) {
    return rect ? TRUE : FALSE;
}

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN:
        case SM_CYSCREEN: {
            plat::test::DisplayMode mode{};
            // A full-screen mode that is pending wins over the desktop's, so code that sizes or
            // centres a window by these metrics gets the mode about to be used. With neither
            // available the answer is 0.
            if (!plat::test::PendingFullScreenMode(&mode) && !plat::video::DesktopMode(&mode)) {
                return 0;
            }
            return index == SM_CXSCREEN ? mode.width : mode.height;
        }
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
            return 17;
        case SM_CYCAPTION:
            return 19;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return 3;
        default:
            return 0;
    }
}

// The class must be registered first, as its procedure is copied into the record. Failure at any
// step returns null and leaves the registry and the game window as they were.
HWND CreateWindowExA(DWORD, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND, HMENU, HINSTANCE, LPVOID) {
    WindowState& s = State();
    auto cls = s.classes.find(LowerCase(className));
    if (cls == s.classes.end()) return nullptr;
    // EnsureVideo is tested last, so an unknown class or an empty size does not start SDL video.
    if (width <= 0 || height <= 0 || !EnsureVideo()) return nullptr;

    plat::test::DisplayMode pending{};
    bool popup = (style & WS_POPUP) != 0 && (style & WS_CAPTION) != WS_CAPTION;
    // Only a pop-up can go full screen; a captioned window stays in a window even while a
    // full-screen mode is pending.
    bool fullScreen = popup && plat::test::PendingFullScreenMode(&pending);
    const char* title = windowName ? windowName : "";
    SDL_Window* sdl = CreateSdlWindow(title, x, y, width, height,
                                      CreationFlags(style, fullScreen ? &pending : nullptr));
    if (!sdl) return nullptr;

    auto record = std::make_unique<Window_>();
    record->sdl = sdl;
    record->sdlId = SDL_GetWindowID(sdl);
    record->procedure = cls->second.lpfnWndProc;
    record->style = style;
    record->x = x == CW_USEDEFAULT ? 0 : x;
    record->y = y == CW_USEDEFAULT ? 0 : y;
    record->width = width;
    record->height = height;
    // The raw handle is taken before the record is moved into the registry, since the move leaves
    // record empty.
    HWND window = record.get();
    s.windows.push_back(std::move(record));
    // This must precede the next two steps: ApplyFullScreen acts on the game window, and
    // ShowWindow accepts only registered handles. The SDL window was created hidden, so the switch
    // to full screen comes before it is shown.
    s.game = window;
    if (fullScreen) plat::video::ApplyFullScreen(&pending);
    if (style & WS_VISIBLE) ShowWindow(window, SW_SHOW);
    return window;
}

BOOL ShowWindow(HWND window, int command) {
    SDL_Window* sdl = plat::video::SdlWindowOf(window);
    if (!sdl) return FALSE;
    // Read before the command runs: the flags give both the return value, which is the previous
    // visibility, and whether a minimised window needs restoring.
    uint32_t flags = SDL_GetWindowFlags(sdl);
    BOOL wasVisible = (flags & SDL_WINDOW_SHOWN) && !(flags & SDL_WINDOW_HIDDEN) ? TRUE : FALSE;
    switch (command) {
        case SW_HIDE:
            SDL_HideWindow(sdl);
            break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
            SDL_MinimizeWindow(sdl);
            break;
        case SW_MAXIMIZE:
            SDL_MaximizeWindow(sdl);
            break;
        case SW_RESTORE:
            SDL_RestoreWindow(sdl);
            break;
        default:
            SDL_ShowWindow(sdl);
            if (flags & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(sdl);
            // A newly shown window of the program comes to the front, as on Windows.
            if (command != SW_SHOWNA && command != SW_SHOWNOACTIVATE) SDL_RaiseWindow(sdl);
            // This gathers pending system events into SDL's own queue. They become window messages
            // only at the next PumpSdlEvents.
            SDL_PumpEvents();
            break;
    }
    return wasVisible;
}

// WM_PAINT is sent each time, without asking whether any part of the window needs painting.
BOOL UpdateWindow(HWND window) {
    if (!IsWindow(window) || window == &g_desktop) return FALSE;
    SendMessageA(window, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
    SDL_Window* sdl = plat::video::SdlWindowOf(window);
    // A valid handle with no SDL window, such as the desktop, reports success though there is no
    // title to change.
    if (!sdl) return IsWindow(window);
    SDL_SetWindowTitle(sdl, text ? text : "");
    return TRUE;
}

// Compares addresses and never reads through the handle, so the other functions can call it first
// on a handle whose record may be gone.
BOOL IsWindow(HWND window) {
    if (!window) return FALSE;
    if (window == &g_desktop) return TRUE;
    for (auto& w : State().windows) {
        if (w.get() == window) return TRUE;
    }
    return FALSE;
}

// Adopted windows are accepted too: their procedure gets WM_DESTROY and the record goes, but the
// SDL window is left to its owner.
BOOL DestroyWindow(HWND window) {
    if (!IsWindow(window) || window == &g_desktop) return FALSE;
    DestroyRecord(window, true);
    return TRUE;
}

// The closing path runs through here in stages: Alt+F4 sends WM_SYSCOMMAND, that posts WM_CLOSE,
// and WM_CLOSE destroys the window. A game procedure can stop it at any stage by not passing the
// message on.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SYSKEYDOWN:
            // Alt+F4 asks the window to close through its system menu.
            if (wParam == static_cast<WPARAM>(VK_F4) && (lParam & KF_ALTDOWN_BIT)) {
                SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            return 0;
        case WM_SYSCOMMAND:
            // Windows reserves the low four bits of a WM_SYSCOMMAND wParam, so they are masked
            // off: 0xF063 still compares equal to SC_CLOSE, 0xF060.
            if ((wParam & 0xFFF0) == SC_CLOSE) PostMessageA(window, WM_CLOSE, 0, 0);
            if ((wParam & 0xFFF0) == SC_MINIMIZE) ShowWindow(window, SW_MINIMIZE);
            return 0;
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        default:
            return 0;
    }
}

// A device context is the window handle itself, so nothing is allocated and a context is valid
// just as long as its window. ReleaseDC therefore only checks that the two match.
HDC GetDC(HWND window) {
    return IsWindow(window) ? window : nullptr;
}

int ReleaseDC(HWND window, HDC dc) {
    return IsWindow(window) && dc == window ? 1 : 0;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    if (!IsWindow(window) || !paint) return nullptr;
    std::memset(paint, 0, sizeof(*paint));
    paint->hdc = window;
    // The whole client area is always reported as needing paint, at the recorded size: a 640 by
    // 480 window gives 0, 0, 640, 480.
    paint->rcPaint = RECT{0, 0, window->width, window->height};
    return window;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT*) {
    return IsWindow(window);
}

// In test mode the answer follows SetForeground, so it does not depend on real focus. Otherwise it
// is the registered window with SDL's input focus, adopted ones included, or null when the focus
// is elsewhere.
HWND GetForegroundWindow() {
    WindowState& s = State();
    if (plat::test::IsEnabled()) return s.foregroundForced ? s.game : nullptr;
    for (auto& w : s.windows) {
        if (w->sdl && (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_INPUT_FOCUS)) return w.get();
    }
    return nullptr;
}

HWND GetDesktopWindow() {
    return &g_desktop;
}

namespace {
// Only the addresses of these tokens are used, as distinct non-null handles; their contents are
// not read.
char g_iconToken;
char g_cursorToken;
char g_brushTokens[6];
}  // namespace

HICON LoadIconA(HINSTANCE, LPCSTR) {
    return reinterpret_cast<HICON>(&g_iconToken);
}

HCURSOR LoadCursorA(HINSTANCE, LPCSTR) {
    return reinterpret_cast<HCURSOR>(&g_cursorToken);
}

HGDIOBJ GetStockObject(int object) {
    // NULL_BRUSH is 5 in Win32, so the accepted range 0 to 5 matches the six tokens.
    if (object < 0 || object > NULL_BRUSH) return nullptr;
    return reinterpret_cast<HGDIOBJ>(&g_brushTokens[object]);
}

}  // namespace w32

namespace plat {

// Registers a window that another service made, so that its SDL events and messages reach the
// given procedure. It does not become the game window. An id of 0 makes a record with no SDL
// window behind it; any other id needs video up and a live SDL window, or null is returned.
w32::HWND AdoptWindow(uint32_t sdlWindowId, w32::WNDPROC procedure) {
    if (!procedure) return nullptr;
    auto record = std::make_unique<w32::Window_>();
    record->procedure = procedure;
    record->adopted = true;
    if (sdlWindowId != 0 && State().videoUp) {
        record->sdl = SDL_GetWindowFromID(sdlWindowId);
        if (!record->sdl) return nullptr;
        record->sdlId = sdlWindowId;
        SDL_GetWindowPosition(record->sdl, &record->x, &record->y);
        SDL_GetWindowSize(record->sdl, &record->width, &record->height);
    } else if (sdlWindowId != 0) {
        return nullptr;
    }
    w32::HWND window = record.get();
    State().windows.push_back(std::move(record));
    return window;
}

// Handles from CreateWindowExA are ignored here. The procedure gets no WM_DESTROY, and the SDL
// window stays open for the service that owns it.
void ReleaseAdoptedWindow(w32::HWND window) {
    if (!w32::IsWindow(window) || !window->adopted) return;
    DestroyRecord(window, false);
}

void ShutdownVideo() {
    WindowState& s = State();
    // The GL contexts go first, while the windows they draw to still exist.
    video::DeleteAllContexts();
    while (!s.windows.empty()) DestroyRecord(s.windows.back().get(), false);
    // The records are removed even if video never started, because AdoptWindow with id 0 works
    // without it. Past this point the message box hook is taken out before SDL video stops, and
    // clearing videoUp lets EnsureVideo start it again.
    if (!s.videoUp) return;
    SetMessageBoxOwnerHook(nullptr);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    s.videoUp = false;
}

}  // namespace plat

namespace plat::test {

// Has an effect only in test mode, where GetForegroundWindow then answers null for false.
void SetForeground(bool gameWindowInFront) {
    State().foregroundForced = gameWindowInFront;
}

// Counts changes in and out of full screen made by ApplyFullScreen, including entries into a fake
// mode, since the last ResetVideo.
int FullScreenSwitchCount() {
    return State().fullScreenSwitches;
}

// Resets the state of each part of the service between tests without shutting SDL down or closing
// windows; ShutdownVideo does that.
void ResetVideo() {
    video::ResetQueue();
    video::ResetKeys();
    video::ResetCursor();
    video::ResetDisplay();
    video::ResetGl();
    video::ResetWindows();
}

}  // namespace plat::test
