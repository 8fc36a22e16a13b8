// Streamed music: the whole Ogg file held in memory, decoded through memory callbacks into one
// looping 32 KB buffer whose halves a feeding thread refills when the device signals them.
// The decoder and the buffer are shared with the main thread under streamLock; no wait for
// the thread ever happens while that lock is held.
#include <cstdio>
#include <cstring>

#include "engine/k_sound.h"
#include "platform/dsound.h"
#include "platform/win32.h"

ov_callbacks g_oggMemoryCallbacks = {KSound::OggRead, KSound::OggSeek, KSound::OggClose,
                                     KSound::OggTell};
int32_t g_soundEventCounter = 0;

namespace {

constexpr w32::DWORD kHalfWaitMs = 50;

}  // namespace

bool KSound::LoadStream(const char* path) {
    // The feeding thread reads these fields: it ends before any of them changes.
    KillThread();
    streamed = 1;
    ReleaseBuffers();
    copies = 1;
    if (path == nullptr) return false;
    if (ReadFileToMemory(path) == 0) return false;
    const vorbis_info* info = OpenDecoder();
    if (info == nullptr) {
        w32::MessageBoxA(nullptr, "error could not detect ogg file", "error", w32::MB_OK);
        ReleaseBuffers();
        return false;
    }
    FillStreamFormat(info);
    format = &streamFormat;
    if (!CreateBuffer(0, kStreamBufferBytes, true)) return false;
    streamEnded = 0;
    RewindDecoder();
    buffers[0]->SetCurrentPosition(1);
    SetPan(0);
    return true;
}

void KSound::FillStreamFormat(const vorbis_info* info) {
    streamFormat.formatTag = 1;
    streamFormat.channels = static_cast<uint16_t>(info->channels);
    streamFormat.samplesPerSec = static_cast<uint32_t>(info->rate);
    streamFormat.bitsPerSample = 16;
    streamFormat.blockAlign = static_cast<uint16_t>(info->channels * 2);
    streamFormat.avgBytesPerSec = static_cast<uint32_t>(info->rate * info->channels * 2);
    streamFormat.extraSize = 0;
}

void KSound::PlayStream(bool loop) {
    KillThread();
    if (buffers[0] == nullptr) return;
    {
        std::lock_guard<std::mutex> lock(streamLock);
        RewindDecoder();
        buffers[0]->Stop();
        buffers[0]->SetCurrentPosition(0);
    }
    streamEnded = 0;
    refillsAfterEnd = 0;
    playFlags = loop ? 1u : 0u;
    StartThread();
    SetVolume(volume);
    if (buffers[0]->Play(0, 0, w32::DSBPLAY_LOOPING) == w32::DSERR_BUFFERLOST) RestoreBuffers();
}

// Back to time 0 of the track, which is the first byte of the file. A healthy decoder seeks
// there: a seek by time (or by sample) makes vorbisfile search the stream's pages, and on some
// damaged files that search corrupts its memory; a seek to a byte offset reads nothing before
// it restarts there. A decoder that reported a decoding error is replaced instead and never
// used again, not even to seek: libvorbis may have kept a half-made decoding state, and
// reading on from it (after any seek) divides by zero. False when no decoder is left.
bool KSound::RewindDecoder() {
    decodedSinceStart = false;
    if (decoderFailed) return ReopenDecoder();
    if (oggOpen) ov_raw_seek(&oggFile, 0);
    return oggOpen != 0;
}

// A decoder over the file held in memory from its first byte (oggOpen once it opened); the
// format every link that holds samples shares, or null.
const vorbis_info* KSound::OpenDecoder() {
    imagePos = 0;
    if (image == nullptr ||
        ov_open_callbacks(this, &oggFile, nullptr, 0, g_oggMemoryCallbacks) != 0) {
        return nullptr;
    }
    oggOpen = 1;
    return StreamInfo(&oggFile);
}

// A new decoder over the file held in memory, standing at its first byte. False, with no
// decoder left, when the bytes do not open again as the format the buffer was made for.
bool KSound::ReopenDecoder() {
    if (oggOpen) ov_clear(&oggFile);
    oggOpen = 0;
    decoderFailed = false;
    const vorbis_info* info = OpenDecoder();
    if (!oggOpen) return false;
    if (info == nullptr || info->channels != streamFormat.channels ||
        static_cast<uint32_t>(info->rate) != streamFormat.samplesPerSec) {
        ov_clear(&oggFile);
        oggOpen = 0;
        return false;
    }
    // After opening a chained file vorbisfile may stand in its last link.
    ov_raw_seek(&oggFile, 0);
    return true;
}

