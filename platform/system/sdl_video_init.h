// Starting SDL's video for the platform's windows (the game window and the dialog). Used only
// inside platform/: a video driver that draws on no screen counts as no display at all.
#pragma once

namespace plat {

// Starts SDL's video subsystem (one more reference each call). False when it cannot start or
// when SDL fell back to a driver that shows nothing (offscreen, dummy) without being asked to
// by SDL_VIDEODRIVER: with no display the windows must fail, not wait invisibly for input.
bool InitSdlVideo();

}  // namespace plat
