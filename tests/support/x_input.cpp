// XTest input and window look-up for real-window tests. Every request is finished before
// returning, so the X server has the input before the test waits for its effect. Look-ups,
// pictures and close requests go over an XCB connection, whose errors come back to the
// request that caused them; the Xlib connection only sends XTest input, which cannot fail.
// So nothing here ever touches Xlib's error handler, which is one for the whole process and
// which the program's own display library sets and restores from its own thread.
#include "tests/support/x_input.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace sqtest {

namespace {

using Clock = std::chrono::steady_clock;

void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

Clock::time_point Deadline(int timeoutMs) {
    return Clock::now() + std::chrono::milliseconds(timeoutMs);
}

// Frees what XCB handed back (a reply or an error) when it goes out of scope.
template <typename T>
struct Owned {
    explicit Owned(T* p = nullptr) : ptr(p) {}
    ~Owned() { std::free(ptr); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    T* operator->() const { return ptr; }
    explicit operator bool() const { return ptr != nullptr; }
    T* ptr;
};

// A request's reply, or an empty one when the request failed (its error is dropped: a
// window of the program can go away between the look-up and the next request).
template <typename Reply, typename Cookie>
Owned<Reply> ReplyOf(Reply* (*get)(xcb_connection_t*, Cookie, xcb_generic_error_t**),
                     xcb_connection_t* c, Cookie cookie) {
    xcb_generic_error_t* error = nullptr;
    Reply* reply = get(c, cookie, &error);
    std::free(error);
    return Owned<Reply>(reply);
}

xcb_window_t RootOf(xcb_connection_t* c) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    return it.rem ? it.data->root : 0;
}

bool HasTitle(xcb_connection_t* c, xcb_window_t w, const std::string& title) {
    const auto reply =
        ReplyOf(xcb_get_property_reply, c,
                xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024));
    if (!reply || reply->format != 8) return false;
    const int length = xcb_get_property_value_length(reply.ptr);
    return static_cast<size_t>(length) == title.size() &&
           std::memcmp(xcb_get_property_value(reply.ptr), title.data(), title.size()) == 0;
}

bool Viewable(xcb_connection_t* c, xcb_window_t w) {
    const auto reply = ReplyOf(xcb_get_window_attributes_reply, c, xcb_get_window_attributes(c, w));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

// Searches the tree below `top` for a viewable window with the title, the topmost first.
xcb_window_t FindTitled(xcb_connection_t* c, xcb_window_t top, const std::string& title,
                        xcb_window_t except) {
    const auto tree = ReplyOf(xcb_query_tree_reply, c, xcb_query_tree(c, top));
    if (!tree) return 0;
    const xcb_window_t* children = xcb_query_tree_children(tree.ptr);
    for (int i = xcb_query_tree_children_length(tree.ptr); i-- > 0;) {
        const xcb_window_t child = children[i];
        if (child != except && Viewable(c, child) && HasTitle(c, child, title)) return child;
        const xcb_window_t found = FindTitled(c, child, title, except);
        if (found) return found;
    }
    return 0;
}

bool Inside(xcb_connection_t* c, xcb_window_t inner, xcb_window_t outer) {
    while (inner && inner != outer) {
        const auto tree = ReplyOf(xcb_query_tree_reply, c, xcb_query_tree(c, inner));
        if (!tree || tree->parent == tree->root) return false;
        inner = tree->parent;
    }
    return inner == outer;
}

// A round trip: every request sent before it has been handled by the server.
void Sync(xcb_connection_t* c) {
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const auto reply =
        ReplyOf(xcb_intern_atom_reply, c,
                xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// How a picture's pixel value splits into red, green and blue: the window's visual.
struct Masks {
    uint32_t red = 0, green = 0, blue = 0;
};

bool VisualMasks(xcb_connection_t* c, xcb_visualid_t visual, Masks* out) {
    for (auto screen = xcb_setup_roots_iterator(xcb_get_setup(c)); screen.rem;
         xcb_screen_next(&screen)) {
        for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem;
             xcb_depth_next(&depth)) {
            for (auto v = xcb_depth_visuals_iterator(depth.data); v.rem; xcb_visualtype_next(&v)) {
                if (v.data->visual_id != visual) continue;
                *out = {v.data->red_mask, v.data->green_mask, v.data->blue_mask};
                return true;
            }
        }
    }
    return false;
}

uint8_t Channel(uint32_t value, uint32_t mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const uint32_t top = mask >> shift;
    return static_cast<uint8_t>(((value & mask) >> shift) * 255 / top);
}

}  // namespace

XInput::XInput() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    connection_ = c;
    Display* d = XOpenDisplay(nullptr);
    display_ = d;
    if (!d) return;
    int event = 0, error = 0, major = 0, minor = 0;
    xtest_ = XTestQueryExtension(d, &event, &error, &major, &minor);
}

XInput::~XInput() {
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
    if (connection_) xcb_disconnect(static_cast<xcb_connection_t*>(connection_));
}

bool XInput::Ok() const {
    return connection_ && display_ && xtest_;
}

unsigned long XInput::WaitForWindow(const std::string& title, int timeoutMs, unsigned long except) {
    auto* c = static_cast<xcb_connection_t*>(connection_);
    if (!c) return 0;
    const auto end = Deadline(timeoutMs);
    for (;;) {
        const xcb_window_t w = FindTitled(c, RootOf(c), title, static_cast<xcb_window_t>(except));
        if (w || Clock::now() >= end) return w;
        Pause(20);
    }
}