void KSound::StopStream() {
    std::lock_guard<std::mutex> lock(streamLock);
    StopStreamLocked();
}

void KSound::StopStreamLocked() {
    if (buffers[0] == nullptr) return;
    buffers[0]->Stop();
    ClearBuffer(0, kStreamBufferBytes);
    RewindDecoder();
    buffers[0]->SetCurrentPosition(1);
}

bool KSound::StartThread() {
    ready = 0;
    if (buffers[0] == nullptr) return false;
    buffers[0]->Stop();
    w32::DWORD id = 0;
    thread = w32::CreateThread(nullptr, 0, StreamThreadProc, this, 0, &id);
    threadId = id;
    if (thread == nullptr) return false;
    while (!ready) w32::Sleep(0);
    w32::SetThreadPriority(thread, w32::THREAD_PRIORITY_ABOVE_NORMAL);
    return true;
}

void KSound::KillThread() {
    ready = 0;
    stopRequested = 1;
    {
        std::lock_guard<std::mutex> lock(streamLock);
        if (buffers[0] != nullptr) {
            buffers[0]->Stop();
            buffers[0]->SetCurrentPosition(1);
        }
    }
    if (thread != nullptr) {
        // The thread sees the request after its current refill and at most two short waits.
        w32::WaitForSingleObject(thread, w32::INFINITE);
        if (notify != nullptr) {
            notify->Release();
            notify = nullptr;
        }
        for (w32::HANDLE& event : halfEvents) {
            if (event != nullptr) w32::CloseHandle(event);
            event = nullptr;
        }
        w32::CloseHandle(thread);
    }
    thread = nullptr;
}

bool KSound::SetUpNotifications() {
    char firstName[32];
    char secondName[32];
    std::snprintf(firstName, sizeof firstName, "ksoundev%d", g_soundEventCounter);
    std::snprintf(secondName, sizeof secondName, "ksoundev%d2", g_soundEventCounter);
    void* notifyInterface = nullptr;
    if (buffers[0]->QueryInterface(w32::IID_IDirectSoundNotify, &notifyInterface) != w32::DS_OK ||
        notifyInterface == nullptr) {
        return false;
    }
    notify = static_cast<w32::IDirectSoundNotify*>(notifyInterface);
    halfEvents[0] = w32::CreateEventA(nullptr, w32::FALSE, w32::FALSE, firstName);
    halfEvents[1] = w32::CreateEventA(nullptr, w32::FALSE, w32::FALSE, secondName);
    if (halfEvents[0] == nullptr || halfEvents[1] == nullptr) return false;
    w32::DSBPOSITIONNOTIFY positions[2] = {{0, halfEvents[0]}, {kStreamHalfBytes, halfEvents[1]}};
    return notify->SetNotificationPositions(2, positions) == w32::DS_OK;
}

w32::DWORD KSound::StreamThreadProc(void* object) {
    KSound* sound = static_cast<KSound*>(object);
    if (!sound->SetUpNotifications()) {
        // No refill will ever come: the buffer must not loop what it held before.
        {
            std::lock_guard<std::mutex> lock(sound->streamLock);
            sound->ClearBuffer(0, kStreamBufferBytes);
        }
        sound->ready = 1;
        return 0;
    }
    sound->stopRequested = 0;
    sound->ready = 1;
    int lastMusicVolume = -1;
    for (;;) {
        const int musicVolume = g_musicVolume.load();
        if (musicVolume != lastMusicVolume) {
            sound->SetVolume(sound->volume);
            lastMusicVolume = musicVolume;
        }
        if (sound->halfEvents[0] != nullptr) {
            // Back at byte 0: the second half has just played.
            if (w32::WaitForSingleObject(sound->halfEvents[0], kHalfWaitMs) == w32::WAIT_OBJECT_0) {
                sound->RefillOggHalf(1);
                w32::Sleep(0);
            }
            if (w32::WaitForSingleObject(sound->halfEvents[1], kHalfWaitMs) == w32::WAIT_OBJECT_0) {
                sound->RefillOggHalf(0);
                w32::Sleep(0);
            }
        }
        if (sound->buffers[0] == nullptr || sound->stopRequested) break;
        w32::Sleep(0);
    }
    return 0;
}

