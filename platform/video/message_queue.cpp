// The thread's message queue with the Windows queue rules, and the turning of input events into
// window messages. Needs no display: the SDL pump (window.cpp) only feeds it input events.
// It must never hand out more than one message per call.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <vector>

#include "platform/test_video.h"
#include "platform/video/video_internal.h"
#include "platform/win32_window.h"

namespace w32 {
namespace {

struct Queue {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<MSG> posted;
    std::vector<HWND> paintPending;  // at most one WM_PAINT per window
    bool quitPending = false;
    int quitCode = 0;
    std::set<int> keysDown;  // scan codes pressed while the window had focus
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

DWORD NowMs() {
    using namespace std::chrono;
    return static_cast<DWORD>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

MSG MakeMsg(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = NowMs();
    return msg;
}

bool Matches(const MSG& msg, HWND window, UINT first, UINT last) {
    if (window && msg.hwnd != window) return false;
    if (first == 0 && last == 0) return true;
    return msg.message >= first && msg.message <= last;
}

// A window's picture needs repainting: one low-priority WM_PAINT, delivered only when nothing
// else is queued. (A WM_PAINT posted by hand is an ordinary message, as on Windows.)
void InvalidateLocked(Queue& q, HWND window) {
    if (std::find(q.paintPending.begin(), q.paintPending.end(), window) == q.paintPending.end()) {
        q.paintPending.push_back(window);
    }
}

// Appends under the queue rules; the caller holds the lock.
void PostLocked(Queue& q, const MSG& msg) {
    // A fast mouse must not flood a pump that takes three messages a frame: a move directly
    // after a move of the same window replaces it.
    if (msg.message == WM_MOUSEMOVE && !q.posted.empty() &&
        q.posted.back().message == WM_MOUSEMOVE && q.posted.back().hwnd == msg.hwnd) {
        q.posted.back() = msg;
        return;
    }
    q.posted.push_back(msg);
}

// Takes the next message if there is one: posted messages first, then a paint, then the quit.
bool TakeLocked(Queue& q, MSG* out, HWND window, UINT first, UINT last, bool remove) {
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
        if (!Matches(*it, window, first, last)) continue;
        *out = *it;
        if (remove) q.posted.erase(it);
        return true;
    }
    for (auto it = q.paintPending.begin(); it != q.paintPending.end(); ++it) {
        MSG paint = MakeMsg(*it, WM_PAINT, 0, 0);
        if (!Matches(paint, window, first, last)) continue;
        *out = paint;
        if (remove) q.paintPending.erase(it);
        return true;
    }
    if (q.quitPending) {
        *out = MakeMsg(nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0);
        if (remove) q.quitPending = false;
        return true;
    }
    return false;
}

WPARAM MouseFlags(const plat::video::InputEvent& e) {
    WPARAM flags = 0;
    if (e.leftHeld) flags |= MK_LBUTTON;
    if (e.rightHeld) flags |= MK_RBUTTON;
    if (e.middleHeld) flags |= MK_MBUTTON;
    if (e.shift) flags |= MK_SHIFT;
    if (e.ctrl) flags |= MK_CONTROL;
    return flags;
}

WPARAM ButtonFlag(plat::video::MouseButton button) {
    switch (button) {
        case plat::video::MouseButton::Left:
            return MK_LBUTTON;
        case plat::video::MouseButton::Middle:
            return MK_MBUTTON;
        case plat::video::MouseButton::Right:
            return MK_RBUTTON;
        default:
            return 0;
    }
}

UINT ButtonMessage(plat::video::MouseButton button, bool down) {
    switch (button) {
        case plat::video::MouseButton::Left:
            return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        case plat::video::MouseButton::Middle:
            return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        case plat::video::MouseButton::Right:
            return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        default:
            return 0;
    }
}

LPARAM PointParam(int x, int y) {
    return MAKELPARAM(static_cast<WORD>(x & 0xFFFF), static_cast<WORD>(y & 0xFFFF));
}

// Keys Windows marks as extended: the arrow and editing blocks, right Ctrl and Alt, the
// keypad's Enter and divide, the Windows and menu keys, Num Lock.
bool IsExtendedScanCode(int sc) {
    return (sc >= 73 && sc <= 82) || sc == 83 || sc == 84 || sc == 88 || sc == 101 || sc == 227 ||
           sc == 228 || sc == 230 || sc == 231;
}

// Messages carry the side-blind codes for Shift, Ctrl and Alt, as on Windows.
WPARAM MessageKey(int vk) {
    if (vk == VK_LSHIFT || vk == VK_RSHIFT) return VK_SHIFT;
    if (vk == VK_LCONTROL || vk == VK_RCONTROL) return VK_CONTROL;
    if (vk == VK_LMENU || vk == VK_RMENU) return VK_MENU;
    return static_cast<WPARAM>(vk);
}

LPARAM KeyParam(const plat::video::InputEvent& e, bool up) {
    LPARAM lp = 1 | (static_cast<LPARAM>(e.scanCode & 0xFF) << 16);
    if (IsExtendedScanCode(e.scanCode)) lp |= KF_EXTENDED_BIT;
    if (e.alt) lp |= KF_ALTDOWN_BIT;
    if (up || e.repeat) lp |= KF_REPEAT_BIT;
    if (up) lp |= KF_UP_BIT;
    return lp;
}

void FeedKey(Queue& q, HWND window, const plat::video::InputEvent& e, bool down) {
    int vk = plat::video::VirtualKeyFromScanCode(e.scanCode);
    if (vk == 0) return;
    if (down) {
        q.keysDown.insert(e.scanCode);
    } else {
        // Windows sends no key-up for a key that went down while another window had focus.
        if (q.keysDown.erase(e.scanCode) == 0) return;
    }
    WPARAM key = MessageKey(vk);
    bool system = e.alt || key == VK_F10 || key == VK_MENU;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    PostLocked(q, MakeMsg(window, message, key, KeyParam(e, !down)));
}

}  // namespace

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window && !IsWindow(window)) return FALSE;
    if (message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(wParam));
        return TRUE;
    }
    Queue& q = TheQueue();
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        PostLocked(q, MakeMsg(window, message, wParam, lParam));
    }
    q.arrived.notify_all();
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    Queue& q = TheQueue();
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        q.quitPending = true;
        q.quitCode = exitCode;
    }
    q.arrived.notify_all();
}