bool XInput::WaitForNoWindow(const std::string& title, int timeoutMs) {
    auto* c = static_cast<xcb_connection_t*>(connection_);
    if (!c) return false;
    const auto end = Deadline(timeoutMs);
    for (;;) {
        if (!FindTitled(c, RootOf(c), title, 0)) return true;
        if (Clock::now() >= end) return false;
        Pause(20);
    }
}

bool XInput::WaitForFocus(unsigned long window, int timeoutMs) {
    auto* c = static_cast<xcb_connection_t*>(connection_);
    if (!c) return false;
    const auto end = Deadline(timeoutMs);
    for (;;) {
        const auto focus = ReplyOf(xcb_get_input_focus_reply, c, xcb_get_input_focus(c));
        if (focus && (focus->focus == window || Inside(c, focus->focus, window))) return true;
        if (Clock::now() >= end) return false;
        Pause(20);
    }
}

bool XInput::Origin(unsigned long window, int* x, int* y) {
    auto* c = static_cast<xcb_connection_t*>(connection_);
    if (!c) return false;
    const auto reply =
        ReplyOf(xcb_translate_coordinates_reply, c,
                xcb_translate_coordinates(c, static_cast<xcb_window_t>(window), RootOf(c), 0, 0));
    if (!reply) return false;
    *x = reply->dst_x;
    *y = reply->dst_y;
    return true;
}

void XInput::MoveTo(int x, int y) {
    auto* d = static_cast<Display*>(display_);
    if (!d) return;
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    XSync(d, False);
}

void XInput::Warp(int x, int y) {
    auto* c = static_cast<xcb_connection_t*>(connection_);
    if (!c) return;
    xcb_warp_pointer(c, XCB_NONE, RootOf(c), 0, 0, 0, 0, static_cast<int16_t>(x),
                     static_cast<int16_t>(y));
    Sync(c);
}

void XInput::Click(int x, int y) {
    auto* d = static_cast<Display*>(display_);
    if (!d) return;
    MoveTo(x, y);
    Pause(30);  // the window sees the pointer enter before the press
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
}

bool XInput::Key(const std::string& keysym, const std::vector<std::string>& modifiers) {
    auto* d = static_cast<Display*>(display_);
    if (!d) return false;
    auto code = [d](const std::string& name) -> unsigned int {
        const KeySym sym = XStringToKeysym(name.c_str());
        return sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
    };
    // A key the keyboard does not have would be refused by the server: nothing is sent.
    if (!code(keysym)) return false;
    for (const std::string& m : modifiers)
        if (!code(m)) return false;
    for (const std::string& m : modifiers) XTestFakeKeyEvent(d, code(m), True, CurrentTime);
    XTestFakeKeyEvent(d, code(keysym), True, CurrentTime);
    XTestFakeKeyEvent(d, code(keysym), False, CurrentTime);
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m)
        XTestFakeKeyEvent(d, code(*m), False, CurrentTime);
    XSync(d, False);
    return true;
}

void XInput::RequestClose(unsigned long window) {
    auto* c = static_cast<xcb_connection_t*>(connection_);
    if (!c) return;
    xcb_client_message_event_t e;
    std::memset(&e, 0, sizeof e);
    e.response_type = XCB_CLIENT_MESSAGE;
    e.window = static_cast<xcb_window_t>(window);
    e.type = Atom(c, "WM_PROTOCOLS");
    e.format = 32;
    e.data.data32[0] = Atom(c, "WM_DELETE_WINDOW");
    e.data.data32[1] = XCB_CURRENT_TIME;
    const xcb_void_cookie_t sent = xcb_send_event_checked(c, 0, e.window, XCB_EVENT_MASK_NO_EVENT,
                                                          reinterpret_cast<char*>(&e));
    std::free(xcb_request_check(c, sent));
}

XInput::Picture XInput::Capture(unsigned long window) {
    Picture p;
    auto* c = static_cast<xcb_connection_t*>(connection_);
    if (!c) return p;
    const auto w = static_cast<xcb_window_t>(window);
    const auto geometry = ReplyOf(xcb_get_geometry_reply, c, xcb_get_geometry(c, w));
    const auto attributes =
        ReplyOf(xcb_get_window_attributes_reply, c, xcb_get_window_attributes(c, w));
    Masks masks;
    if (!geometry || !attributes || !VisualMasks(c, attributes->visual, &masks)) return p;
    const int width = geometry->width;
    const int height = geometry->height;
    const auto image =
        ReplyOf(xcb_get_image_reply, c,
                xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, static_cast<uint16_t>(width),
                              static_cast<uint16_t>(height), ~0u));
    // The test displays run at 24 bits in 32-bit pixels, least significant byte first.
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (!image || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return p;
    const size_t pixels = static_cast<size_t>(width) * height;
    if (static_cast<size_t>(xcb_get_image_data_length(image.ptr)) < pixels * 4) return p;
    const uint8_t* data = xcb_get_image_data(image.ptr);
    p.width = width;
    p.height = height;
    p.rgba.resize(pixels * 4);
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* in = data + i * 4;
        const uint32_t v = in[0] | in[1] << 8 | in[2] << 16 | static_cast<uint32_t>(in[3]) << 24;
        uint8_t* out = &p.rgba[i * 4];
        out[0] = Channel(v, masks.red);
        out[1] = Channel(v, masks.green);
        out[2] = Channel(v, masks.blue);
        out[3] = 255;
    }
    return p;
}

}  // namespace sqtest
