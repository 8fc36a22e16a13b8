// The mixer's output through SDL audio: a 16-bit stereo device whose callback pulls Mix().
// The only file of the sound service that knows SDL; it holds no sound state of its own.
#include <SDL.h>

#include <cstdint>

#include "platform/audio/audio_output.h"

namespace {

SDL_AudioDeviceID g_output = 0;

constexpr int kOutputRate = 44100;
// About 11.6 ms a callback at 44.1 kHz.
constexpr Uint16 kOutputFrames = 512;

void Callback(void*, Uint8* stream, int length) {
    // The device is opened for 16-bit stereo: four bytes a frame.
    plat::audio::Mix(reinterpret_cast<int16_t*>(stream), length / 4);
}

}  // namespace

namespace plat::audio {

bool OpenOutput(int* rate) {
    if (g_output != 0) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec wanted = {};
    wanted.freq = kOutputRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kOutputFrames;
    wanted.callback = Callback;
    SDL_AudioSpec obtained = {};
    // Only the rate may differ: SDL converts any other difference for us.
    g_output =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (g_output == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    *rate = obtained.freq;
    return true;
}

void StartOutput() {
    if (g_output != 0) SDL_PauseAudioDevice(g_output, 0);
}

void CloseOutput() {
    if (g_output == 0) return;
    // Returns once the callback has finished its last call.
    SDL_CloseAudioDevice(g_output);
    g_output = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace plat::audio
