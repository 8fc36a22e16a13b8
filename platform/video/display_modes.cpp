// Display modes: the desktop's mode, the list the display offers (or a test's fake list), and
// the full-screen switch. Colour depth belongs to the display server on Linux and is never
// matched; a 16-bit request only chooses a 16-bit GL visual. Switches are idempotent.
#include <SDL.h>

#include <cstring>
#include <vector>

#include "platform/test_video.h"
#include "platform/video/video_internal.h"
#include "platform/win32_window.h"

namespace {

using plat::test::DisplayMode;

// One record for the whole process, reached through Display(). The fakeModes list counts only
// while fake is set, and pendingMode has a meaning only while pending is set.
struct DisplayState {
    bool fake = false;
    std::vector<DisplayMode> fakeModes;
    bool pending = false;  // a full-screen mode has been accepted
    DisplayMode pendingMode{};
    int requestedDepth = 0;  // the colour depth last asked for (0 = the desktop's)
};

DisplayState& Display() {
    static DisplayState state;
    return state;
}

DisplayMode FromSdl(const SDL_DisplayMode& m) {
    return DisplayMode{m.w, m.h, m.refresh_rate, static_cast<int>(SDL_BITSPERPIXEL(m.format))};
}

// The list is built anew on each call. A mode SDL fails to describe is left out, so an index into
// the result need not be SDL's own index. When video cannot start the list is empty.
std::vector<DisplayMode> Modes() {
    DisplayState& d = Display();
    if (d.fake) return d.fakeModes;
    std::vector<DisplayMode> modes;
    if (!plat::video::EnsureVideo()) return modes;
    // On error SDL answers with a negative count, which runs the loop zero times and yields an
    // empty list.
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(0, i, &m) == 0) modes.push_back(FromSdl(m));
    }
    return modes;
}

void FillRecord(const DisplayMode& mode, w32::DEVMODEA* dm) {
    std::memset(dm, 0, sizeof(*dm));
    // Eight letters are copied without a terminator; the zeroed bytes after them end the string,
    // so the memset has to come first.
    std::memcpy(dm->dmDeviceName, "DISPLAY1", 8);
    dm->dmSize = sizeof(w32::DEVMODEA);
    dm->dmFields =
        w32::DM_BITSPERPEL | w32::DM_PELSWIDTH | w32::DM_PELSHEIGHT | w32::DM_DISPLAYFREQUENCY;
    dm->dmBitsPerPel = static_cast<w32::DWORD>(mode.bitsPerPixel);
    dm->dmPelsWidth = static_cast<w32::DWORD>(mode.width);
    dm->dmPelsHeight = static_cast<w32::DWORD>(mode.height);
    dm->dmDisplayFrequency = static_cast<w32::DWORD>(mode.refreshHz);
}

bool SameMode(const DisplayMode& a, const DisplayMode& b) {
    return a.width == b.width && a.height == b.height && a.refreshHz == b.refreshHz &&
           a.bitsPerPixel == b.bitsPerPixel;
}

// The first offered mode of the asked size (and frequency, when one is asked for).
bool FindMode(const w32::DEVMODEA& dm, DisplayMode* found) {
    // With 800x600 offered at 75 Hz and then at 60 Hz, a request without DM_DISPLAYFREQUENCY takes
    // the 75 Hz entry, and one that asks for 60 skips to the second. Depth is not compared here.
    bool wantRefresh = (dm.dmFields & w32::DM_DISPLAYFREQUENCY) != 0;
    for (const DisplayMode& m : Modes()) {
        if (static_cast<w32::DWORD>(m.width) != dm.dmPelsWidth) continue;
        if (static_cast<w32::DWORD>(m.height) != dm.dmPelsHeight) continue;
        if (wantRefresh && static_cast<w32::DWORD>(m.refreshHz) != dm.dmDisplayFrequency) continue;
        *found = m;
        return true;
    }
    return false;
}

// The way back to the desktop, taken when ChangeDisplaySettingsA gets a null mode. The depth wish
// is dropped together with the accepted mode.
w32::LONG Restore() {
    DisplayState& d = Display();
    d.pending = false;
    d.requestedDepth = 0;
    plat::video::ApplyFullScreen(nullptr);
    return w32::DISP_CHANGE_SUCCESSFUL;
}

}  // namespace

