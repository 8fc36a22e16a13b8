// XTest input and window look-up for real-window tests. Every request is flushed and synced
// before returning, so the X server has the input before the test waits for its effect. One
// helper at a time: its connection's errors are told apart by a single global.
#include "tests/support/x_input.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <thread>

namespace sqtest {

namespace {

// Errors on the helper's own connection are expected (a window of the program can go away
// between the look-up and the next request) and only make that request fail; any other
// connection's errors go on to the handler that was there before.
Display* g_ours = nullptr;
XErrorHandler g_before = nullptr;

int IgnoreOurErrors(Display* d, XErrorEvent* e) {
    if (d == g_ours) return 0;
    return g_before ? g_before(d, e) : 0;
}

// The program's own display library may set its handler again when it starts or stops; this
// puts ours back in front of whatever is there now.
void EnsureHandler() {
    const XErrorHandler previous = XSetErrorHandler(IgnoreOurErrors);
    if (previous != IgnoreOurErrors) g_before = previous;
}

Display* Dpy(void* d) {
    EnsureHandler();
    return static_cast<Display*>(d);
}

bool HasTitle(Display* d, Window w, const std::string& title) {
    char* name = nullptr;
    if (!XFetchName(d, w, &name) || !name) return false;
    const bool same = title == name;
    XFree(name);
    return same;
}

// Searches the tree below `root` for a viewable window with the title.
Window FindTitled(Display* d, Window root, const std::string& title, Window except) {
    Window parent = 0;
    Window rootReturn = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, root, &rootReturn, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = count; i-- > 0 && !found;) {
        XWindowAttributes a;
        if (children[i] != except && XGetWindowAttributes(d, children[i], &a) &&
            a.map_state == IsViewable && HasTitle(d, children[i], title))
            found = children[i];
        else
            found = FindTitled(d, children[i], title, except);
    }
    if (children) XFree(children);
    return found;
}

bool Inside(Display* d, Window inner, Window outer) {
    while (inner && inner != outer) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(d, inner, &root, &parent, &children, &count)) return false;
        if (children) XFree(children);
        if (parent == root) return false;
        inner = parent;
    }
    return inner == outer;
}

void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

XInput::XInput() {
    Display* d = XOpenDisplay(nullptr);
    display_ = d;
    if (!d) return;
    g_ours = d;
    EnsureHandler();
    int event = 0, error = 0, major = 0, minor = 0;
    xtest_ = XTestQueryExtension(d, &event, &error, &major, &minor);
}

XInput::~XInput() {
    if (!display_) return;
    XCloseDisplay(Dpy(display_));
    g_ours = nullptr;
}

bool XInput::Ok() const {
    return display_ && xtest_;
}

unsigned long XInput::WaitForWindow(const std::string& title, int timeoutMs, unsigned long except) {
    Display* d = Dpy(display_);
    for (int waited = 0; d && waited <= timeoutMs; waited += 20) {
        const Window w = FindTitled(d, DefaultRootWindow(d), title, except);
        if (w) return w;
        Pause(20);
    }
    return 0;
}

bool XInput::WaitForFocus(unsigned long window, int timeoutMs) {
    Display* d = Dpy(display_);
    for (int waited = 0; d && waited <= timeoutMs; waited += 20) {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(d, &focus, &revert);
        if (focus == window || Inside(d, focus, window)) return true;
        Pause(20);
    }
    return false;
}

bool XInput::Origin(unsigned long window, int* x, int* y) {
    Display* d = Dpy(display_);
    Window child = 0;
    return d && XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, x, y, &child);
}

void XInput::MoveTo(int x, int y) {
    Display* d = Dpy(display_);
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    XSync(d, False);
}

void XInput::Warp(int x, int y) {
    Display* d = Dpy(display_);
    XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, x, y);
    XSync(d, False);
}

void XInput::Click(int x, int y) {
    Display* d = Dpy(display_);
    MoveTo(x, y);
    Pause(30);  // the window sees the pointer enter before the press
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
}

void XInput::Key(const std::string& keysym, const std::vector<std::string>& modifiers) {
    Display* d = Dpy(display_);
    auto code = [d](const std::string& name) {
        return XKeysymToKeycode(d, XStringToKeysym(name.c_str()));
    };
    for (const std::string& m : modifiers) XTestFakeKeyEvent(d, code(m), True, CurrentTime);
    XTestFakeKeyEvent(d, code(keysym), True, CurrentTime);
    XTestFakeKeyEvent(d, code(keysym), False, CurrentTime);
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m)
        XTestFakeKeyEvent(d, code(*m), False, CurrentTime);
    XSync(d, False);
}

void XInput::RequestClose(unsigned long window) {
    Display* d = Dpy(display_);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, window, False, NoEventMask, &e);
    XSync(d, False);
}

XInput::Picture XInput::Capture(unsigned long window) {
    Picture p;
    Display* d = Dpy(display_);
    XWindowAttributes a;
    if (!d || !XGetWindowAttributes(d, window, &a)) return p;
    XImage* image = XGetImage(d, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image) return p;
    p.width = a.width;
    p.height = a.height;
    p.rgba.resize(static_cast<size_t>(a.width) * a.height * 4);
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const unsigned long v = XGetPixel(image, x, y);
            uint8_t* out = &p.rgba[(static_cast<size_t>(y) * a.width + x) * 4];
            out[0] = static_cast<uint8_t>((v & image->red_mask) >> 16);
            out[1] = static_cast<uint8_t>((v & image->green_mask) >> 8);
            out[2] = static_cast<uint8_t>(v & image->blue_mask);
            out[3] = 255;
        }
    }
    XDestroyImage(image);
    return p;
}

}  // namespace sqtest