BOOL PeekMessageA(MSG* msg, HWND window, UINT first, UINT last, UINT remove) {
    if (!msg) return FALSE;
    plat::video::PumpSdlEvents(0);
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    return TakeLocked(q, msg, window, first, last, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL GetMessageA(MSG* msg, HWND window, UINT first, UINT last) {
    if (!msg) return -1;
    Queue& q = TheQueue();
    for (;;) {
        if (PeekMessageA(msg, window, first, last, PM_REMOVE)) {
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
        // Wait for the display or for another thread's post, whichever comes first; the short
        // slices keep both sources served.
        if (plat::video::VideoActive()) {
            plat::video::PumpSdlEvents(10);
            continue;
        }
        std::unique_lock<std::mutex> lock(q.mutex);
        q.arrived.wait_for(lock, std::chrono::milliseconds(10));
    }
}

BOOL TranslateMessage(const MSG* msg) {
    // No character messages: nothing in the game reads them.
    return msg && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) ? TRUE : FALSE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg || !msg->hwnd) return 0;
    WNDPROC procedure = plat::video::ProcedureOf(msg->hwnd);
    if (!procedure) return 0;
    return procedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC procedure = plat::video::ProcedureOf(window);
    if (!procedure) return 0;
    return procedure(window, message, wParam, lParam);
}

}  // namespace w32

namespace plat::video {

// Drops what is queued for a window that no longer exists, as Windows does.
void ForgetWindowMessages(w32::HWND window) {
    auto& q = w32::TheQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.posted.erase(std::remove_if(q.posted.begin(), q.posted.end(),
                                  [window](const w32::MSG& m) { return m.hwnd == window; }),
                   q.posted.end());
    q.paintPending.erase(std::remove(q.paintPending.begin(), q.paintPending.end(), window),
                         q.paintPending.end());
}

void ResetQueue() {
    auto& q = w32::TheQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.posted.clear();
    q.paintPending.clear();
    q.quitPending = false;
    q.quitCode = 0;
    q.keysDown.clear();
}

void DeliverInputEvent(w32::HWND window, const InputEvent& e) {
    using namespace w32;
    if (!window) return;
    auto& q = TheQueue();
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        switch (e.kind) {
            case InputKind::MouseMotion:
                PostLocked(q, MakeMsg(window, WM_MOUSEMOVE, MouseFlags(e), PointParam(e.x, e.y)));
                break;
            case InputKind::ButtonDown:
            case InputKind::ButtonUp: {
                bool down = e.kind == InputKind::ButtonDown;
                UINT message = ButtonMessage(e.button, down);
                if (message == 0) break;
                WPARAM flags = MouseFlags(e);
                flags = down ? (flags | ButtonFlag(e.button)) : (flags & ~ButtonFlag(e.button));
                PostLocked(q, MakeMsg(window, message, flags, PointParam(e.x, e.y)));
                break;
            }
            case InputKind::KeyDown:
                FeedKey(q, window, e, true);
                break;
            case InputKind::KeyUp:
                FeedKey(q, window, e, false);
                break;
            case InputKind::Close:
                PostLocked(q, MakeMsg(window, WM_CLOSE, 0, 0));
                break;
            case InputKind::Exposed:
                InvalidateLocked(q, window);
                break;
            case InputKind::FocusGained:
                PostLocked(q, MakeMsg(window, WM_ACTIVATEAPP, TRUE, 0));
                break;
            case InputKind::FocusLost:
                q.keysDown.clear();
                PostLocked(q, MakeMsg(window, WM_ACTIVATEAPP, FALSE, 0));
                break;
        }
    }
    q.arrived.notify_all();
}

}  // namespace plat::video

namespace plat::test {

size_t QueuedMessageCount() {
    auto& q = w32::TheQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    return q.posted.size() + q.paintPending.size() + (q.quitPending ? 1 : 0);
}

}  // namespace plat::test
