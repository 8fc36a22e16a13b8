// Sound effects: the shared sound device, the volume and pan tables, loading WAV and Ogg
// Vorbis effects into one to nine buffers, playing them in turn, volume and pan. Without a
// device every call does nothing and every load fails quietly.
#include "engine/k_sound.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/crt.h"
#include "platform/dsound.h"
#include "platform/win32.h"

// An effect is decoded once and copied whole into several identical device buffers, which lets one
// object overlap itself. The first object opens the shared device and the last counted one
// releases it, with g_soundInstanceCount linking the two. LoadSample hands the path to the Ogg
// decoder or the WAV parser; both leave the PCM and its format in the object for CreateBuffer and
// CopyPcmToBuffer. That PCM stays in memory after loading, because RestoreBuffers needs it again
// when the device loses its buffers.
w32::IDirectSound* g_directSound = nullptr;
// Counts only objects that found a device. It is a plain integer, so KSound objects must be
// created and destroyed on one thread.
int32_t g_soundInstanceCount = 0;
std::atomic<int32_t> g_soundVolume{100};
std::atomic<int32_t> g_musicVolume{100};
int32_t g_volumeTable[101];
int32_t g_panTable[201];

namespace {

// Sound buffers keep playing while the window is in the background and live in software.
constexpr w32::DWORD kEffectBufferFlags = w32::DSBCAPS_GLOBALFOCUS | w32::DSBCAPS_CTRLVOLUME |
                                          w32::DSBCAPS_CTRLPAN | w32::DSBCAPS_CTRLFREQUENCY |
                                          w32::DSBCAPS_LOCSOFTWARE;
constexpr size_t kOggReadChunk = 16384;
// A sound effect decodes whole into memory; anything longer than this is not an effect.
constexpr uint32_t kMaxEffectPcmBytes = 64u << 20;
// Files are held whole in memory with this many spare bytes after them.
constexpr uint32_t kImageSlack = 1024;
// Keeps file length plus slack, and the offsets in ParseWave, far below 32-bit overflow.
constexpr uint32_t kMaxFileBytes = 256u << 20;

int Clamp(int v, int low, int high) {
    return v < low ? low : (v > high ? high : v);
}

// A WAV file: "RIFF", the file's length, "WAVE", then its chunks.
constexpr uint32_t kRiffHeaderBytes = 12;
constexpr uint16_t kWaveFormatPcm = 1;
constexpr uint16_t kWaveFormatExtensible = 0xFFFE;
constexpr uint32_t kPcmFormatBytes = 16;
constexpr uint32_t kExtensibleFormatBytes = 40;
// The sub-format of extensible PCM, as stored: the GUID 00000001-0000-0010-8000-00AA00389B71.
constexpr uint8_t kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The formats the mixer plays: PCM, mono or stereo, 8 or 16 bits, a sane rate.
bool IsPlayableFormat(const KWaveFormat& f) {
    if (f.formatTag != kWaveFormatPcm) return false;
    if (f.channels < 1 || f.channels > 2) return false;
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
    if (f.samplesPerSec < 100 || f.samplesPerSec > 200000) return false;
    return f.blockAlign == f.channels * f.bitsPerSample / 8;
}

// Built byte by byte, so the address needs no alignment and the host's byte order does not matter:
// 2C 01 00 00 gives 300.
uint32_t ReadLE32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t ReadLE16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// The "fmt " body of a WAV file as a playable format: plain PCM, or the extensible form whose
// sub-format is PCM (common tools write it for ordinary 16-bit stereo). False for any other.
bool ReadWaveFormat(const uint8_t* body, uint32_t bodyBytes, KWaveFormat& out) {
    if (bodyBytes < kPcmFormatBytes) return false;
    out.formatTag = ReadLE16(body);
    out.channels = ReadLE16(body + 2);
    out.samplesPerSec = ReadLE32(body + 4);
    out.avgBytesPerSec = ReadLE32(body + 8);
    out.blockAlign = ReadLE16(body + 12);
    out.bitsPerSample = ReadLE16(body + 14);
    out.extraSize = 0;
    if (out.formatTag == kWaveFormatExtensible) {
        if (bodyBytes < kExtensibleFormatBytes || ReadLE16(body + 16) < 22 ||
            std::memcmp(body + 24, kPcmSubFormat, sizeof kPcmSubFormat) != 0) {
            return false;
        }
        out.formatTag = kWaveFormatPcm;
    }
    return IsPlayableFormat(out);
}

// Matches the 16-bit samples DecodeOgg asks for: stereo at 44100 Hz gives a block of 4 bytes and
// 176400 bytes per second.
void FillOggFormat(KWaveFormat* format, const vorbis_info* info) {
    format->formatTag = 1;
    format->channels = static_cast<uint16_t>(info->channels);
    format->samplesPerSec = static_cast<uint32_t>(info->rate);
    format->bitsPerSample = 16;
    format->blockAlign = static_cast<uint16_t>(info->channels * 2);
    format->avgBytesPerSec = static_cast<uint32_t>(info->rate * info->channels * 2);
    format->extraSize = 0;
}

// Opens an Ogg Vorbis file at its first byte. After opening a chained file vorbisfile may stand
// in its last link, so the decoder is rewound to the start of the first one.
bool OpenOggFile(const char* path, OggVorbis_File* decoder) {
    FILE* file = plat::fopen(path, "rb");
    if (file == nullptr) return false;
    if (ov_open(file, decoder, nullptr, 0) < 0) {
        std::fclose(file);
        return false;
    }
    ov_raw_seek(decoder, 0);
    return true;
}

// Decodes up to limit bytes (the whole stream when limit is 0) into out (when given); the
// number of bytes the stream gave. Holes in the stream are skipped, other errors end it.
uint32_t DecodeOgg(OggVorbis_File* file, uint8_t* out, uint32_t limit) {
    char scratch[kOggReadChunk];
    uint32_t total = 0;
    for (;;) {
        size_t request = kOggReadChunk;
        if (limit != 0) {
            if (total >= limit) break;
            // The last request shrinks to the room left, so out is never overrun: with a limit of
            // 20000 and 16384 bytes done, 3616 are requested.
            if (limit - total < request) request = limit - total;
        }
        // Without out, each chunk overwrites the scratch buffer and only the count survives; this
        // is the measuring pass.
        char* target = out != nullptr ? reinterpret_cast<char*>(out) + total : scratch;
        int section = 0;
        // Asks for little-endian, 2-byte, signed samples. A call may return fewer bytes than
        // requested, hence the loop.
        const long got = ov_read(file, target, static_cast<int>(request), 0, 2, 1, &section);
        if (got == OV_HOLE) continue;
        if (got <= 0) break;
        total += static_cast<uint32_t>(got);
        // The size cap applies to the measuring pass, and its 0 makes LoadOggSample fail before it
        // allocates.
        if (limit == 0 && total > kMaxEffectPcmBytes) return 0;
    }
    return total;
}

}  // namespace

