// The DirectSound-style sound device and secondary buffers the engine plays its effects and
// music through: our own declarations over our own mixer (platform/audio), with the documented
// numeric values. Plain abstract classes with reference counts, not COM; no SDL type leaks here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32_types.h"

namespace w32 {

using ULONG = DWORD;

// ---- Results -----------------------------------------------------------------------------

constexpr HRESULT DS_OK = 0;
constexpr HRESULT DSERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DSERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT DSERR_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_NOINTERFACE = DSERR_NOINTERFACE;
constexpr HRESULT DSERR_CONTROLUNAVAIL = static_cast<HRESULT>(0x8878001Eu);
constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032u);
constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064u);
constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078u);
constexpr HRESULT DSERR_BUFFERLOST = static_cast<HRESULT>(0x88780096u);

constexpr bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr) {
    return hr < 0;
}

// ---- Wave format -------------------------------------------------------------------------

constexpr WORD WAVE_FORMAT_PCM = 1;

// Field offsets as on Windows: 0, 2, 4, 8, 12, 14, 16. (Our record keeps natural alignment,
// so sizeof is 20 rather than 18; nothing may rely on the size, only on the offsets.)
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
static_assert(offsetof(WAVEFORMATEX, wFormatTag) == 0, "WAVEFORMATEX layout");
static_assert(offsetof(WAVEFORMATEX, nChannels) == 2, "WAVEFORMATEX layout");
static_assert(offsetof(WAVEFORMATEX, nSamplesPerSec) == 4, "WAVEFORMATEX layout");
static_assert(offsetof(WAVEFORMATEX, nAvgBytesPerSec) == 8, "WAVEFORMATEX layout");
static_assert(offsetof(WAVEFORMATEX, nBlockAlign) == 12, "WAVEFORMATEX layout");
static_assert(offsetof(WAVEFORMATEX, wBitsPerSample) == 14, "WAVEFORMATEX layout");
static_assert(offsetof(WAVEFORMATEX, cbSize) == 16, "WAVEFORMATEX layout");

// ---- Buffer description ------------------------------------------------------------------

constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x00000001;
constexpr DWORD DSBCAPS_STATIC = 0x00000002;
constexpr DWORD DSBCAPS_LOCHARDWARE = 0x00000004;
constexpr DWORD DSBCAPS_LOCSOFTWARE = 0x00000008;
constexpr DWORD DSBCAPS_CTRL3D = 0x00000010;
constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x00000020;
constexpr DWORD DSBCAPS_CTRLPAN = 0x00000040;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x00000080;
constexpr DWORD DSBCAPS_CTRLPOSITIONNOTIFY = 0x00000100;
constexpr DWORD DSBCAPS_STICKYFOCUS = 0x00004000;
constexpr DWORD DSBCAPS_GLOBALFOCUS = 0x00008000;
constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x00010000;
constexpr DWORD DSBCAPS_LOCDEFER = 0x00040000;

// Smallest and largest secondary buffer, in bytes.
constexpr DWORD DSBSIZE_MIN = 4;
constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;

// dwSize must be at least 20, the size the engine gives (the original record without the 3-D
// algorithm field); larger sizes are accepted and the extra bytes ignored.
struct DSBUFFERDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    WAVEFORMATEX* lpwfxFormat;
};
constexpr DWORD DSBUFFERDESC_MIN_SIZE = 20;

struct DSBPOSITIONNOTIFY {
    DWORD dwOffset;
    HANDLE hEventNotify;
};

// ---- Buffer operation flags and values ---------------------------------------------------

constexpr DWORD DSBPLAY_LOOPING = 0x00000001;

constexpr DWORD DSBSTATUS_PLAYING = 0x00000001;
constexpr DWORD DSBSTATUS_BUFFERLOST = 0x00000002;
constexpr DWORD DSBSTATUS_LOOPING = 0x00000004;
constexpr DWORD DSBSTATUS_LOCHARDWARE = 0x00000008;
constexpr DWORD DSBSTATUS_LOCSOFTWARE = 0x00000010;

constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x00000002;

constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBVOLUME_MAX = 0;
constexpr LONG DSBPAN_LEFT = -10000;
constexpr LONG DSBPAN_CENTER = 0;
constexpr LONG DSBPAN_RIGHT = 10000;

// ---- Device values -----------------------------------------------------------------------

constexpr DWORD DSSCL_NORMAL = 1;
constexpr DWORD DSSCL_PRIORITY = 2;
constexpr DWORD DSSCL_EXCLUSIVE = 3;
constexpr DWORD DSSCL_WRITEPRIMARY = 4;

constexpr DWORD DSSPEAKER_HEADPHONE = 1;
constexpr DWORD DSSPEAKER_MONO = 2;
constexpr DWORD DSSPEAKER_QUAD = 3;
constexpr DWORD DSSPEAKER_STEREO = 4;
constexpr DWORD DSSPEAKER_SURROUND = 5;

// ---- Interface identifiers ---------------------------------------------------------------

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
using IID = GUID;
using REFIID = const IID&;

inline bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i) {
        if (a.Data4[i] != b.Data4[i]) return false;
    }
    return true;
}
inline bool operator!=(const GUID& a, const GUID& b) {
    return !(a == b);
}

// The identifier a buffer made with DSBCAPS_CTRLPOSITIONNOTIFY answers in QueryInterface.
inline constexpr IID IID_IDirectSoundNotify = {
    0xB0210783, 0x89CD, 0x11D0, {0xAF, 0x08, 0x00, 0xA0, 0xC9, 0x25, 0xCD, 0x16}};

