// Mixing cost: the time the mixer takes per second of output with ten buffers playing at once,
// for buffers in the device's own format and for a mix of formats that need resampling.
// Prints figures only; it never fails on speed.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/dsound.h"
#include "platform/test_audio.h"

namespace {

using namespace w32;

// One PCM layout, with the rate in frames per second. MakeTone writes any depth other than 8 as
// 16-bit samples, so bits must be 8 or 16.
struct Format {
    WORD channels;
    WORD bits;
    DWORD rate;
};

// Returns null when the buffer can't be created, and an unfilled buffer that isn't playing when
// the lock fails. The caller releases what it gets.
IDirectSoundBuffer* MakeTone(IDirectSound* device, const Format& f, double hz) {
    WAVEFORMATEX wf = {};
    wf.wFormatTag = WAVE_FORMAT_PCM;
    wf.nChannels = f.channels;
    wf.nSamplesPerSec = f.rate;
    wf.wBitsPerSample = f.bits;
    // Bytes in one frame: 2 channels of 16 bits make 4, so a second at 44100 Hz takes 176400
    // bytes, which is also the buffer's length.
    wf.nBlockAlign = static_cast<WORD>(f.channels * f.bits / 8);
    wf.nAvgBytesPerSec = f.rate * wf.nBlockAlign;
    // One second of tone, looping, as long as a typical effect.
    DSBUFFERDESC desc = {20, 0x80E8, f.rate * wf.nBlockAlign, 0, &wf};
    IDirectSoundBuffer* b = nullptr;
    if (device->CreateSoundBuffer(&desc, &b, nullptr) != DS_OK) return nullptr;
    void* p = nullptr;
    DWORD n = 0;
    if (b->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER) != DS_OK) return b;
    auto* bytes = static_cast<uint8_t*>(p);
    for (DWORD frame = 0; frame < f.rate; ++frame) {
        const double v = std::sin(2.0 * 3.14159265358979 * hz * frame / f.rate) * 0.3;
        for (int c = 0; c < f.channels; ++c) {
            const size_t index = static_cast<size_t>(frame) * f.channels + c;
            if (f.bits == 8) {
                // 8-bit PCM is unsigned with silence at 128, so this tone swings between 90 and
                // 166.
                bytes[index] = static_cast<uint8_t>(128 + std::lround(v * 127));
            } else {
                const auto s = static_cast<int16_t>(std::lround(v * 32767));
                // index counts samples, so the byte offset is twice that.
                std::memcpy(bytes + 2 * index, &s, 2);
            }
        }
    }
    b->Unlock(p, n, nullptr, 0);
    // Volume and pan are in hundredths of a decibel: 6 dB down overall, and the right channel a
    // further 3 dB down.
    b->SetVolume(-600);
    b->SetPan(-300);
    // Looping keeps the one-second buffer sounding through all 60 seconds of the measurement.
    b->Play(0, 0, DSBPLAY_LOOPING);
    return b;
}

double MillisecondsPerSecond(IDirectSound* device, const std::vector<Format>& formats) {
    std::vector<IDirectSoundBuffer*> buffers;
    for (size_t i = 0; i < formats.size(); ++i) {
        // Ten buffers get pitches from 220 Hz to 715 Hz in steps of 55.
        buffers.push_back(MakeTone(device, formats[i], 220.0 + 55.0 * static_cast<double>(i)));
    }
    constexpr int kBlock = 512;  // the SDL callback's block
    constexpr int kSeconds = 60;
    // Stereo output needs two samples a frame, 1024 for a block.
    std::vector<int16_t> out(2 * kBlock);
    int64_t check = 0;
    const auto start = std::chrono::steady_clock::now();
    // Whole blocks only: 5168 of them make 2646016 frames, 16 more than 60 seconds, which is too
    // little to change the figure.
    for (int done = 0; done < 44100 * kSeconds; done += kBlock) {
        plat::test::MixFrames(kBlock, out.data());
        check += out[0];
    }
    const auto end = std::chrono::steady_clock::now();
    for (IDirectSoundBuffer* b : buffers) {
        // Entries are null where creation failed. Releasing the rest keeps this run's tones out of
        // the next measurement.
        if (b != nullptr) b->Release();
    }
    const double ms = std::chrono::duration<double, std::milli>(end - start).count();
    // Printed so the work cannot be optimised away.
    std::printf("mixer: %zu buffers, %d s of audio mixed (checksum %lld)\n", formats.size(),
                kSeconds, static_cast<long long>(check));
    return ms / kSeconds;
}

}  // namespace

int main() {
    // Chosen before the device is created; the measuring loop then pulls the sound itself through
    // MixFrames.
    plat::test::SetAudioOutput(plat::test::AudioOutput::Manual);
    IDirectSound* device = nullptr;
    if (DirectSoundCreate(nullptr, &device, nullptr) != DS_OK) {
        std::printf("mixer_bench: no manual sound device\n");
        return 1;
    }
    const std::vector<Format> native(10, Format{2, 16, 44100});
    const std::vector<Format> mixed = {
        {2, 16, 44100}, {1, 16, 44100}, {1, 16, 22050}, {2, 16, 48000}, {1, 8, 11025},
        {2, 8, 22050},  {1, 16, 32000}, {2, 16, 22050}, {1, 8, 44100},  {2, 16, 96000}};
    const double nativeCost = MillisecondsPerSecond(device, native);
    // A cost of 2 ms per second of audio prints as 1000 / 2 = 500 times real time.
    std::printf(
        "mixer: 10 buffers 16-bit stereo 44.1 kHz: %.3f ms per second of audio "
        "(%.0fx real time)\n",
        nativeCost, 1000.0 / nativeCost);
    const double mixedCost = MillisecondsPerSecond(device, mixed);
    std::printf(
        "mixer: 10 buffers of mixed formats and rates: %.3f ms per second of audio "
        "(%.0fx real time)\n",
        mixedCost, 1000.0 / mixedCost);
    device->Release();
    return 0;
}