KSound::KSound() {
    if (g_soundInstanceCount == 0) {
        InitDirectSound();
        // InitDirectSound raises the count itself on success, so a count still at 0 means no
        // device and this object must not lower it later.
        counted = g_soundInstanceCount > 0;
    } else {
        ++g_soundInstanceCount;
        counted = true;
    }
}

KSound::~KSound() {
    if (counted) --g_soundInstanceCount;
    // The feeding thread must end before the buffers and decoder it works on are freed.
    KillThread();
    for (w32::IDirectSoundBuffer*& buffer : buffers) {
        if (buffer == nullptr) continue;
        buffer->Stop();
        buffer->Release();
        buffer = nullptr;
    }
    ReleaseBuffers();
    // The device goes last, after this object's buffers. With two counted objects, the first
    // destructor leaves the count at 1 and the device open; the second reaches 0 and releases it.
    if (counted && g_soundInstanceCount <= 0 && g_directSound != nullptr) {
        g_directSound->Release();
        g_directSound = nullptr;
    }
}

void KSound::InitDirectSound() {
    BuildTables();
    w32::HWND window = w32::GetForegroundWindow();
    // The cooperative level needs a window handle, and there may be no foreground window at this
    // moment.
    if (window == nullptr) window = w32::GetDesktopWindow();
    if (w32::DirectSoundCreate(nullptr, &g_directSound, nullptr) != w32::DS_OK) {
        g_directSound = nullptr;
        return;
    }
    // A device without the priority level cannot make buffers: give it up so the game runs
    // silent, and the next sound object tries again.
    if (g_directSound->SetCooperativeLevel(window, w32::DSSCL_PRIORITY) != w32::DS_OK) {
        g_directSound->Release();
        g_directSound = nullptr;
        return;
    }
    g_directSound->SetSpeakerConfig(w32::DSSPEAKER_STEREO);
    ++g_soundInstanceCount;
}