// ---- Interfaces --------------------------------------------------------------------------
// Every object starts with one reference; Release returns the count left and deletes the
// object at 0. Every buffer and notify object holds a reference to what it came from, so
// the device stays open while any of its objects lives. All methods may be called from any
// thread.

class IDirectSoundNotify {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    // Replaces the buffer's notification list: each event is signalled when the play cursor
    // reaches its offset (an offset of 0 on every wrap of a looping buffer, never at the start
    // of play). count 0 clears the list. DSERR_INVALIDCALL while the buffer plays;
    // DSERR_INVALIDPARAM for a null list with count > 0, an offset beyond the buffer or a null
    // event. Offsets are rounded down to the buffer's block alignment.
    virtual HRESULT SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions) = 0;

protected:
    virtual ~IDirectSoundNotify() = default;
};

class IDirectSoundBuffer {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    // IID_IDirectSoundNotify on a buffer made with DSBCAPS_CTRLPOSITIONNOTIFY gives a new
    // notify object (one reference); anything else gives E_NOINTERFACE and a null *object.
    virtual HRESULT QueryInterface(REFIID iid, LPVOID* object) = 0;

    // Write access to bytes [offset, offset + bytes) of the ring, wrapping past the end into a
    // second part. The pointers lead to a private copy of that region; Unlock writes it back,
    // so the buffer may go on playing meanwhile. DSBLOCK_ENTIREBUFFER ignores offset and bytes.
    // Several regions may be locked at once; each must be unlocked with the pointers received.
    virtual HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* part1, DWORD* bytes1, LPVOID* part2,
                         DWORD* bytes2, DWORD flags) = 0;
    // Writes back the first bytes1 (and bytes2) bytes of a locked region; byte counts beyond
    // what was locked are cut to it. DSERR_INVALIDPARAM for pointers that are not a lock's.
    virtual HRESULT Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) = 0;

    // Starts playing at the current position; flags DSBPLAY_LOOPING repeats the buffer.
    // reserved and priority must be 0. Playing an already playing buffer only updates its
    // looping flag.
    virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
    // Stops and keeps the position.
    virtual HRESULT Stop() = 0;
    // Byte offset, rounded down to the block alignment; allowed while playing.
    // DSERR_INVALIDPARAM beyond the buffer's size.
    virtual HRESULT SetCurrentPosition(DWORD position) = 0;
    // The play cursor in bytes (a multiple of the block alignment); the write cursor equals it
    // (the mixer reads the buffer at the moment it mixes). Either pointer may be null.
    virtual HRESULT GetCurrentPosition(DWORD* play, DWORD* write) = 0;

    // Hundredths of a decibel: DSBVOLUME_MIN (silence) .. DSBVOLUME_MAX. Out of range gives
    // DSERR_INVALIDPARAM and leaves the volume as it was.
    virtual HRESULT SetVolume(LONG volume) = 0;
    virtual HRESULT GetVolume(LONG* volume) = 0;
    // Hundredths of a decibel: DSBPAN_LEFT .. DSBPAN_RIGHT; a negative pan lowers the right
    // channel, a positive one the left. Out of range gives DSERR_INVALIDPARAM, unchanged.
    virtual HRESULT SetPan(LONG pan) = 0;
    virtual HRESULT GetPan(LONG* pan) = 0;

    // DSBSTATUS_PLAYING while playing, with DSBSTATUS_LOOPING when it loops. The memory is
    // never lost and placement is never reported, so the other bits are never set.
    virtual HRESULT GetStatus(DWORD* status) = 0;
    // The memory is never lost: DS_OK, contents unchanged.
    virtual HRESULT Restore() = 0;

protected:
    virtual ~IDirectSoundBuffer() = default;
};

class IDirectSound {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    // Any window (null too) with a level from DSSCL_NORMAL to DSSCL_WRITEPRIMARY is accepted;
    // the output is shared with the rest of the desktop whatever the level.
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;
    // Accepted and recorded; the output is always stereo.
    virtual HRESULT SetSpeakerConfig(DWORD config) = 0;
    // A secondary buffer holding silence, position 0, stopped, volume 0, pan 0. Formats: PCM,
    // 1 or 2 channels, 8 or 16 bits, 100 to 200000 frames a second, nBlockAlign = channels ×
    // bits / 8 (else DSERR_BADFORMAT). Size DSBSIZE_MIN .. DSBSIZE_MAX and dwSize at least 20
    // (else DSERR_INVALIDPARAM); DSBCAPS_PRIMARYBUFFER is not offered (DSERR_INVALIDPARAM).
    // outer must be null.
    virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer,
                                      void* outer) = 0;

protected:
    virtual ~IDirectSound() = default;
};

using LPDIRECTSOUND = IDirectSound*;
using LPDIRECTSOUNDBUFFER = IDirectSoundBuffer*;
using LPDIRECTSOUNDNOTIFY = IDirectSoundNotify*;

// The default output device (guid must be null; outer must be null). When an output is open
// already, the same device is handed out with one more reference. DSERR_NODRIVER when the
// output cannot be opened (no sound card, no sound server): the game then runs silent.
// Mixes at 44100 frames a second, 16-bit stereo (or at the rate the output insists on).
HRESULT DirectSoundCreate(void* guid, IDirectSound** device, void* outer);

}  // namespace w32
