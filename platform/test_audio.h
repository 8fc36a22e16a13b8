// Test hooks of the sound service: a manual output that a test mixes by hand (no SDL device,
// no timing), and read-only queries of the device's buffers. Compiled in always; the manual
// output is chosen in test mode or on request, never otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/dsound.h"

namespace plat::test {

// Which output the next DirectSoundCreate that opens a device uses.
enum class AudioOutput {
    FollowTestMode,  // manual while test mode is on, else the SDL device (the default)
    Manual,          // always manual
    Device,          // always the SDL device, in test mode too
};
void SetAudioOutput(AudioOutput output);

// Frames per second the device mixes at (44100 for the manual output); 0 without a device.
int AudioDeviceRate();
// True while a device is open and it is the manual one.
bool AudioDeviceIsManual();
// References held on the open device (one per buffer besides the device's own; a notify
// object holds its buffer); 0 without one.
int AudioDeviceReferences();

// Mixes frames frames of 16-bit stereo (2 × frames values, left first) into out exactly as the
// output device's callback does: cursors advance, buffers at their end stop, and the events
// whose offsets were reached are signalled before it returns. False, with out zeroed, when no
// manual device is open (a real device mixes on its own).
bool MixFrames(int frames, int16_t* out);

// What one buffer looks like at the moment of the query.
struct AudioBufferState {
    w32::DWORD status = 0;    // as GetStatus answers
    w32::DWORD position = 0;  // play cursor in bytes
    w32::LONG volume = 0;     // hundredths of a decibel
    w32::LONG pan = 0;
    double gainLeft = 0;  // amplitude factors the mixer applies, from volume and pan
    double gainRight = 0;
    w32::DWORD bytes = 0;  // buffer size
    w32::DWORD flags = 0;  // DSBCAPS_* it was made with
    w32::WAVEFORMATEX format = {};
    std::vector<w32::DSBPOSITIONNOTIFY> notifications;  // offsets as stored (block aligned)
    int openLocks = 0;                                  // regions locked and not yet unlocked
    uint64_t unlockCount = 0;  // Unlock calls that wrote back, since the buffer was made
};

// Buffers alive on the open device, in the order they were made.
size_t AudioBufferCount();
// The index-th buffer (creation order); false when there is no such buffer.
bool AudioBufferInfo(size_t index, AudioBufferState* state);
// The buffer behind an interface pointer; false when it is not a live buffer of the device.
bool AudioBufferInfo(const w32::IDirectSoundBuffer* buffer, AudioBufferState* state);
// Unlock calls that wrote back, over every buffer the process has made (a test waiting for the
// music's feeder to refill watches this move).
uint64_t AudioUnlockCount();

}  // namespace plat::test
