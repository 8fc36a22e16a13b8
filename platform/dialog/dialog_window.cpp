// The dialog's own SDL window: drawn with an SDL_Renderer and SDL2_ttf text, its mouse and
// keys turned into the dialog's actions. Opens nothing when there is no display (the caller
// then returns -1) and leaves no event of its window behind for the game's queue.
#include <SDL.h>
#include <SDL_ttf.h>
#include <malloc.h>

#include "platform/dialog/dialog_record.h"
#include "platform/imagekit.h"
#include "platform/system/sdl_video_init.h"

namespace plat::dialog {

namespace {

// Draws a dialog record in an SDL window and turns the user's input into dialog actions.
// OpenWindow builds the window, its renderer and the textures of each control; RunWindow then
// alternates between handling events and redrawing until the record is marked ended, and
// CloseWindow releases what was built. Input reaches the dialog through Perform, whose call into
// the dialog procedure may end the dialog. Posted actions become SDL events in the same queue, so
// they take the path of real input. Drawing, moving and posting use r.window unchecked, so they
// belong between OpenWindow and CloseWindow.
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Near the height of an 8-point dialog font at 13-pixel dialog base units.
constexpr int kFontPixels = 11;

// What is drawn for one control: ready textures and their sizes in pixels. A null texture means
// there is nothing to draw. The textures belong to the window's renderer and are destroyed by
// CloseWindow before it.
struct ControlView {
    SDL_Texture* text = nullptr;
    int textW = 0;
    int textH = 0;
    SDL_Texture* picture = nullptr;
    int pictureW = 0;
    int pictureH = 0;
};

// The surface borrows the image's pixels without copying them, so img must live until the surface
// is freed. The texture has its own copy and may outlive both. The const_cast is there because SDL
// takes a plain pointer; the pixels are only read here.
SDL_Texture* TextureFromImage(SDL_Renderer* renderer, const Image& img) {
    if (!img.IsValid()) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.Rgba()),
                                                        img.GetWidth(), img.GetHeight(), 32,
                                                        img.GetWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    return t;
}

// w and h are written only once the text has been rendered. For empty text or a failed rendering
// they keep the caller's values, which are 0 for a new ControlView. The caller owns the texture.
SDL_Texture* TextTexture(SDL_Renderer* renderer, TTF_Font* font, const std::string& text, int& w,
                         int& h) {
    if (text.empty()) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{0, 0, 0, 255});
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    w = s->w;
    h = s->h;
    SDL_FreeSurface(s);
    return t;
}

