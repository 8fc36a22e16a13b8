// Starting SDL's video: refuses the screenless fallback drivers unless they were asked for.
#include "platform/system/sdl_video_init.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace plat {

bool InitSdlVideo() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool screenless = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 ||
                                                  std::strcmp(driver, "dummy") == 0);
    if (screenless && (asked == nullptr || std::strstr(asked, driver) == nullptr)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

}  // namespace plat
