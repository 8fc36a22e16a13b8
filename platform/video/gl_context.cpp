// The GL context on a game window: pixel format, context creation without a profile (the game
// draws in immediate mode), swap and swap interval, the extension string with the test filter,
// and back-buffer screenshots. Test hooks run inside the swap, before the picture is shown.
#include <GL/gl.h>
#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/test_mode.h"
#include "platform/test_system.h"
#include "platform/test_video.h"
#include "platform/video/video_internal.h"
#include "platform/win32_window.h"

// The context record behind an HGLRC.
struct w32::GLContext_ {
    SDL_GLContext sdl = nullptr;
    w32::HWND window = nullptr;
};

namespace {

// The contexts vector owns the records, while current only borrows one of them. The fields current
// and currentDc are set and cleared together, and a picture is presented only to the window they
// name.
struct GlState {
    std::vector<std::unique_ptr<w32::GLContext_>> contexts;
    w32::GLContext_* current = nullptr;
    w32::HDC currentDc = nullptr;
    std::vector<std::string> hidden;
    // Holds the text behind the pointer that GetGlExtensions returns, so it must outlive that
    // call.
    std::string filtered;
    plat::test::FrameCallback frameCallback;
    std::map<int, std::string> screenshots;  // frame number -> file
    int swaps = 0;
};

GlState& Gl() {
    static GlState state;
    return state;
}

// Only addresses are compared and the handle is never followed, so a handle already deleted can be
// tested here before anyone reads through it.
bool IsContext(w32::HGLRC context) {
    for (auto& c : Gl().contexts) {
        if (c.get() == context) return true;
    }
    return false;
}

w32::BOOL SwapIntervalShim(int interval) {
    // Test runs are paced by the virtual clock alone.
    if (plat::test::IsEnabled()) return w32::TRUE;
    // SDL reports success as 0, the reverse of a Windows BOOL.
    return SDL_GL_SetSwapInterval(interval) == 0 ? w32::TRUE : w32::FALSE;
}

// The value is the interval itself, not a truth value.
w32::BOOL GetSwapIntervalShim() {
    return SDL_GL_GetSwapInterval();
}

// Drops whole names only: with GL_A hidden, "GL_A GL_AB GL_C" becomes "GL_AB GL_C". Runs of spaces
// shrink to one, and the result has none at either end.
std::string Filter(const char* all, const std::vector<std::string>& hidden) {
    std::string out;
    std::string text = all;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(' ', pos);
        if (end == std::string::npos) end = text.size();
        std::string name = text.substr(pos, end - pos);
        if (!name.empty() && std::find(hidden.begin(), hidden.end(), name) == hidden.end()) {
            if (!out.empty()) out += ' ';
            out += name;
        }
        // After the last name this lands one past the end of the text, which the loop condition
        // accepts as finished.
        pos = end + 1;
    }
    return out;
}

void RunFrameHooks() {
    GlState& g = Gl();
    // SwapBuffers raises the count after the hooks, so the first present is frame 0.
    int frame = g.swaps;
    // The callback goes before the screenshot lookup, so it can still ask for a picture of the
    // very frame it is called for.
    if (g.frameCallback) g.frameCallback(frame);
    auto shot = g.screenshots.find(frame);
    if (shot != g.screenshots.end()) {
        plat::test::SaveBackBufferPng(shot->second);
        // A request is used up after one try, whether or not the file could be written.
        g.screenshots.erase(shot);
    }
}

}  // namespace

namespace plat::video {

// Sets the GL attributes the next window is made with: double buffered, no depth, stencil or
// alpha; 5-6-5 colour for a 16-bit wish, else 8 bits a channel (at least: the display decides).
void SetGlAttributes(int depthBits) {
    // SDL keeps these attributes globally from one window to the next, so old values are cleared
    // first.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    // There are three cases: 16 asks for 5-6-5, 0 (no wish) for 3-3-2, and any other depth for
    // 8-8-8. As these are minimums, 0 leaves the display free to give more.
    bool sixteen = depthBits == 16;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, sixteen ? 5 : (depthBits == 0 ? 3 : 8));
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, sixteen ? 6 : (depthBits == 0 ? 3 : 8));
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, sixteen ? 5 : (depthBits == 0 ? 2 : 8));
}

