// The DirectSound-style device, buffers and notify objects over our own mixer: buffers of any
// 8/16-bit mono/stereo PCM format are resampled and summed into the device's 16-bit stereo.
// Knows nothing of SDL: the output (sdl_audio.cpp, or a test's MixFrames) pulls Mix().
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/dsound.h"
#include "platform/test_audio.h"
#include "platform/test_mode.h"
#include "platform/win32_system.h"

namespace {

using w32::BYTE;
using w32::DWORD;
using w32::HANDLE;
using w32::HRESULT;
using w32::LONG;
using w32::ULONG;
using w32::WAVEFORMATEX;

// Rate of a device without a real output, where the caller pulls the sound through MixFrames. It
// is also the divisor CreateSoundBuffer falls back on when no output rate is set, which keeps the
// step's division from a zero.
constexpr int kManualRate = 44100;
constexpr DWORD kMinRate = 100;
constexpr DWORD kMaxRate = 200000;
// Frames mixed per pass into the 32-bit sums kept on the stack.
constexpr int kChunkFrames = 256;
// Gains are fixed point with this many fraction bits.
constexpr int kGainBits = 24;

// One mutex for every buffer's state and for the list of buffers: the callback holds it while
// it mixes, every buffer method holds it while it reads or changes its buffer.
std::mutex g_mixMutex;
// Guards opening the device and its last release (never taken by the callback).
std::mutex g_deviceMutex;

// Counts successful Unlock calls over all buffers. It is atomic so that AudioUnlockCount can read
// it without taking the mix lock.
std::atomic<uint64_t> g_unlockCount{0};
// Read only when DirectSoundCreate opens a new device; changing it while a device lives has no
// effect on that device.
std::atomic<plat::test::AudioOutput> g_outputChoice{plat::test::AudioOutput::FollowTestMode};

class SoundDevice;
class SoundBuffer;

// A playing position that signals an event. The frame is what the mixer compares with its cursor;
// the offset is the same place in bytes, rounded down to a whole frame, and is only reported back
// in the test state.
struct Notification {
    uint32_t frame;
    DWORD offset;
    HANDLE event;
};

// A region handed out by Lock: the caller writes into this copy, Unlock writes it back.
struct LockedRegion {
    // The caller keeps raw pointers into this block, and its address identifies the lock in
    // Unlock. Being on the heap, it stays in place when the list of locks grows or is moved.
    std::unique_ptr<BYTE[]> memory;
    DWORD offset = 0;
    // Bytes from the offset towards the end of the ring; bytes2 counts those that wrap to the
    // ring's start. Both parts lie one after the other in memory.
    DWORD bytes1 = 0;
    DWORD bytes2 = 0;
};

// Everything the mixer reads and changes for one buffer; guarded by g_mixMutex.
struct Voice {
    WAVEFORMATEX format = {};
    DWORD flags = 0;
    DWORD bytes = 0;
    std::unique_ptr<BYTE[]> data;
    // Whole frames only: bytes divided by the block size. Bytes left over at the end are stored
    // but never played.
    uint32_t frames = 0;
    uint64_t position = 0;  // frames, 32.32 fixed point
    uint64_t step = 0;      // source frames per output frame, 32.32 fixed point
    bool playing = false;
    bool looping = false;
    LONG volume = 0;
    LONG pan = 0;
    // Derived from volume and pan by UpdateGains, which must run after either changes; the mixer
    // reads only these products and never the decibel values.
    int64_t gainLeft = int64_t{1} << kGainBits;
    int64_t gainRight = int64_t{1} << kGainBits;
    std::vector<Notification> notifications;
    std::vector<LockedRegion> locks;
    uint64_t unlockCount = 0;
};

// ---- State shared by the device, the buffers and the callback ---------------------------

std::vector<SoundBuffer*>& Buffers() {  // under g_mixMutex
    // Allocated once and never destroyed, so the list still exists if the callback or a late
    // Release uses it while static objects are torn down at exit.
    static auto* buffers = new std::vector<SoundBuffer*>;
    return *buffers;
}
int g_outputRate = 0;             // under g_mixMutex; 0 while no device is open
bool g_manual = false;            // under g_mixMutex
SoundDevice* g_device = nullptr;  // under g_deviceMutex

// ---- Decibels to gains -------------------------------------------------------------------

// Hundredths of a decibel to an amplitude factor: 10^(cB / 2000); the minimum is silence.
double CentibelGain(LONG centibels) {
    // Tested apart because the formula would still give a small factor above zero at the minimum.
    // Elsewhere -2000 gives 10^-1 = 0.1, and 0 gives 1.
    if (centibels <= w32::DSBVOLUME_MIN) return 0.0;
    return std::pow(10.0, static_cast<double>(centibels) / 2000.0);
}

int64_t FixedGain(double gain) {
    // A gain of 1.0 becomes 2^24 = 16777216, and 0.5 becomes 8388608.
    return std::llround(gain * static_cast<double>(1 << kGainBits));
}

// Combines volume and pan into one factor per side. With volume -600 and pan 1000 the level is
// about 0.501 and the left side's factor about 0.316, so left gets about 0.158 and right keeps
// 0.501. Once the voice is in the list of buffers, the caller must hold the mix lock.
void UpdateGains(Voice& voice) {
    double level = CentibelGain(voice.volume);
    // A pan lowers the far side only: left of centre lowers the right channel, and so on.
    double left = voice.pan > 0 ? CentibelGain(-voice.pan) : 1.0;
    double right = voice.pan < 0 ? CentibelGain(voice.pan) : 1.0;
    voice.gainLeft = FixedGain(level * left);
    voice.gainRight = FixedGain(level * right);
}

// ---- Formats -----------------------------------------------------------------------------

bool ValidFormat(const WAVEFORMATEX& f) {
    if (f.wFormatTag != w32::WAVE_FORMAT_PCM) return false;
    if (f.nChannels != 1 && f.nChannels != 2) return false;
    if (f.wBitsPerSample != 8 && f.wBitsPerSample != 16) return false;
    if (f.nSamplesPerSec < kMinRate || f.nSamplesPerSec > kMaxRate) return false;
    // The block size must agree with the other fields, since it turns byte offsets into frames
    // while SampleAt works from bits and channels; 16-bit stereo needs 2 * 16 / 8 = 4.
    return f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8;
}

// ---- Mixing ------------------------------------------------------------------------------

template <int Bits, int Channels>
int32_t SampleAt(const BYTE* data, uint32_t frame, int channel) {
    // Index counts samples, not bytes. A mono buffer ignores the channel, so both output sides
    // read the same sample.
    const size_t index = static_cast<size_t>(frame) * Channels + (Channels == 2 ? channel : 0);
    // Unsigned 8-bit data is centred on 128 and widened to the 16-bit range: 0 becomes -32768, 128
    // becomes 0 and 255 becomes 32512.
    if (Bits == 8) return (static_cast<int32_t>(data[index]) - 128) * 256;
    int16_t value;
    std::memcpy(&value, data + index * 2, sizeof value);  // stored least significant byte first
    return value;
}

// The next frame after the cursor's at the end of the buffer: the first one when looping,
// else the last one again (no blending into whatever follows).
uint32_t NextFrame(const Voice& voice, uint32_t frame) {
    if (frame + 1 < voice.frames) return frame + 1;
    return voice.looping ? 0 : frame;
}

// The events of notification offsets the cursor reached while it moved from frame `from`
// (already passed) to frame `to` (reached), counted without wrapping.
void CollectReached(const Voice& voice, uint64_t from, uint64_t to, std::vector<HANDLE>& fired) {
    // The start frame counts as passed because the previous pass already reported it; this keeps
    // an event from firing again when the cursor has not left its frame.
    const uint64_t length = voice.frames;
    for (const Notification& n : voice.notifications) {
        uint64_t first = n.frame;
        // Moves an offset that is already behind to its next pass around the ring. With 100
        // frames, from 95 and to 105, an offset at frame 3 becomes 103 and fires, while one at 95
        // becomes 195 and waits. An offset passed several times in one call is still added once.
        if (first <= from) first += ((from - first) / length + 1) * length;
        if (first <= to) fired.push_back(n.event);
    }
}

// Adds one voice to the sums and moves its cursor on. Sample size and channel count are template
// parameters, so the inner loop has no format to look up at run time. The caller holds the mix
// lock and has checked that the voice is playing.
template <int Bits, int Channels>
void MixVoice(Voice& voice, int32_t* sums, int frames, std::vector<HANDLE>& fired) {
    const BYTE* data = voice.data.get();
    const uint64_t end = static_cast<uint64_t>(voice.frames) << 32;
    uint64_t position = voice.position;
    const uint64_t startFrame = position >> 32;
    // Full turns made in this call. They let the end position be given to CollectReached as an
    // unwrapped frame number, so that it is never smaller than the start.
    uint64_t wraps = 0;
    bool ended = false;
    for (int i = 0; i < frames; ++i) {
        const uint32_t frame = static_cast<uint32_t>(position >> 32);
        const int64_t fraction = static_cast<int64_t>(position & 0xFFFFFFFFu);
        const uint32_t next = NextFrame(voice, frame);
        for (int c = 0; c < 2; ++c) {
            const int32_t a = SampleAt<Bits, Channels>(data, frame, c);
            const int32_t b = SampleAt<Bits, Channels>(data, next, c);
            // Blends linearly between neighbouring frames by the cursor's fraction: 100 and 200 at
            // fraction 0x80000000 give 150. The 64-bit fraction makes the product 64-bit, which a
            // 17-bit difference times 32 bits needs.
            const int64_t sample = a + (((b - a) * fraction) >> 32);
            const int64_t gain = c == 0 ? voice.gainLeft : voice.gainRight;
            // Half a unit of the fixed-point gain, so that the shift rounds to the nearest value:
            // a sample of 3 at gain 0.5 gives 2, not 1.
            const int64_t half = int64_t{1} << (kGainBits - 1);
            // Sums are not clipped here: loud voices may exceed 16 bits in between and cancel each
            // other out before Clip sees the total.
            sums[2 * i + c] += static_cast<int32_t>((sample * gain + half) >> kGainBits);
        }
        position += voice.step;
        if (position < end) continue;
        if (!voice.looping) {
            ended = true;
            // The rest of the sums is left as it is, so the ended voice adds silence there.
            break;
        }
        // A loop and not one subtraction, since a single step may cross a very short buffer more
        // than once: a 2-frame buffer at 200000 Hz into 44100 Hz moves about 4.5 frames per output
        // frame.
        while (position >= end) {
            position -= end;
            ++wraps;
        }
    }
    if (ended) {
        // Played to its end: stopped, cursor back at the start, the last frame reached.
        voice.playing = false;
        // Cleared with playing so that the state matches the one Stop leaves. The reset position
        // makes the next Play start from the beginning.
        voice.looping = false;
        voice.position = 0;
        CollectReached(voice, startFrame, voice.frames - 1, fired);
        return;
    }
    voice.position = position;
    CollectReached(voice, startFrame, wraps * voice.frames + (position >> 32), fired);
}

// Picks the MixVoice instance for the voice's format. The last case takes 16-bit stereo without a
// test, which holds because CreateSoundBuffer admits only the four combinations.
void MixAnyVoice(Voice& voice, int32_t* sums, int frames, std::vector<HANDLE>& fired) {
    const bool eight = voice.format.wBitsPerSample == 8;
    const bool mono = voice.format.nChannels == 1;
    if (eight && mono) return MixVoice<8, 1>(voice, sums, frames, fired);
    if (eight) return MixVoice<8, 2>(voice, sums, frames, fired);
    if (mono) return MixVoice<16, 1>(voice, sums, frames, fired);
    MixVoice<16, 2>(voice, sums, frames, fired);
}

int16_t Clip(int32_t sum) {
    return static_cast<int16_t>(std::clamp<int32_t>(sum, INT16_MIN, INT16_MAX));
}

// ---- The objects -------------------------------------------------------------------------

class SoundNotify final : public w32::IDirectSoundNotify {
public:
    // Holds a reference on its buffer for its whole life, so the buffer outlives the notify object
    // even when the game releases the buffer first.
    explicit SoundNotify(SoundBuffer* buffer);
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override;
    HRESULT SetNotificationPositions(DWORD count, const w32::DSBPOSITIONNOTIFY* positions) override;

private:
    std::atomic<ULONG> refs{1};
    SoundBuffer* buffer;
};

// The single open device. Its count is changed under the device lock together with g_device, so
// DirectSoundCreate cannot hand out a device whose last reference is just going away.
class SoundDevice final : public w32::IDirectSound {
public:
    explicit SoundDevice(bool manual) : manual(manual) {}
    ULONG AddRef() override {
        std::lock_guard<std::mutex> lock(g_deviceMutex);
        return ++refs;
    }
    ULONG Release() override;
    HRESULT SetCooperativeLevel(w32::HWND, DWORD level) override {
        // Only the range of the level is checked; the window is ignored and the level changes
        // nothing in the mixing.
        if (level < w32::DSSCL_NORMAL || level > w32::DSSCL_WRITEPRIMARY)
            return w32::DSERR_INVALIDPARAM;
        return w32::DS_OK;
    }
    HRESULT SetSpeakerConfig(DWORD config) override {
        speakerConfig = config;
        return w32::DS_OK;
    }
    HRESULT CreateSoundBuffer(const w32::DSBUFFERDESC* description,
                              w32::IDirectSoundBuffer** buffer, void* outer) override;