namespace plat::video {

bool DesktopMode(DisplayMode* mode) {
    DisplayState& d = Display();
    if (d.fake) {
        // The first fake mode plays the desktop, so the order of a test's list matters. An empty
        // list fails like a display that cannot be read.
        if (d.fakeModes.empty()) return false;
        *mode = d.fakeModes.front();
        return true;
    }
    if (!EnsureVideo()) return false;
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(0, &m) != 0) return false;
    *mode = FromSdl(m);
    return true;
}

int RequestedDepth() {
    return Display().requestedDepth;
}

bool FakeDisplayActive() {
    return Display().fake;
}

void ResetDisplay() {
    Display() = DisplayState{};
}

}  // namespace plat::video

namespace w32 {

BOOL EnumDisplaySettingsA(LPCSTR, DWORD modeIndex, DEVMODEA* mode) {
    if (!mode) return FALSE;
    DisplayMode m{};
    if (modeIndex == ENUM_CURRENT_SETTINGS) {
        // An accepted full-screen mode is reported as the current one; without it the desktop's
        // mode is the answer.
        if (Display().pending) {
            FillRecord(Display().pendingMode, mode);
            return TRUE;
        }
        if (!plat::video::DesktopMode(&m)) return FALSE;
        FillRecord(m, mode);
        return TRUE;
    }
    // The registry settings stay the desktop's even while a full-screen mode is pending.
    if (modeIndex == ENUM_REGISTRY_SETTINGS) {
        if (!plat::video::DesktopMode(&m)) return FALSE;
        FillRecord(m, mode);
        return TRUE;
    }
    std::vector<DisplayMode> modes = Modes();
    // Callers count up from 0 until FALSE, so this refusal is what ends their loop.
    if (modeIndex >= modes.size()) return FALSE;
    FillRecord(modes[modeIndex], mode);
    return TRUE;
}

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags) {
    if (!mode) return Restore();
    DisplayState& d = Display();
    // Both size flags are needed; a request with only one of them is handled as if it named no
    // size.
    bool sized = (mode->dmFields & DM_PELSWIDTH) && (mode->dmFields & DM_PELSHEIGHT);
    if (!sized) {
        // A depth alone: the display keeps its depth; the wish only picks the GL visual.
        if (!(mode->dmFields & DM_BITSPERPEL)) return DISP_CHANGE_BADMODE;
        DisplayMode desktop{};
        bool sameDepth = plat::video::DesktopMode(&desktop) &&
                         desktop.bitsPerPixel == static_cast<int>(mode->dmBitsPerPel);
        // The wish is kept even when the answer is a refusal: on a 32-bit desktop, asking for 16
        // without CDS_TEST stores 16 and returns DISP_CHANGE_BADMODE.
        if (!(flags & CDS_TEST)) d.requestedDepth = static_cast<int>(mode->dmBitsPerPel);
        return sameDepth ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_BADMODE;
    }
    DisplayMode found{};
    // The search comes before any write, so a refused size leaves the accepted mode and the depth
    // wish as they were.
    if (!FindMode(*mode, &found)) return DISP_CHANGE_BADMODE;
    if (flags & CDS_TEST) return DISP_CHANGE_SUCCESSFUL;
    if (mode->dmFields & DM_BITSPERPEL) d.requestedDepth = static_cast<int>(mode->dmBitsPerPel);
    if (!(d.pending && SameMode(d.pendingMode, found))) {
        d.pending = true;
        d.pendingMode = found;
    }
    // Called for a repeated request too. The pointer leads into the static record, not to the
    // local copy, so it outlives this call.
    plat::video::ApplyFullScreen(&d.pendingMode);
    return DISP_CHANGE_SUCCESSFUL;
}

}  // namespace w32

namespace plat::test {

void SetFakeDisplayModes(const std::vector<DisplayMode>& modes) {
    DisplayState& d = Display();
    d.fake = true;
    d.fakeModes = modes;
}

// Only the list goes; an accepted mode and the depth wish stay until Restore or ResetDisplay.
void ClearFakeDisplayModes() {
    DisplayState& d = Display();
    d.fake = false;
    d.fakeModes.clear();
}

// A null pointer is allowed and turns the call into a plain yes-or-no question.
bool PendingFullScreenMode(DisplayMode* mode) {
    const DisplayState& d = Display();
    if (!d.pending) return false;
    if (mode) *mode = d.pendingMode;
    return true;
}

}  // namespace plat::test