void DeleteAllContexts() {
    GlState& g = Gl();
    // The context is released before it is deleted, and the records are cleared last because the
    // loop still reads their SDL handles. Handles the game kept are refused by IsContext
    // afterwards.
    if (g.current) SDL_GL_MakeCurrent(nullptr, nullptr);
    g.current = nullptr;
    g.currentDc = nullptr;
    for (auto& c : g.contexts) SDL_GL_DeleteContext(c->sdl);
    g.contexts.clear();
}

// Clears the test hooks and restarts the frame count at 0. The contexts are left alone;
// DeleteAllContexts deals with those.
void ResetGl() {
    GlState& g = Gl();
    g.hidden.clear();
    g.frameCallback = nullptr;
    g.screenshots.clear();
    g.swaps = 0;
}

}  // namespace plat::video

namespace w32 {

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* format) {
    if (!plat::video::SdlWindowOf(dc) || !format) return 0;
    // The window's visual was chosen when it was made; the one format on offer is RGBA.
    if (format->iPixelType != PFD_TYPE_RGBA) return 0;
    // Format numbers start at 1, as 0 means failure. SetPixelFormat accepts no other number.
    return 1;
}

BOOL SetPixelFormat(HDC dc, int formatIndex, const PIXELFORMATDESCRIPTOR*) {
    return plat::video::SdlWindowOf(dc) && formatIndex == 1 ? TRUE : FALSE;
}

HGLRC wglCreateContext(HDC dc) {
    SDL_Window* window = plat::video::SdlWindowOf(dc);
    if (!window) return nullptr;
    // SDL makes a new context current as it creates it, so the earlier pair is noted first and put
    // back below.
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    SDL_GLContext made = SDL_GL_CreateContext(window);
    if (!made) return nullptr;
    // The interval applies to the current context, so it has to be set before the earlier one is
    // restored.
    if (plat::test::IsEnabled()) SDL_GL_SetSwapInterval(0);
    // A new context is not current until wglMakeCurrent says so.
    SDL_GL_MakeCurrent(previousWindow, previous);
    auto record = std::make_unique<GLContext_>();
    record->sdl = made;
    record->window = dc;
    // The plain pointer is the handle. The record sits on the heap, so moving its owner into the
    // vector, or the vector growing, does not change the address.
    HGLRC context = record.get();
    Gl().contexts.push_back(std::move(record));
    return context;
}

BOOL wglMakeCurrent(HDC dc, HGLRC context) {
    GlState& g = Gl();
    // A null context releases the current one, whatever dc is, and succeeds even if nothing was
    // current.
    if (!context) {
        if (g.current) SDL_GL_MakeCurrent(plat::video::SdlWindowOf(g.currentDc), nullptr);
        g.current = nullptr;
        g.currentDc = nullptr;
        return TRUE;
    }
    SDL_Window* window = plat::video::SdlWindowOf(dc);
    if (!window || !IsContext(context)) return FALSE;
    // The record changes only after SDL agrees, so a failed call leaves current and currentDc as
    // they were.
    if (SDL_GL_MakeCurrent(window, context->sdl) != 0) return FALSE;
    g.current = context;
    g.currentDc = dc;
    return TRUE;
}

BOOL wglDeleteContext(HGLRC context) {
    GlState& g = Gl();
    if (!IsContext(context)) return FALSE;
    // Released first, or current would go on pointing at a record that is erased below.
    if (g.current == context) wglMakeCurrent(nullptr, nullptr);
    SDL_GL_DeleteContext(context->sdl);
    g.contexts.erase(std::remove_if(g.contexts.begin(), g.contexts.end(),
                                    [context](const auto& c) { return c.get() == context; }),
                     g.contexts.end());
    return TRUE;
}

PROC wglGetProcAddress(LPCSTR name) {
    if (!name) return nullptr;
    std::string n = name;
    // The two interval functions are answered before the check for a context, so they can be
    // looked up without one. All other names need a current context.
    if (n == "wglSwapIntervalEXT") return reinterpret_cast<PROC>(&SwapIntervalShim);
    if (n == "wglGetSwapIntervalEXT") return reinterpret_cast<PROC>(&GetSwapIntervalShim);
    if (!Gl().current) return nullptr;
    return reinterpret_cast<PROC>(SDL_GL_GetProcAddress(name));
}