    // Both only under g_deviceMutex.
    ULONG References() const { return refs; }
    // For DirectSoundCreate, which already holds the device lock; AddRef would lock the same
    // non-recursive mutex a second time.
    ULONG AddRefLocked() { return ++refs; }

private:
    ULONG refs = 1;  // under g_deviceMutex
    bool manual;
    std::atomic<DWORD> speakerConfig{w32::DSSPEAKER_STEREO};
};

// A playable buffer: its methods change the voice under the mix lock and the callback reads the
// same voice through State. The count is atomic because AddRef and Release work on it without that
// lock.
class SoundBuffer final : public w32::IDirectSoundBuffer {
public:
    // Taking the device reference locks g_deviceMutex, so a buffer must not be made while
    // g_mixMutex is held: the order elsewhere is the device lock first, then the mix lock.
    SoundBuffer(SoundDevice* device, Voice voice) : device(device), voice(std::move(voice)) {
        device->AddRef();
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override;
    HRESULT QueryInterface(w32::REFIID iid, w32::LPVOID* object) override;
    HRESULT Lock(DWORD offset, DWORD bytes, w32::LPVOID* part1, DWORD* bytes1, w32::LPVOID* part2,
                 DWORD* bytes2, DWORD flags) override;
    HRESULT Unlock(w32::LPVOID part1, DWORD bytes1, w32::LPVOID part2, DWORD bytes2) override;
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT Stop() override;
    HRESULT SetCurrentPosition(DWORD position) override;
    HRESULT GetCurrentPosition(DWORD* play, DWORD* write) override;
    HRESULT SetVolume(LONG volume) override;
    HRESULT GetVolume(LONG* volume) override;
    HRESULT SetPan(LONG pan) override;
    HRESULT GetPan(LONG* pan) override;
    HRESULT GetStatus(DWORD* status) override;
    HRESULT Restore() override { return w32::DS_OK; }

    HRESULT SetNotifications(DWORD count, const w32::DSBPOSITIONNOTIFY* positions);
    // The mixer's and the test queries' view; only under g_mixMutex.
    Voice& State() { return voice; }

private:
    // The cursor in bytes, at the start of its current frame; the fraction between frames is
    // dropped. Needs the mix lock.
    DWORD PlayCursor() const {
        return static_cast<DWORD>(voice.position >> 32) * voice.format.nBlockAlign;
    }

    std::atomic<ULONG> refs{1};
    SoundDevice* device;
    Voice voice;  // under g_mixMutex
};

// ---- Notify ------------------------------------------------------------------------------

SoundNotify::SoundNotify(SoundBuffer* buffer) : buffer(buffer) {
    buffer->AddRef();
}

ULONG SoundNotify::Release() {
    const ULONG left = --refs;
    if (left > 0) return left;
    // Copied to a local because the member is gone after the delete. The buffer is released last,
    // as this may delete it too.
    SoundBuffer* owner = buffer;
    delete this;
    owner->Release();
    return 0;
}

HRESULT SoundNotify::SetNotificationPositions(DWORD count,
                                              const w32::DSBPOSITIONNOTIFY* positions) {
    return buffer->SetNotifications(count, positions);
}

// ---- Buffer ------------------------------------------------------------------------------

ULONG SoundBuffer::Release() {
    const ULONG left = --refs;
    if (left > 0) return left;
    {
        // Waits for a running mix to finish and takes the buffer off the list, so the callback
        // can't reach it once it is deleted. The lock ends with this block because the device's
        // Release takes the device lock, which must not be taken inside the mix lock.
        std::lock_guard<std::mutex> lock(g_mixMutex);
        auto& list = Buffers();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    SoundDevice* owner = device;
    delete this;
    owner->Release();
    return 0;
}

// Offers only the notify interface, and only on buffers made with the position-notify flag. The
// object comes back with one reference, which belongs to the caller; the output pointer is null on
// other results.
HRESULT SoundBuffer::QueryInterface(w32::REFIID iid, w32::LPVOID* object) {
    if (object == nullptr) return w32::DSERR_INVALIDPARAM;
    *object = nullptr;
    if (iid != w32::IID_IDirectSoundNotify) return w32::E_NOINTERFACE;
    {
        std::lock_guard<std::mutex> lock(g_mixMutex);
        if ((voice.flags & w32::DSBCAPS_CTRLPOSITIONNOTIFY) == 0) return w32::E_NOINTERFACE;
    }
    auto* notify = new (std::nothrow) SoundNotify(this);
    if (notify == nullptr) return w32::DSERR_OUTOFMEMORY;
    *object = static_cast<w32::IDirectSoundNotify*>(notify);
    return w32::DS_OK;
}

// Hands out a copy of the region rather than the ring itself, so the mixer goes on playing the old
// data until Unlock. Several regions may be locked at once; where they overlap, the later Unlock
// wins.
HRESULT SoundBuffer::Lock(DWORD offset, DWORD bytes, w32::LPVOID* part1, DWORD* bytes1,
                          w32::LPVOID* part2, DWORD* bytes2, DWORD flags) {
    if (part1 == nullptr || bytes1 == nullptr) return w32::DSERR_INVALIDPARAM;
    // The second pointer and its size come together or not at all.
    if ((part2 == nullptr) != (bytes2 == nullptr)) return w32::DSERR_INVALIDPARAM;
    if ((flags & ~w32::DSBLOCK_ENTIREBUFFER) != 0) return w32::DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(g_mixMutex);
    if ((flags & w32::DSBLOCK_ENTIREBUFFER) != 0) {
        offset = 0;
        bytes = voice.bytes;
    }
    if (bytes == 0 || bytes > voice.bytes || offset >= voice.bytes) return w32::DSERR_INVALIDPARAM;
    LockedRegion region;
    region.offset = offset;
    // Splits the region at the end of the ring: with 1000 bytes, offset 800 and a length of 500,
    // the first part is 200 bytes and the second is 300 from the ring's start.
    region.bytes1 = std::min(bytes, voice.bytes - offset);
    // Without a second pointer the caller gets only the part up to the end of the ring.
    region.bytes2 = part2 != nullptr ? bytes - region.bytes1 : 0;
    region.memory.reset(new (std::nothrow) BYTE[region.bytes1 + region.bytes2]);
    if (region.memory == nullptr) return w32::DSERR_OUTOFMEMORY;
    std::memcpy(region.memory.get(), voice.data.get() + offset, region.bytes1);
    std::memcpy(region.memory.get() + region.bytes1, voice.data.get(), region.bytes2);
    *part1 = region.memory.get();
    *bytes1 = region.bytes1;
    if (part2 != nullptr) {
        *part2 = region.bytes2 > 0 ? region.memory.get() + region.bytes1 : nullptr;
        *bytes2 = region.bytes2;
    }
    voice.locks.push_back(std::move(region));
    return w32::DS_OK;
}

HRESULT SoundBuffer::Unlock(w32::LPVOID part1, DWORD bytes1, w32::LPVOID part2, DWORD bytes2) {
    if (part1 == nullptr) return w32::DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(g_mixMutex);
    // The first pointer must be exactly the one Lock returned; an unknown or already unlocked one
    // is refused and nothing is written.
    auto it = std::find_if(voice.locks.begin(), voice.locks.end(),
                           [&](const LockedRegion& r) { return r.memory.get() == part1; });
    if (it == voice.locks.end()) return w32::DSERR_INVALIDPARAM;
    BYTE* memory = it->memory.get();
    if (part2 != nullptr && (it->bytes2 == 0 || part2 != memory + it->bytes1)) {
        return w32::DSERR_INVALIDPARAM;
    }
    // Writes no more than was locked, and only as much as the caller says it filled; ring bytes
    // beyond that keep their old content.
    std::memcpy(voice.data.get() + it->offset, memory, std::min(bytes1, it->bytes1));
    if (part2 != nullptr)
        std::memcpy(voice.data.get(), memory + it->bytes1, std::min(bytes2, it->bytes2));
    voice.locks.erase(it);
    ++voice.unlockCount;
    ++g_unlockCount;
    return w32::DS_OK;
}

// Starts from the current cursor. On a buffer that is already playing it only sets the looping
// flag anew, without a restart.
HRESULT SoundBuffer::Play(DWORD reserved, DWORD priority, DWORD flags) {
    if (reserved != 0 || priority != 0) return w32::DSERR_INVALIDPARAM;
    if ((flags & ~w32::DSBPLAY_LOOPING) != 0) return w32::DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(g_mixMutex);
    voice.playing = true;
    voice.looping = (flags & w32::DSBPLAY_LOOPING) != 0;
    return w32::DS_OK;
}

// Leaves the cursor where it is, so a later Play resumes from there.
HRESULT SoundBuffer::Stop() {
    std::lock_guard<std::mutex> lock(g_mixMutex);
    voice.playing = false;
    voice.looping = false;
    return w32::DS_OK;
}

HRESULT SoundBuffer::SetCurrentPosition(DWORD position) {
    std::lock_guard<std::mutex> lock(g_mixMutex);
    if (position >= voice.bytes) return w32::DSERR_INVALIDPARAM;
    // Rounded down to a whole frame, so 16-bit data never plays a byte out of step; a
    // position in a last, incomplete frame is the start.
    uint32_t frame = position / voice.format.nBlockAlign;
    if (frame >= voice.frames) frame = 0;
    // Also clears the fraction. With 4-byte frames, byte 1001 becomes frame 250, and the cursor
    // then reads back as 1000.
    voice.position = static_cast<uint64_t>(frame) << 32;
    return w32::DS_OK;
}

HRESULT SoundBuffer::GetCurrentPosition(DWORD* play, DWORD* write) {
    if (play == nullptr && write == nullptr) return w32::DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(g_mixMutex);
    // Both cursors are the same: samples are read from the buffer at the moment they are mixed, so
    // no stretch ahead of the cursor is already taken.
    if (play != nullptr) *play = PlayCursor();
    if (write != nullptr) *write = PlayCursor();
    return w32::DS_OK;
}

HRESULT SoundBuffer::SetVolume(LONG volume) {
    std::lock_guard<std::mutex> lock(g_mixMutex);
    if ((voice.flags & w32::DSBCAPS_CTRLVOLUME) == 0) return w32::DSERR_CONTROLUNAVAIL;
    if (volume < w32::DSBVOLUME_MIN || volume > w32::DSBVOLUME_MAX) return w32::DSERR_INVALIDPARAM;
    voice.volume = volume;
    UpdateGains(voice);
    return w32::DS_OK;
}

HRESULT SoundBuffer::GetVolume(LONG* volume) {
    if (volume == nullptr) return w32::DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(g_mixMutex);
    if ((voice.flags & w32::DSBCAPS_CTRLVOLUME) == 0) return w32::DSERR_CONTROLUNAVAIL;
    *volume = voice.volume;
    return w32::DS_OK;
}

HRESULT SoundBuffer::SetPan(LONG pan) {
    std::lock_guard<std::mutex> lock(g_mixMutex);
    if ((voice.flags & w32::DSBCAPS_CTRLPAN) == 0) return w32::DSERR_CONTROLUNAVAIL;
    if (pan < w32::DSBPAN_LEFT || pan > w32::DSBPAN_RIGHT) return w32::DSERR_INVALIDPARAM;
    voice.pan = pan;
    UpdateGains(voice);
    return w32::DS_OK;
}

HRESULT SoundBuffer::GetPan(LONG* pan) {
    if (pan == nullptr) return w32::DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(g_mixMutex);
    if ((voice.flags & w32::DSBCAPS_CTRLPAN) == 0) return w32::DSERR_CONTROLUNAVAIL;
    *pan = voice.pan;
    return w32::DS_OK;
}

DWORD StatusOf(const Voice& voice) {
    if (!voice.playing) return 0;
    return w32::DSBSTATUS_PLAYING | (voice.looping ? w32::DSBSTATUS_LOOPING : 0);
}

HRESULT SoundBuffer::GetStatus(DWORD* status) {
    if (status == nullptr) return w32::DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(g_mixMutex);
    *status = StatusOf(voice);
    return w32::DS_OK;
}

// Replaces the whole list; a count of 0 clears it. It is refused while the buffer plays, and one
// bad entry leaves the old list in force because the new one is built aside first.
HRESULT SoundBuffer::SetNotifications(DWORD count, const w32::DSBPOSITIONNOTIFY* positions) {
    if (count > 0 && positions == nullptr) return w32::DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(g_mixMutex);
    if (voice.playing) return w32::DSERR_INVALIDCALL;
    std::vector<Notification> list;
    list.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        const w32::DSBPOSITIONNOTIFY& p = positions[i];
        if (p.dwOffset >= voice.bytes || p.hEventNotify == nullptr) return w32::DSERR_INVALIDPARAM;
        // An offset in an incomplete last frame goes to the last whole one: 10 bytes of 4-byte
        // frames make 2 frames, so offset 9 gives frame 1 and byte offset 4.
        const uint32_t frame = std::min(p.dwOffset / voice.format.nBlockAlign, voice.frames - 1);
        list.push_back({frame, frame * voice.format.nBlockAlign, p.hEventNotify});
    }
    voice.notifications = std::move(list);
    return w32::DS_OK;
}

// ---- Device ------------------------------------------------------------------------------

void CloseDevice(bool manual) {
    // The output is closed before the mix lock is taken, since a callback still running may need
    // that lock to finish.
    if (!manual) plat::audio::CloseOutput();
    std::lock_guard<std::mutex> lock(g_mixMutex);
    g_outputRate = 0;
    g_manual = false;
}

ULONG SoundDevice::Release() {
    std::unique_lock<std::mutex> lock(g_deviceMutex);
    if (refs == 0) return 0;
    const ULONG left = --refs;
    if (left > 0) return left;
    // Every buffer holds a reference, so none is left: the output closes with nothing to mix.
    g_device = nullptr;
    // Still under the device lock, so a DirectSoundCreate on another thread waits until the output
    // is closed and then opens a new one.
    CloseDevice(manual);
    lock.unlock();
    delete this;
    return 0;
}

HRESULT SoundDevice::CreateSoundBuffer(const w32::DSBUFFERDESC* description,
                                       w32::IDirectSoundBuffer** buffer, void* outer) {
    if (buffer == nullptr) return w32::DSERR_INVALIDPARAM;
    *buffer = nullptr;
    if (outer != nullptr || description == nullptr) return w32::DSERR_INVALIDPARAM;
    if (description->dwSize < w32::DSBUFFERDESC_MIN_SIZE) return w32::DSERR_INVALIDPARAM;
    // Only secondary buffers exist here; the output format is fixed at 16-bit stereo, so there is
    // no primary buffer to set it on.
    if ((description->dwFlags & w32::DSBCAPS_PRIMARYBUFFER) != 0) return w32::DSERR_INVALIDPARAM;
    const DWORD bytes = description->dwBufferBytes;
    if (bytes < w32::DSBSIZE_MIN || bytes > w32::DSBSIZE_MAX) return w32::DSERR_INVALIDPARAM;
    if (description->lpwfxFormat == nullptr) return w32::DSERR_INVALIDPARAM;
    const WAVEFORMATEX& format = *description->lpwfxFormat;
    if (!ValidFormat(format)) return w32::DSERR_BADFORMAT;

    Voice voice;
    voice.format = format;
    voice.format.cbSize = 0;
    voice.flags = description->dwFlags;
    voice.bytes = bytes;
    voice.frames = bytes / format.nBlockAlign;
    voice.data.reset(new (std::nothrow) BYTE[bytes]);
    if (voice.data == nullptr) return w32::DSERR_OUTOFMEMORY;
    // Silence: 0 for 16-bit samples, the mid value for unsigned 8-bit ones.
    std::memset(voice.data.get(), format.wBitsPerSample == 8 ? 0x80 : 0, bytes);
    UpdateGains(voice);

    // Made before the mix lock is taken, because the constructor takes the device lock.
    auto* made = new (std::nothrow) SoundBuffer(this, std::move(voice));
    if (made == nullptr) return w32::DSERR_OUTOFMEMORY;
    std::lock_guard<std::mutex> lock(g_mixMutex);
    const uint64_t rate = made->State().format.nSamplesPerSec;
    // The step depends on the output rate, which the mix lock guards, and is set before the buffer
    // joins the list. A 22050 Hz buffer on a 44100 Hz output gets 0x80000000, half a frame per
    // output frame.
    made->State().step =
        (rate << 32) / static_cast<uint64_t>(g_outputRate > 0 ? g_outputRate : kManualRate);
    Buffers().push_back(made);
    *buffer = made;
    return w32::DS_OK;
}

bool UseManualOutput() {
    switch (g_outputChoice.load()) {
        case plat::test::AudioOutput::Manual:
            return true;
        case plat::test::AudioOutput::Device:
            return false;
        case plat::test::AudioOutput::FollowTestMode:
            break;
    }
    return plat::test::IsEnabled();
}

// Runs f on the buffer's state (the caller holds the mix lock); false when it is not a live buffer.
template <typename F>
bool WithLiveBuffer(const w32::IDirectSoundBuffer* buffer, F f) {
    // Compares addresses only and never follows the pointer passed in, so a pointer to an already
    // released buffer can be asked about.
    for (SoundBuffer* b : Buffers()) {
        if (static_cast<const w32::IDirectSoundBuffer*>(b) == buffer) {
            f(b->State());
            return true;
        }
    }
    return false;
}

void FillState(const Voice& voice, plat::test::AudioBufferState* state) {
    state->status = StatusOf(voice);
    state->position = static_cast<DWORD>(voice.position >> 32) * voice.format.nBlockAlign;
    state->volume = voice.volume;
    state->pan = voice.pan;
    state->gainLeft = static_cast<double>(voice.gainLeft) / (1 << kGainBits);
    state->gainRight = static_cast<double>(voice.gainRight) / (1 << kGainBits);
    state->bytes = voice.bytes;
    state->flags = voice.flags;
    state->format = voice.format;
    state->notifications.clear();
    for (const Notification& n : voice.notifications) {
        state->notifications.push_back({n.offset, n.event});
    }
    state->openLocks = static_cast<int>(voice.locks.size());
    state->unlockCount = voice.unlockCount;
}

}  // namespace

namespace w32 {

HRESULT DirectSoundCreate(void* guid, IDirectSound** device, void* outer) {
    if (device == nullptr) return DSERR_INVALIDPARAM;
    *device = nullptr;
    if (outer != nullptr) return DSERR_INVALIDPARAM;
    // Only the default output is offered.
    if (guid != nullptr) return DSERR_NODRIVER;
    std::lock_guard<std::mutex> lock(g_deviceMutex);
    // A second call shares the open device with one more reference, so its output rate and manual
    // mode stay as first chosen.
    if (g_device != nullptr) {
        g_device->AddRefLocked();
        *device = g_device;
        return DS_OK;
    }
    const bool manual = UseManualOutput();
    int rate = kManualRate;
    // OpenOutput leaves the output paused, so no callback runs while the rate and the device are
    // still being set up.
    if (!manual && !plat::audio::OpenOutput(&rate)) return DSERR_NODRIVER;
    if (rate <= 0) {
        plat::audio::CloseOutput();
        return DSERR_NODRIVER;
    }
    auto* made = new (std::nothrow) SoundDevice(manual);
    if (made == nullptr) {
        if (!manual) plat::audio::CloseOutput();
        return DSERR_OUTOFMEMORY;
    }
    {
        std::lock_guard<std::mutex> mixLock(g_mixMutex);
        // Set before StartOutput, since Mix writes only silence while the rate is 0.
        g_outputRate = rate;
        g_manual = manual;
    }
    g_device = made;
    if (!manual) plat::audio::StartOutput();
    *device = made;
    return DS_OK;
}

}  // namespace w32

namespace plat::audio {

void Mix(int16_t* out, int frames) {
    // Kept per thread so that its memory is reused from call to call and the callback seldom has
    // to allocate.
    thread_local std::vector<HANDLE> fired;
    fired.clear();
    {
        // Held over all chunks, so a change to a buffer takes effect between calls of Mix and not
        // in the middle of one.
        std::lock_guard<std::mutex> lock(g_mixMutex);
        for (int done = 0; done < frames;) {
            const int n = std::min(kChunkFrames, frames - done);
            int32_t sums[2 * kChunkFrames] = {};
            if (g_outputRate > 0) {
                for (SoundBuffer* buffer : Buffers()) {
                    Voice& voice = buffer->State();
                    if (voice.playing) MixAnyVoice(voice, sums, n, fired);
                }
            }
            for (int i = 0; i < 2 * n; ++i) out[2 * done + i] = Clip(sums[i]);
            done += n;
        }
    }
    // Signalled outside the lock, so a woken feeder can lock its buffer at once.
    for (HANDLE event : fired) w32::SetEvent(event);
}

}  // namespace plat::audio

namespace plat::test {

void SetAudioOutput(AudioOutput output) {
    g_outputChoice = output;
}

int AudioDeviceRate() {
    std::lock_guard<std::mutex> lock(g_mixMutex);
    return g_outputRate;
}

bool AudioDeviceIsManual() {
    std::lock_guard<std::mutex> lock(g_mixMutex);
    return g_outputRate > 0 && g_manual;
}

int AudioDeviceReferences() {
    std::lock_guard<std::mutex> lock(g_deviceMutex);
    return g_device != nullptr ? static_cast<int>(g_device->References()) : 0;
}

bool MixFrames(int frames, int16_t* out) {
    if (frames <= 0 || out == nullptr) return false;
    // This check takes and drops the mix lock before Mix takes it again. Without a manual device
    // the caller still gets a filled block, all zeros, and a device with a real output is not
    // moved on.
    if (!AudioDeviceIsManual()) {
        std::fill(out, out + 2 * static_cast<size_t>(frames), int16_t{0});
        return false;
    }
    plat::audio::Mix(out, frames);
    return true;
}

size_t AudioBufferCount() {
    std::lock_guard<std::mutex> lock(g_mixMutex);
    return Buffers().size();
}

bool AudioBufferInfo(size_t index, AudioBufferState* state) {
    if (state == nullptr) return false;
    std::lock_guard<std::mutex> lock(g_mixMutex);
    if (index >= Buffers().size()) return false;
    FillState(Buffers()[index]->State(), state);
    return true;
}

bool AudioBufferInfo(const w32::IDirectSoundBuffer* buffer, AudioBufferState* state) {
    if (state == nullptr || buffer == nullptr) return false;
    std::lock_guard<std::mutex> lock(g_mixMutex);
    return WithLiveBuffer(buffer, [&](const Voice& voice) { FillState(voice, state); });
}

uint64_t AudioUnlockCount() {
    return g_unlockCount.load();
}

}  // namespace plat::test
