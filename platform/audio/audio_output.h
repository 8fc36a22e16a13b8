// Between the sound service's mixer (mixer.cpp) and its output device (sdl_audio.cpp).
// Internal to platform/audio; the engine never calls these.
#pragma once

#include <cstdint>

namespace plat::audio {

// ---- sdl_audio.cpp ------------------------------------------------------------------------

// Opens the SDL output, paused, for 16-bit stereo; *rate gets the rate it runs at. False when
// no output can be opened.
bool OpenOutput(int* rate);
// Starts the output's callback (which calls Mix).
void StartOutput();
// Stops the callback and closes the output. Never called from the callback.
void CloseOutput();

// ---- mixer.cpp ----------------------------------------------------------------------------

// Mixes frames frames of 16-bit stereo into out: the callback's whole work.
void Mix(int16_t* out, int frames);

}  // namespace plat::audio
