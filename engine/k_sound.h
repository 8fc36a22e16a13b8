// KSound: one sound effect (played on up to nine buffers in turn so it can overlap itself) or
// one streamed music track fed by a thread of its own. Every call is safe without a sound
// device: it then does nothing and loads fail quietly.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#ifndef OV_EXCLUDE_STATIC_CALLBACKS
#define OV_EXCLUDE_STATIC_CALLBACKS
#endif
#include <vorbis/vorbisfile.h>

#include "platform/win32_types.h"

namespace w32 {
class IDirectSound;
class IDirectSoundBuffer;
class IDirectSoundNotify;
}  // namespace w32

// The wave format handed to the sound device, laid out as the system's WAVEFORMATEX. A WAV
// file's "fmt " body is copied into one of these and checked, never read in place.
struct KWaveFormat {
    uint16_t formatTag;
    uint16_t channels;
    uint32_t samplesPerSec;
    uint32_t avgBytesPerSec;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
    uint16_t extraSize;
};

constexpr int kSoundMaxCopies = 9;
// The music buffer and its halves.
constexpr uint32_t kStreamBufferBytes = 32768;
constexpr uint32_t kStreamHalfBytes = 16384;

extern w32::IDirectSound* g_directSound;
extern int32_t g_soundInstanceCount;
// Global volumes 0..100, written by the main thread and read by the music's feeding thread.
extern std::atomic<int32_t> g_soundVolume;
extern std::atomic<int32_t> g_musicVolume;
// Device volume (hundredths of a decibel) per effective volume 0..100.
extern int32_t g_volumeTable[101];
// Device pan (hundredths of a decibel) per pan -100..100 at index pan + 100.
extern int32_t g_panTable[201];
extern ov_callbacks g_oggMemoryCallbacks;
extern int32_t g_soundEventCounter;

class KSound {
public:
    KSound();
    ~KSound();
    KSound(const KSound&) = delete;
    KSound& operator=(const KSound&) = delete;

    // Sound effects.
    bool LoadSample(const char* path, int32_t volume, bool loop, int16_t copies);
    void Play();
    void StopAll();
    bool IsPlaying();
    void SetVolume(int volume);
    void SetPan(int pan);
    static void SetGlobalVolumes(int music, int sound);

    // Streamed music.
    bool LoadStream(const char* path);
    void PlayStream(bool loop);
    void StopStream();
    void KillThread();

    // Inside the engine.
    static void InitDirectSound();
    static void BuildTables();
    int CreateBuffer(short copy, unsigned bytes, bool streamed);
    void ClearBuffer(short copy, unsigned bytes);
    uint32_t ReadFileToMemory(const char* path);
    int32_t ParseWave(uint8_t* bytes, uint32_t length);
    static uint32_t FromLE32(uint32_t value) { return value; }
    bool LoadOggSample(const char* path);
    // The format shared by every link of a chained file that holds sound (a file of one link
    // gives its own); null when the links differ, since a buffer plays one format only.
    static const vorbis_info* StreamInfo(OggVorbis_File* file);
    void RestoreBuffers();
    void ReleaseBuffers();
    bool StartThread();
    static w32::DWORD StreamThreadProc(void* object);
    void RefillOggHalf(int half);
    static size_t OggRead(void* destination, size_t size, size_t count, void* object);
    static int OggSeek(void* object, ogg_int64_t offset, int origin);
    static int OggClose(void* object);
    static long OggTell(void* object);

    // The object's state, in the order the engine keeps it. Read by tests; the game uses the
    // operations above. The fields shared with the feeding thread are atomic.
    int16_t copies = 1;
    std::atomic<int32_t> volume{80};
    std::atomic<uint32_t> playFlags{0};
    uint8_t streamed = 0;
    int32_t nextCopy = 0;
    const KWaveFormat* format = nullptr;
    uint8_t* pcm = nullptr;
    uint32_t pcmBytes = 0;
    KWaveFormat streamFormat{};
    OggVorbis_File oggFile{};
    uint8_t oggOpen = 0;
    w32::IDirectSoundBuffer* buffers[kSoundMaxCopies] = {};
    w32::IDirectSoundNotify* notify = nullptr;
    w32::HANDLE halfEvents[2] = {};
    w32::HANDLE thread = nullptr;
    uint32_t threadId = 0;
    std::atomic<uint8_t> stopRequested{0};
    std::atomic<uint8_t> ready{0};
    std::atomic<uint8_t> streamEnded{0};
    uint32_t imagePos = 0;
    uint32_t imageSize = 0;
    uint8_t* image = nullptr;
    // True when this object was counted in g_soundInstanceCount (a device existed).
    bool counted = false;
    // Refills made since a track that does not loop reached its end; the feeding thread's own.
    int refillsAfterEnd = 0;
    // The music decoder reported a decoding error: it is never read or seeked again, only
    // replaced by one opened afresh. Guarded by streamLock, as the decoder is.
    bool decoderFailed = false;
    // The music decoder has given samples since the track last started from its beginning.
    bool decodedSinceStart = false;
    // A WAV effect's "fmt " body, copied and checked.
    KWaveFormat waveFormat{};

private:
    // Guards the decoder and the music buffer between the main thread and a refill.
    std::mutex streamLock;
    void StopStreamLocked();
    bool RewindDecoder();
    const vorbis_info* OpenDecoder();
    bool ReopenDecoder();
    bool FillHalf(char* out, uint32_t bytes);
    bool CopyPcmToBuffer(short copy);
    bool SetUpNotifications();
    void FillStreamFormat(const vorbis_info* info);
};