// Turns linear percentages into the logarithmic attenuation the device expects. Entry 0 is set by
// hand because log(0) is not finite; volume 50 gives -831 and volume 100 gives 0.
void KSound::BuildTables() {
    g_volumeTable[0] = -10000;
    for (int i = 1; i <= 100; ++i) {
        int v = static_cast<int>(-100.0 * std::log(i * 0.01) / std::log(0.92));
        g_volumeTable[i] = v < -10000 ? -10000 : v;
    }
    g_panTable[0] = -10000;
    g_panTable[200] = 10000;
    for (int i = 1; i <= 100; ++i) {
        g_panTable[i] = static_cast<int>(-100.0 * std::log(i * 0.01) / std::log(0.954999));
        // The right half mirrors the left with the sign turned: entry 50 is -1505 and entry 150 is
        // 1505. At i = 100 both writes hit the centre entry, which is 0.
        g_panTable[200 - i] = -g_panTable[i];
    }
}

bool KSound::LoadSample(const char* path, int32_t sampleVolume, bool loop, int16_t copyCount) {
    // A feeding thread still reads these fields: it ends before any of them changes.
    KillThread();
    streamed = 0;
    nextCopy = 0;
    ReleaseBuffers();
    playFlags = loop ? 1u : 0u;
    volume = sampleVolume;
    copies = static_cast<int16_t>(Clamp(copyCount, 1, kSoundMaxCopies));
    ready = 1;
    if (path == nullptr) return false;
    if (std::strstr(path, ".ogg") != nullptr) return LoadOggSample(path);

    const uint32_t length = ReadFileToMemory(path);
    if (length == 0 || length == 0xFFFFFFFFu) return false;
    if (ParseWave(image, length) <= 0) {
        ReleaseBuffers();
        return false;
    }
    for (short i = 0; i < copies; ++i) {
        if (!CreateBuffer(i, pcmBytes, false) || !CopyPcmToBuffer(i)) {
            ReleaseBuffers();
            return false;
        }
    }
    SetPan(0);
    return true;
}

bool KSound::LoadOggSample(const char* path) {
    ReleaseBuffers();
    OggVorbis_File decoder;
    if (!OpenOggFile(path, &decoder)) return false;
    const vorbis_info* info = StreamInfo(&decoder);
    if (info != nullptr) FillOggFormat(&streamFormat, info);
    const uint32_t length = info != nullptr ? DecodeOgg(&decoder, nullptr, 0) : 0;
    ov_clear(&decoder);
    if (length == 0 || info == nullptr) return false;
    pcmBytes = length;
    format = &streamFormat;

    // The second pass fills a zeroed block of exactly the first pass's length.
    if (!OpenOggFile(path, &decoder)) {
        ReleaseBuffers();
        return false;
    }
    image = new (std::nothrow) uint8_t[length]();
    const uint32_t decoded = image != nullptr ? DecodeOgg(&decoder, image, length) : 0;
    ov_clear(&decoder);
    if (decoded == 0) {
        ReleaseBuffers();
        return false;
    }
    pcm = image;
    pcmBytes = length;
    for (short i = 0; i < copies; ++i) {
        if (!CreateBuffer(i, length, false) || !CopyPcmToBuffer(i)) {
            ReleaseBuffers();
            return false;
        }
    }
    SetPan(0);
    return true;
}

const vorbis_info* KSound::StreamInfo(OggVorbis_File* file) {
    const long links = ov_streams(file);
    const vorbis_info* chosen = nullptr;
    for (long i = 0; i < links; ++i) {
        const vorbis_info* info = ov_info(file, static_cast<int>(i));
        // A link without a single sample plays nothing, so its format does not matter.
        if (info == nullptr || (links > 1 && ov_pcm_total(file, static_cast<int>(i)) == 0))
            continue;
        if (chosen == nullptr) {
            chosen = info;
        } else if (info->channels != chosen->channels || info->rate != chosen->rate) {
            return nullptr;
        }
    }
    return chosen != nullptr ? chosen : ov_info(file, -1);
}

uint32_t KSound::ReadFileToMemory(const char* path) {
    FILE* file = plat::fopen(path, "rb");
    if (file == nullptr) return 0;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    if (length <= 0 || static_cast<unsigned long>(length) > kMaxFileBytes ||
        std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return 0xFFFFFFFFu;
    }
    // pcm may point into the old image, so it must be set again before anything copies from it;
    // ParseWave does that for WAV files.
    delete[] image;
    image = new (std::nothrow) uint8_t[static_cast<size_t>(length) + kImageSlack]();
    if (image == nullptr) {
        std::fclose(file);
        return 0xFFFFFFFFu;
    }
    const size_t got = std::fread(image, 1, static_cast<size_t>(length), file);
    std::fclose(file);
    // A file that shrank while it was read is not the file that was measured.
    if (got != static_cast<size_t>(length)) {
        delete[] image;
        image = nullptr;
        return 0xFFFFFFFFu;
    }
    imageSize = static_cast<uint32_t>(length);
    imagePos = 0;
    return imageSize;
}