// right and bottom lie just outside the rectangle, so plain differences give the size: {6, 13, 66,
// 39} becomes x 6, y 13, 60 wide and 26 high.
SDL_Rect ToSdl(const w32::RECT& r) {
    return SDL_Rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void Fill(SDL_Renderer* ren, const SDL_Rect& r, uint8_t red, uint8_t green, uint8_t blue) {
    SDL_SetRenderDrawColor(ren, red, green, blue, 255);
    SDL_RenderFillRect(ren, &r);
}

// A one-pixel bevel. SDL draws both end points of a line, hence the - 1 that keeps the far edges
// inside r. The second colour is drawn last and so takes the top-right and bottom-left corners.
// Light over dark looks raised, shadow over light looks sunken.
void Frame(SDL_Renderer* ren, const SDL_Rect& r, SDL_Color topLeft, SDL_Color bottomRight) {
    SDL_SetRenderDrawColor(ren, topLeft.r, topLeft.g, topLeft.b, 255);
    SDL_RenderDrawLine(ren, r.x, r.y, r.x + r.w - 1, r.y);
    SDL_RenderDrawLine(ren, r.x, r.y, r.x, r.y + r.h - 1);
    SDL_SetRenderDrawColor(ren, bottomRight.r, bottomRight.g, bottomRight.b, 255);
    SDL_RenderDrawLine(ren, r.x, r.y + r.h - 1, r.x + r.w - 1, r.y + r.h - 1);
    SDL_RenderDrawLine(ren, r.x + r.w - 1, r.y, r.x + r.w - 1, r.y + r.h - 1);
}

// The focus mark: a dotted rectangle, every other pixel dark.
void DottedRect(SDL_Renderer* ren, const SDL_Rect& r) {
    // Callers shrink a control's rectangle before passing it, so a very small control can arrive
    // here with a zero or negative size.
    if (r.w <= 0 || r.h <= 0) return;
    std::vector<SDL_Point> dots;
    for (int x = r.x; x < r.x + r.w; x += 2) {
        dots.push_back({x, r.y});
        dots.push_back({x, r.y + r.h - 1});
    }
    for (int y = r.y; y < r.y + r.h; y += 2) {
        dots.push_back({r.x, y});
        dots.push_back({r.x + r.w - 1, y});
    }
    SDL_SetRenderDrawColor(ren, 0, 0, 0, 255);
    SDL_RenderDrawPoints(ren, dots.data(), static_cast<int>(dots.size()));
}

// The right and bottom edges are outside, so two controls that touch share no pixel.
bool Inside(const SDL_Rect& r, int x, int y) {
    return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

}  // namespace

// Everything one open dialog window holds. The Record points to it from OpenWindow to CloseWindow.
// The null and false defaults mark stages not reached yet, which lets CloseWindow undo a
// half-finished opening.
struct WindowState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    TTF_Font* font = nullptr;
    // Kept apart from the window because events are still matched against it after the window is
    // destroyed.
    uint32_t windowId = 0;
    bool videoStarted = false;
    bool ttfStarted = false;
    // One entry per control, in the order of Record::controls; Render uses the same index for
    // both.
    std::vector<ControlView> views;
    int pressedControl = -1;  // index of the control the left button went down on
};

