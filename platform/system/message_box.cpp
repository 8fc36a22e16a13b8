// Message boxes for the engine's fatal start-up problems: SDL's simple box (which works before
// SDL is started) plus a line on stderr. In test mode nothing is shown: the box is recorded
// and answered OK, so no run ever waits for a click; the record keeps the latest boxes.
#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/test_mode.h"
#include "platform/test_system.h"
#include "platform/win32_system.h"

namespace {

// The latest boxes only: a run that loads thousands of levels must not grow without end.
constexpr size_t kMaxRecords = 256;

std::mutex g_recordMutex;
std::deque<plat::test::MessageBoxRecord> g_records;
std::atomic<plat::MessageBoxOwnerHook> g_ownerHook{nullptr};

Uint32 SdlIcon(w32::UINT type) {
    switch (type & 0xF0) {
        case w32::MB_ICONWARNING:
            return SDL_MESSAGEBOX_WARNING;
        case w32::MB_ICONINFORMATION:
            return SDL_MESSAGEBOX_INFORMATION;
        default:
            return SDL_MESSAGEBOX_ERROR;
    }
}

}  // namespace

namespace w32 {

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    // Windows shows "Error" for a box without a caption.
    std::string captionText = caption != nullptr ? caption : "Error";
    std::string bodyText = text != nullptr ? text : "";
    if (plat::test::IsEnabled()) {
        std::lock_guard<std::mutex> lock(g_recordMutex);
        if (g_records.size() >= kMaxRecords) g_records.pop_front();
        g_records.push_back({captionText, bodyText, type, owner != nullptr});
        return IDOK;
    }
    std::fprintf(stderr, "%s: %s\n", captionText.c_str(), bodyText.c_str());
    std::fflush(stderr);
    plat::MessageBoxOwnerHook hook = g_ownerHook.load();
    auto* parent = static_cast<SDL_Window*>(hook != nullptr ? hook(owner) : nullptr);
    if (SDL_ShowSimpleMessageBox(SdlIcon(type), captionText.c_str(), bodyText.c_str(), parent) !=
        0) {
        return 0;
    }
    return IDOK;
}

}  // namespace w32

namespace plat {

void SetMessageBoxOwnerHook(MessageBoxOwnerHook hook) {
    g_ownerHook.store(hook);
}

}  // namespace plat

namespace plat::test {

std::vector<MessageBoxRecord> MessageBoxes() {
    std::lock_guard<std::mutex> lock(g_recordMutex);
    return {g_records.begin(), g_records.end()};
}

void ClearMessageBoxes() {
    std::lock_guard<std::mutex> lock(g_recordMutex);
    g_records.clear();
}

}  // namespace plat::test