int32_t KSound::ParseWave(uint8_t* bytes, uint32_t length) {
    format = nullptr;
    pcm = nullptr;
    pcmBytes = 0;
    if (bytes == nullptr || length < kRiffHeaderBytes || std::memcmp(bytes, "RIFF", 4) != 0 ||
        std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        return -1;
    }
    bool formatSeen = false;
    // The chunks follow each other by their declared lengths (odd ones padded to even), so
    // text inside a chunk is never taken for a chunk header. Nothing is read past the file.
    uint64_t p = kRiffHeaderBytes;
    while (p + 8 <= length) {
        const uint8_t* at = bytes + p;
        const uint32_t declared = FromLE32(ReadLE32(at + 4));
        const uint32_t available = length - static_cast<uint32_t>(p + 8);
        if (std::memcmp(at, "fmt ", 4) == 0 && !formatSeen) {
            formatSeen = true;
            // The body is copied into a record of our own and checked; a short or unplayable
            // body leaves no format, and the load then fails.
            if (ReadWaveFormat(at + 8, declared < available ? declared : available, waveFormat)) {
                format = &waveFormat;
            }
        }
        if (std::memcmp(at, "data", 4) == 0) {
            pcm = bytes + p + 8;
            if (declared == 0) return 0;
            // The chunk cannot hold more than the file does: any length past its end is cut to
            // it, also the largest ones (a writer that streams puts 0xFFFFFFFF there).
            pcmBytes = declared < available ? declared : available;
            if (format != nullptr) pcmBytes -= pcmBytes % format->blockAlign;
            return static_cast<int32_t>(pcmBytes);
        }
        p += 8 + static_cast<uint64_t>(declared) + (declared & 1u);
    }
    return -1;
}

int KSound::CreateBuffer(short copy, unsigned bytes, bool streamedBuffer) {
    if (g_directSound == nullptr || copy < 0 || copy >= kSoundMaxCopies) return 0;
    // An old buffer in this slot is released first, so a failure further down leaves the slot
    // empty.
    if (buffers[copy] != nullptr) {
        buffers[copy]->Stop();
        buffers[copy]->Release();
        buffers[copy] = nullptr;
    }
    if (format == nullptr) return 0;
    w32::WAVEFORMATEX wave{};
    wave.wFormatTag = format->formatTag;
    wave.nChannels = format->channels;
    wave.nSamplesPerSec = format->samplesPerSec;
    wave.nAvgBytesPerSec = format->avgBytesPerSec;
    wave.nBlockAlign = format->blockAlign;
    wave.wBitsPerSample = format->bitsPerSample;
    wave.cbSize = 0;
    w32::DSBUFFERDESC description{};
    description.dwSize = 20;
    description.dwFlags =
        kEffectBufferFlags | (streamedBuffer ? w32::DSBCAPS_CTRLPOSITIONNOTIFY : 0u);
    description.dwBufferBytes = bytes;
    description.dwReserved = 0;
    description.lpwfxFormat = &wave;
    w32::IDirectSoundBuffer* created = nullptr;
    if (g_directSound->CreateSoundBuffer(&description, &created, nullptr) != w32::DS_OK ||
        created == nullptr) {
        return 0;
    }
    buffers[copy] = created;
    created->SetCurrentPosition(1);
    // A new buffer's contents are undefined until written, so it is zeroed before anyone can play
    // it.
    ClearBuffer(copy, bytes);
    return 1;
}

void KSound::ClearBuffer(short copy, unsigned bytes) {
    if (copy < 0 || copy >= kSoundMaxCopies || buffers[copy] == nullptr) return;
    void* first = nullptr;
    void* second = nullptr;
    w32::DWORD firstBytes = 0;
    w32::DWORD secondBytes = 0;
    // The buffer is circular, so a lock can come back as two spans. With the entire-buffer flag
    // the device ignores the byte count.
    if (buffers[copy]->Lock(0, bytes, &first, &firstBytes, &second, &secondBytes,
                            w32::DSBLOCK_ENTIREBUFFER) != w32::DS_OK) {
        return;
    }
    if (first != nullptr) std::memset(first, 0, firstBytes);
    if (second != nullptr) std::memset(second, 0, secondBytes);
    buffers[copy]->Unlock(first, firstBytes, second, secondBytes);
    buffers[copy]->SetCurrentPosition(1);
}