namespace {

constexpr SDL_Color kLight{255, 255, 255, 255};
constexpr SDL_Color kShadow{160, 160, 160, 255};
constexpr SDL_Color kDark{64, 64, 64, 255};

void DrawText(WindowState& w, const ControlView& v, int x, int y) {
    if (!v.text) return;
    SDL_Rect dst{x, y, v.textW, v.textH};
    SDL_RenderCopy(w.renderer, v.text, nullptr, &dst);
}

// How a control is shown besides its own state: the focus mark, and for a push button the
// dark default border.
struct Marks {
    bool focused = false;
    bool isDefault = false;
};

// The place and size come from ControlPixels, which the hit test uses too, so a control is
// clickable where it is drawn.
void DrawControl(WindowState& w, const Control& c, const ControlView& v, Marks marks) {
    const SDL_Rect r = ToSdl(ControlPixels(c));
    SDL_Renderer* ren = w.renderer;
    switch (c.controlTemplate.type) {
        case DialogControlType::StaticBitmap: {
            // The control fits its picture (inside the sunken frame, when it has one).
            const int inset = (c.controlTemplate.style & w32::SS_SUNKEN) ? 1 : 0;
            if (v.picture) {
                // A sunken control is two pixels larger than its picture each way: a 100 x 50
                // picture gives a 102 x 52 control, with the picture one pixel in from the corner.
                SDL_Rect dst{r.x + inset, r.y + inset, v.pictureW, v.pictureH};
                SDL_RenderCopy(ren, v.picture, nullptr, &dst);
            }
            if (inset) Frame(ren, r, kShadow, kLight);
            break;
        }
        case DialogControlType::PushButton: {
            Fill(ren, r, 225, 225, 225);
            if (marks.isDefault) {
                // The default border lies outside the raised edge, which moves in a pixel.
                SDL_SetRenderDrawColor(ren, 0, 0, 0, 255);
                SDL_RenderDrawRect(ren, &r);
                Frame(ren, SDL_Rect{r.x + 1, r.y + 1, r.w - 2, r.h - 2}, kLight, kDark);
            } else {
                Frame(ren, r, kLight, kDark);
            }
            // Centred both ways: text 31 wide on a button 75 wide starts 22 pixels in. Text wider
            // than the button gives a negative offset and sticks out on both sides.
            DrawText(w, v, r.x + (r.w - v.textW) / 2, r.y + (r.h - v.textH) / 2);
            if (marks.focused) DottedRect(ren, SDL_Rect{r.x + 3, r.y + 3, r.w - 6, r.h - 6});
            break;
        }
        case DialogControlType::AutoCheckBox: {
            // The box is at most 13 pixels and shrinks with a lower control. In a control 16 high
            // it is 13 on a side and starts one pixel down.
            const int side = std::min(13, r.h);
            const SDL_Rect box{r.x, r.y + (r.h - side) / 2, side, side};
            Fill(ren, box, 255, 255, 255);
            Frame(ren, box, kShadow, kLight);
            if (c.checked) {
                SDL_SetRenderDrawColor(ren, 0, 0, 0, 255);
                // Two passes one pixel apart make the tick two pixels thick. Its offsets are fixed
                // and reach from 3 to 9 across and 4 to 9 down, which suits the full 13-pixel box.
                for (int d = 0; d < 2; ++d) {
                    SDL_RenderDrawLine(ren, box.x + 3, box.y + 6 + d, box.x + 5, box.y + 8 + d);
                    SDL_RenderDrawLine(ren, box.x + 5, box.y + 8 + d, box.x + 9, box.y + 4 + d);
                }
            }
            // The text starts four pixels after the box and the focus mark two, which leaves the
            // mark a margin of two pixels on either side of the text.
            DrawText(w, v, r.x + side + 4, r.y + (r.h - v.textH) / 2);
            if (marks.focused) {
                // Around the text, kept inside the control.
                const int left = r.x + side + 2;
                const int right = std::min(r.x + r.w, left + v.textW + 4);
                DottedRect(ren, SDL_Rect{left, r.y, right - left, r.h});
            }
            break;
        }
    }
}

// Repaints the whole window from the record's current state, so a change to a check mark or the
// focus needs no redraw request of its own. Controls are drawn in template order, later ones over
// earlier ones.
void Render(Record& r) {
    WindowState& w = *r.window;
    SDL_SetRenderDrawColor(w.renderer, 240, 240, 240, 255);
    SDL_RenderClear(w.renderer);
    // One push button at a time shows the default border: the one Enter would press.
    const int defaultId = DefaultButtonId(r);
    for (size_t i = 0; i < r.controls.size(); ++i) {
        const Control& c = r.controls[i];
        Marks marks;
        marks.focused = static_cast<int>(i) == r.focus;
        marks.isDefault = c.controlTemplate.type == DialogControlType::PushButton &&
                          c.controlTemplate.id == defaultId;
        DrawControl(w, c, w.views[i], marks);
    }
    int width = 0;
    int height = 0;
    // The finished picture is read back for LastDialogFrame. This must come before
    // SDL_RenderPresent, after which the back buffer's contents are no longer defined. If reading
    // fails, the frame recorded before stays.
    if (SDL_GetRendererOutputSize(w.renderer, &width, &height) == 0 && width > 0 && height > 0) {
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
        if (SDL_RenderReadPixels(w.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                                 width * 4) == 0)
            RecordFrame(width, height, std::move(pixels));
    }
    SDL_RenderPresent(w.renderer);
}

// The control a click at (x, y) belongs to: the first in template order that takes clicks
// there; a picture lets the click through to whatever lies under it.
int ControlAt(Record& r, int x, int y) {
    for (size_t i = 0; i < r.controls.size(); ++i) {
        const Control& c = r.controls[i];
        if (Interactive(c) && Inside(ToSdl(ControlPixels(c)), x, y)) return static_cast<int>(i);
    }
    return -1;
}

bool OurWindow(const WindowState& w, uint32_t id) {
    return id == w.windowId;
}

// Perform can run the dialog procedure and so set r.ended, but the window stays open until
// RunWindow has returned, so w remains valid throughout. A quit event carries no window id and
// counts as closing this dialog. Key and mouse events of other windows are taken from the queue
// and ignored.
void HandleEvent(Record& r, const SDL_Event& e) {
    WindowState& w = *r.window;
    test::DialogAction a;
    switch (e.type) {
        case SDL_QUIT:
            a.type = test::DialogActionType::Close;
            Perform(r, a);
            break;
        case SDL_WINDOWEVENT:
            if (OurWindow(w, e.window.windowID) && e.window.event == SDL_WINDOWEVENT_CLOSE) {
                a.type = test::DialogActionType::Close;
                Perform(r, a);
            }
            break;
        case SDL_KEYDOWN: {
            if (!OurWindow(w, e.key.windowID)) break;
            const SDL_Keycode key = e.key.keysym.sym;
            const uint16_t mod = e.key.keysym.mod;
            if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
                a.type = test::DialogActionType::PressEnter;
            } else if (key == SDLK_ESCAPE) {
                a.type = test::DialogActionType::PressEscape;
            } else if (key == SDLK_TAB) {
                a.type = (mod & KMOD_SHIFT) ? test::DialogActionType::PressShiftTab
                                            : test::DialogActionType::PressTab;
            } else if (key == SDLK_SPACE && !e.key.repeat) {
                // Repeats are left out because a held Space would otherwise flip a check box again
                // and again.
                a.type = test::DialogActionType::PressSpace;
            } else if (key == SDLK_F4 && (mod & KMOD_ALT)) {
                a.type = test::DialogActionType::Close;
            } else {
                break;
            }
            Perform(r, a);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (OurWindow(w, e.button.windowID) && e.button.button == SDL_BUTTON_LEFT)
                w.pressedControl = ControlAt(r, e.button.x, e.button.y);
            break;
        case SDL_MOUSEBUTTONUP: {
            if (!OurWindow(w, e.button.windowID) || e.button.button != SDL_BUTTON_LEFT) break;
            // A click counts where the button went down and came up on the same control.
            const int at = ControlAt(r, e.button.x, e.button.y);
            const int pressed = w.pressedControl;
            // Cleared before the click is performed, so a later release without a press of its own
            // clicks nothing.
            w.pressedControl = -1;
            if (at >= 0 && at == pressed) {
                a.type = test::DialogActionType::Click;
                // From here the control is known by its id, and Click looks it up again: among
                // controls that share an id, the first one is clicked.
                a.id = r.controls[static_cast<size_t>(at)].controlTemplate.id;
                Perform(r, a);
            }
            break;
        }
        default:
            break;
    }
}

// For SDL_FilterEvents: 0 removes an event from the queue and 1 keeps it. Quit events are removed
// whatever raised them, as they name no window.
int FilterOurEvents(void* data, SDL_Event* e) {
    const uint32_t id = *static_cast<uint32_t*>(data);
    if (e->type == SDL_QUIT) return 0;
    if (e->type == SDL_WINDOWEVENT && e->window.windowID == id) return 0;
    if ((e->type == SDL_KEYDOWN || e->type == SDL_KEYUP) && e->key.windowID == id) return 0;
    if ((e->type == SDL_MOUSEBUTTONDOWN || e->type == SDL_MOUSEBUTTONUP) &&
        e->button.windowID == id)
        return 0;
    if (e->type == SDL_MOUSEMOTION && e->motion.windowID == id) return 0;
    return 1;
}

// Queues a left-button event at a point in the window's drawing area. The window id must be set,
// since HandleEvent ignores button events that carry another one. SDL copies the event, so a local
// will do.
void PushMouse(uint32_t type, uint32_t windowId, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = windowId;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

// Queues a key press. The zeroed event leaves repeat at 0, which HandleEvent requires for Space.
void PushKey(uint32_t windowId, SDL_Keycode key, uint16_t mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = windowId;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}

}  // namespace

// Each stage runs only if the one before it succeeded, so a failure anywhere ends with a null
// renderer and the single check below cleans up. On false, r.window is null again. The window
// stays hidden so that the procedure can handle WM_INITDIALOG, and move the window, before it is
// seen.
bool OpenWindow(Record& r) {
    auto* w = new WindowState();
    r.window = w;
    w->videoStarted = plat::InitSdlVideo();
    w->ttfStarted = w->videoStarted && TTF_Init() == 0;
    if (w->ttfStarted) w->font = TTF_OpenFont(kFontPath, kFontPixels);
    w32::RECT size{0, 0, r.dialogTemplate.cx, r.dialogTemplate.cy};
    // Dialog units become pixels with the fraction dropped: 200 x 100 units give 300 x 162.
    DialogUnitsToPixels(size);
    if (w->font) {
        w->window = SDL_CreateWindow(r.dialogTemplate.caption.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, std::max<int>(1, size.right),
                                     std::max<int>(1, size.bottom), SDL_WINDOW_HIDDEN);
    }
    if (w->window) {
        w->renderer = SDL_CreateRenderer(w->window, -1, 0);
        // When the default choice of driver gives no renderer, software rendering is asked for by
        // name.
        if (!w->renderer) w->renderer = SDL_CreateRenderer(w->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!w->renderer) {
        CloseWindow(r);
        return false;
    }
    w->windowId = SDL_GetWindowID(w->window);
    for (Control& c : r.controls) {
        ControlView v;
        v.text = TextTexture(w->renderer, w->font, c.controlTemplate.text, v.textW, v.textH);
        if (c.controlTemplate.type == DialogControlType::StaticBitmap &&
            !c.controlTemplate.pictureFile.empty()) {
            const Image img(c.controlTemplate.pictureFile.c_str(), CXIMAGE_FORMAT_BMP);
            v.picture = TextureFromImage(w->renderer, img);
            if (v.picture) {
                // The size is kept twice: in the view for drawing, and in the control so that
                // ControlPixels fits it to the picture. If the picture does not load, both stay 0
                // and the control keeps its template size.
                v.pictureW = c.pictureWidth = img.GetWidth();
                v.pictureH = c.pictureHeight = img.GetHeight();
            }
        }
        // Added even when both textures are null, so that views and controls keep the same
        // indices.
        w->views.push_back(v);
    }
    return true;
}

void RunWindow(Record& r) {
    // The procedure may already have ended the dialog during WM_INITDIALOG; the window is then
    // never shown.
    if (r.ended || !r.window) return;
    WindowState& w = *r.window;
    SDL_ShowWindow(w.window);
    SDL_RaiseWindow(w.window);
    Render(r);
    while (!r.ended) {
        SDL_Event e;
        // Waits at most 100 ms, so the window is redrawn regularly even without input. The events
        // already waiting are handled together before one redraw. Once the dialog ends, the rest
        // stay in the queue for CloseWindow to filter.
        if (SDL_WaitEventTimeout(&e, 100)) {
            HandleEvent(r, e);
            while (!r.ended && SDL_PollEvent(&e)) HandleEvent(r, e);
        }
        if (!r.ended) Render(r);
    }
}

// Also takes a window that OpenWindow only partly built, and does nothing when there is none. The
// order matters: textures go before their renderer, the renderer before its window, and the font
// before TTF_Quit.
void CloseWindow(Record& r) {
    WindowState* w = r.window;
    if (!w) return;
    for (ControlView& v : w->views) {
        if (v.text) SDL_DestroyTexture(v.text);
        if (v.picture) SDL_DestroyTexture(v.picture);
    }
    if (w->renderer) SDL_DestroyRenderer(w->renderer);
    if (w->window) {
        SDL_DestroyWindow(w->window);
        // The closed window's events (and the quit its closing may raise) are not the game's.
        SDL_PumpEvents();
        // Runs over the queue at once and keeps no hold on the id, so w may be deleted afterwards.
        // It has to come before the video subsystem is given up, while the event queue is still
        // sure to exist.
        SDL_FilterEvents(FilterOurEvents, &w->windowId);
    }
    if (w->font) TTF_CloseFont(w->font);
    if (w->ttfStarted) TTF_Quit();
    // SDL counts the starts of a subsystem, so this gives back only the dialog's own; video
    // started elsewhere keeps running.
    if (w->videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    delete w;
    r.window = nullptr;
    // The dialog's window, renderer and fonts leave megabytes of freed memory amid the heap,
    // which the allocator keeps for ever unless asked: the game that follows never needs it.
    malloc_trim(0);
}

void MoveDialogWindow(Record& r, int x, int y, int width, int height) {
    WindowState& w = *r.window;
    // The size given includes the frame; SDL sizes the drawing area, so the frame the window
    // manager reports is taken off (none without a window manager).
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(w.window, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    // With a frame of 30 at the top and 1 on each other side, a 300 x 200 window gets a drawing
    // area of 298 x 169. The size never drops below one pixel, however small the request.
    SDL_SetWindowSize(w.window, std::max(1, width - left - right),
                      std::max(1, height - top - bottom));
    // x and y name the frame's corner while SDL places the drawing area, so the position moves in
    // by the left and top borders.
    SDL_SetWindowPosition(w.window, x + left, y + top);
}

// Turns an action into the SDL events a user would cause. True means the action was accepted, not
// that it has happened: the dialog acts on it when RunWindow takes the events from the queue.
bool PostWindowAction(Record& r, const test::DialogAction& action) {
    WindowState& w = *r.window;
    switch (action.type) {
        case test::DialogActionType::SetCheck: {
            Control* c = FindControl(r, action.id);
            // A box already in the wanted state needs no event and counts as success; an unknown
            // id gives false. Otherwise one click flips the box to the wanted state.
            if (!c || c->checked == action.checked) return c != nullptr;
            [[fallthrough]];
        }
        case test::DialogActionType::Click: {
            Control* c = FindControl(r, action.id);
            if (!c) return false;
            const SDL_Rect rect = ToSdl(ControlPixels(*c));
            // The click is aimed at the control's centre and goes through ControlAt like a real
            // one, so an earlier control covering that point would receive it.
            const int x = rect.x + rect.w / 2;
            const int y = rect.y + rect.h / 2;
            PushMouse(SDL_MOUSEBUTTONDOWN, w.windowId, x, y);
            PushMouse(SDL_MOUSEBUTTONUP, w.windowId, x, y);
            return true;
        }
        case test::DialogActionType::PressEnter:
            PushKey(w.windowId, SDLK_RETURN);
            return true;
        case test::DialogActionType::PressEscape:
            PushKey(w.windowId, SDLK_ESCAPE);
            return true;
        case test::DialogActionType::PressTab:
            PushKey(w.windowId, SDLK_TAB);
            return true;
        case test::DialogActionType::PressShiftTab:
            // Shift travels inside the event, where HandleEvent reads it; the state of the real
            // keyboard plays no part.
            PushKey(w.windowId, SDLK_TAB, KMOD_LSHIFT);
            return true;
        case test::DialogActionType::PressSpace:
            PushKey(w.windowId, SDLK_SPACE);
            return true;
        case test::DialogActionType::Close: {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_CLOSE;
            e.window.windowID = w.windowId;
            // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
            // negative value on error, so only 1 counts as posted.
            return SDL_PushEvent(&e) == 1;
        }
    }
    return false;
}

}  // namespace plat::dialog
