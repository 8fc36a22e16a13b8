// The buffer flags the game uses and a PCM format builder, shared by the sound-buffer tests.
#pragma once

#include "platform/dsound.h"

namespace sqtest {

constexpr w32::DWORD kGameFlags = w32::DSBCAPS_GLOBALFOCUS | w32::DSBCAPS_CTRLVOLUME |
                                  w32::DSBCAPS_CTRLPAN | w32::DSBCAPS_CTRLFREQUENCY |
                                  w32::DSBCAPS_LOCSOFTWARE;
constexpr w32::DWORD kMusicFlags = kGameFlags | w32::DSBCAPS_CTRLPOSITIONNOTIFY;

inline w32::WAVEFORMATEX Pcm(w32::WORD channels, w32::WORD bits, w32::DWORD rate) {
    w32::WAVEFORMATEX f = {};
    f.wFormatTag = w32::WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = bits;
    f.nBlockAlign = static_cast<w32::WORD>(channels * bits / 8);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    return f;
}

}  // namespace sqtest