// The slot must hold a buffer, as it is not checked here; callers have just created or restored
// it.
bool KSound::CopyPcmToBuffer(short copy) {
    void* first = nullptr;
    void* second = nullptr;
    w32::DWORD firstBytes = 0;
    w32::DWORD secondBytes = 0;
    if (buffers[copy]->Lock(0, pcmBytes, &first, &firstBytes, &second, &secondBytes,
                            w32::DSBLOCK_ENTIREBUFFER) != w32::DS_OK) {
        return false;
    }
    // The smaller size wins, so neither the PCM nor the locked span is overrun.
    const uint32_t n = pcmBytes < firstBytes ? pcmBytes : firstBytes;
    if (first != nullptr && pcm != nullptr) std::memcpy(first, pcm, n);
    buffers[copy]->Unlock(first, firstBytes, second, secondBytes);
    return true;
}

void KSound::Play() {
    if (buffers[0] == nullptr) return;
    // The index moves before use: with 3 copies the order after a load is 1, 2, 0. With one copy,
    // each Play restarts the same buffer.
    ++nextCopy;
    if (nextCopy >= copies) nextCopy = 0;
    w32::IDirectSoundBuffer* buffer = buffers[nextCopy];
    if (buffer == nullptr) return;
    buffer->SetCurrentPosition(0);
    // Applied on each Play, so an effect picks up global volume changes made since the last one.
    SetVolume(volume);
    // A lost buffer gets its memory and PCM back for the next Play; this call does not start it
    // again.
    if (buffer->Play(0, 0, playFlags) == w32::DSERR_BUFFERLOST) RestoreBuffers();
}

void KSound::StopAll() {
    if (buffers[0] == nullptr) return;
    for (int i = 0; i < copies; ++i) {
        if (buffers[i] != nullptr) buffers[i]->Stop();
    }
}

bool KSound::IsPlaying() {
    if (!ready || buffers[0] == nullptr) return false;
    for (int i = 0; i < copies; ++i) {
        w32::DWORD status = 0;
        // One buffer with any of these bits set is enough; a failed status query counts as not
        // playing.
        if (buffers[i] != nullptr && buffers[i]->GetStatus(&status) == w32::DS_OK &&
            (status & (1 | 4 | 8 | 16)) != 0) {
            return true;
        }
    }
    return false;
}

void KSound::SetVolume(int newVolume) {
    volume = Clamp(newVolume, 0, 100);
    const int global = streamed ? g_musicVolume.load() : g_soundVolume.load();
    // The object's volume is scaled by the global one: 80 at a global 50 gives 40, which the table
    // turns into -1098. The cap of 99 makes the loudest setting -12.
    const int effective = Clamp(volume * global / 100, 0, 99);
    for (int i = 0; i < copies && buffers[i] != nullptr; ++i) {
        buffers[i]->SetVolume(g_volumeTable[effective]);
    }
}

void KSound::SetPan(int pan) {
    if (pan < -100 || pan > 100) pan = 100;
    for (int i = 0; i < copies && buffers[i] != nullptr; ++i) {
        // The shift by 100 turns pan -50 into entry 50. Pan is not stored in the object, and each
        // successful effect load centres it again.
        buffers[i]->SetPan(g_panTable[pan + 100]);
    }
}

// A negative argument leaves that volume unchanged. Buffers are not touched here; the new value
// takes effect at an object's next SetVolume.
void KSound::SetGlobalVolumes(int music, int sound) {
    if (music >= 0) g_musicVolume = music;
    if (sound >= 0) g_soundVolume = sound;
}

void KSound::RestoreBuffers() {
    for (int i = 0; i < copies; ++i) {
        // Restore returns the memory but not its contents. If one buffer cannot be restored yet,
        // nothing is copied and a later Play can try again.
        if (buffers[i] == nullptr || buffers[i]->Restore() != w32::DS_OK) return;
    }
    for (short i = 0; i < copies; ++i) {
        if (!CopyPcmToBuffer(i)) {
            ReleaseBuffers();
            return;
        }
    }
}

void KSound::ReleaseBuffers() {
    if (notify != nullptr) {
        notify->Release();
        notify = nullptr;
    }
    for (w32::IDirectSoundBuffer*& buffer : buffers) {
        if (buffer == nullptr) continue;
        buffer->Stop();
        buffer->Release();
        buffer = nullptr;
    }
    if (oggOpen) ov_clear(&oggFile);
    decoderFailed = false;
    decodedSinceStart = false;
    delete[] image;
    image = nullptr;
    pcm = nullptr;
    pcmBytes = 0;
    oggOpen = 0;
    imagePos = 0;
    imageSize = 0;
}