BOOL SwapBuffers(HDC dc) {
    GlState& g = Gl();
    SDL_Window* window = plat::video::SdlWindowOf(dc);
    if (!window) return FALSE;
    // A swap on another window than the one made current still counts as a frame, but it runs no
    // hooks, shows nothing and returns FALSE.
    bool drawable = g.current && g.currentDc == dc;
    if (plat::test::IsEnabled() && drawable) RunFrameHooks();
    // The virtual clock moves one frame per present even without a context, or the frame
    // limiter would wait for a clock that never advances.
    plat::test::OnSwap();
    ++g.swaps;
    if (!drawable) return FALSE;
    SDL_GL_SwapWindow(window);
    return TRUE;
}

}  // namespace w32

namespace plat {

const char* GetGlExtensions() {
    GlState& g = Gl();
    if (!g.current) return nullptr;
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // The driver's own text is returned unless a test has hidden something. A filtered text stays
    // valid only until the next filtered call.
    if (!all || !test::IsEnabled() || g.hidden.empty()) return all;
    g.filtered = Filter(all, g.hidden);
    return g.filtered.c_str();
}

}  // namespace plat

namespace plat::test {

void HideGlExtension(const std::string& name) {
    if (!name.empty()) Gl().hidden.push_back(name);
}

void ClearHiddenGlExtensions() {
    Gl().hidden.clear();
}

void SetFrameCallback(FrameCallback callback) {
    Gl().frameCallback = std::move(callback);
}

int SwapCount() {
    return Gl().swaps;
}

// A second request for the same frame replaces the path of the first.
void ScreenshotAtFrame(int frameNo, const std::string& path) {
    Gl().screenshots[frameNo] = path;
}

// The three outputs are written only on success; a failed call leaves them untouched.
bool ReadBackBuffer(std::vector<uint8_t>* rgba, int* width, int* height) {
    GlState& g = Gl();
    if (!rgba || !width || !height || !g.current) return false;
    SDL_Window* window = video::SdlWindowOf(g.currentDc);
    if (!window) return false;
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    if (w <= 0 || h <= 0) return false;
    // The game's own pack alignment and read buffer are saved here and put back after the read, so
    // a screenshot does not disturb its later reads.
    GLint packAlignment = 4;
    GLint readBuffer = GL_BACK;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    // Rows must be packed tightly to fit the buffer. With an alignment of 8, a picture 3 pixels
    // wide would take 16 bytes a row instead of 12 and run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    std::vector<uint8_t> bottomUp(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    glReadBuffer(static_cast<GLenum>(readBuffer));
    // GL counts rows from the bottom; pictures are stored top row first.
    size_t stride = static_cast<size_t>(w) * 4;
    rgba->resize(bottomUp.size());
    // With h = 3, output row 0 comes from row 2, row 1 from itself and row 2 from row 0.
    for (int y = 0; y < h; ++y) {
        std::copy_n(bottomUp.data() + static_cast<size_t>(h - 1 - y) * stride, stride,
                    rgba->data() + static_cast<size_t>(y) * stride);
    }
    *width = w;
    *height = h;
    return true;
}

bool SaveBackBufferPng(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0;
    int h = 0;
    if (!ReadBackBuffer(&rgba, &w, &h)) return false;
    return WritePng(path, rgba.data(), w, h);
}

namespace {

// The caller keeps ownership of the file and closes it on success and failure alike.
bool WritePngFile(FILE* file, const uint8_t* rgba, int width, int height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Made before setjmp, so an error jump does not pass over its construction and it is still
    // freed on return.
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows[static_cast<size_t>(y)] =
            const_cast<png_bytep>(rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4);
    }
    // With no error handler given, libpng reports a failure by jumping back here, so this must
    // stand before the calls that write.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePng(const std::string& path, const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0 || path.empty()) return false;
    // Written whole under a temporary name, then put in place, so no half picture is left.
    std::string temp = path + ".tmp";
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) return false;
    bool ok = WritePngFile(file, rgba, width, height);
    // The close comes first in the condition so that it runs even after a failed write. It also
    // flushes buffered data, so a full disk may show up only here.
    ok = std::fclose(file) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

}  // namespace plat::test