void KSound::RefillOggHalf(int half) {
    std::lock_guard<std::mutex> lock(streamLock);
    w32::IDirectSoundBuffer* buffer = buffers[0];
    if (buffer == nullptr) return;
    void* first = nullptr;
    void* second = nullptr;
    w32::DWORD firstBytes = 0;
    w32::DWORD secondBytes = 0;
    if (buffer->Lock(half * kStreamHalfBytes, kStreamHalfBytes, &first, &firstBytes, &second,
                     &secondBytes, 0) != w32::DS_OK ||
        first == nullptr) {
        buffer->Restore();
        return;
    }
    char* out = static_cast<char*>(first);
    std::memset(out, 0, firstBytes);
    const bool endedBefore = streamEnded != 0;
    // After a decoding error the whole half is silent.
    if (!endedBefore && FillHalf(out, firstBytes)) std::memset(out, 0, firstBytes);
    buffer->Unlock(first, firstBytes, second, secondBytes);
    if (!streamEnded) return;
    // The track's last data sits in the half just filled, or in the half that plays while the
    // next one is silenced. The stream stops only once both have played, so its end is heard.
    if (!endedBefore) {
        refillsAfterEnd = 0;
        return;
    }
    if (++refillsAfterEnd >= 2) StopStreamLocked();
}

// Decodes into a half from its start; true when decoding failed. At the end of the track, or
// after a decoding error, a looping track starts again from its beginning with the next half
// and the rest of this one stays silent; a track that does not loop has ended.
bool KSound::FillHalf(char* out, uint32_t bytes) {
    // No decoder is left once one opened afresh has failed: nothing more will play.
    if (!oggOpen) {
        streamEnded = 1;
        return false;
    }
    uint32_t filled = 0;
    while (filled < bytes && !stopRequested) {
        int section = 0;
        const long got =
            ov_read(&oggFile, out + filled, static_cast<int>(bytes - filled), 0, 2, 1, &section);
        if (got > 0) {
            filled += static_cast<uint32_t>(got);
            decodedSinceStart = true;
            continue;
        }
        // A hole is damage that vorbisfile has stepped over: the track goes on after it.
        if (got == OV_HOLE) continue;
        const bool failed = got < 0;
        if (failed) decoderFailed = true;
        // A track that fails before it gives a single sample would fail so at every restart:
        // it ends, silent, and the game goes on without its music.
        const bool restart = playFlags != 0 && (!failed || decodedSinceStart);
        streamEnded = restart && RewindDecoder() ? 0 : 1;
        return failed;
    }
    return false;
}

size_t KSound::OggRead(void* destination, size_t size, size_t count, void* object) {
    KSound* sound = static_cast<KSound*>(object);
    if (sound == nullptr || destination == nullptr) return static_cast<size_t>(-1);
    if (size != 0 && count > static_cast<size_t>(-1) / size) return static_cast<size_t>(-1);
    size_t n = size * count;
    if (sound->imagePos >= sound->imageSize) {
        sound->imagePos = 0;
        return 0;
    }
    const size_t left = sound->imageSize - sound->imagePos;
    if (n > left) n = left;
    std::memcpy(destination, sound->image + sound->imagePos, n);
    sound->imagePos += static_cast<uint32_t>(n);
    return n;
}

int KSound::OggSeek(void* object, ogg_int64_t offset, int origin) {
    KSound* sound = static_cast<KSound*>(object);
    if (sound == nullptr) return -1;
    int64_t position;
    switch (origin) {
        case SEEK_SET:
            position = offset;
            break;
        case SEEK_CUR:
            position = static_cast<int64_t>(sound->imagePos) + offset;
            break;
        case SEEK_END:
            position = static_cast<int64_t>(sound->imageSize) + offset;
            break;
        default:
            position = sound->imageSize;
            break;
    }
    // A place outside the file (before it counts as far beyond) is its end.
    if (position < 0 || position > static_cast<int64_t>(sound->imageSize)) {
        position = sound->imageSize;
    }
    sound->imagePos = static_cast<uint32_t>(position);
    return 0;
}

int KSound::OggClose(void*) {
    return -1;
}

long KSound::OggTell(void* object) {
    const KSound* sound = static_cast<const KSound*>(object);
    if (sound == nullptr) return -1;
    return static_cast<long>(sound->imagePos);
}
