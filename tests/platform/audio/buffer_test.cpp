// Sound buffers on the manual device: format and description checks, locking while the buffer
// plays, status bits, play positions, position notifications, and object lifetimes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/dsound.h"
#include "platform/test_audio.h"
#include "platform/win32_system.h"
#include "tests/platform/audio/pcm_format.h"

namespace {

using namespace w32;

using sqtest::kGameFlags;
using sqtest::kMusicFlags;
using sqtest::Pcm;

// Tests create devices, buffers, notify objects and events through the fixture, which records what
// its helpers hand out so that teardown can release it. Playback moves only when a test asks for a
// number of mixed frames, so cursors, status bits and event signals can be checked against exact
// frame counts. Results are read back through the buffer interface, through a lock of the whole
// buffer, and through the plat::test queries that show internal state. The output mode and the
// object counts are not tied to one device object, so each test must leave nothing open for the
// next.
class BufferTest : public ::testing::Test {
protected:
    // The output mode is chosen before the device exists, so the device is created for hand-driven
    // mixing. A failed ASSERT here skips the test body but still runs TearDown, which is why
    // TearDown checks device for null.
    void SetUp() override {
        plat::test::SetAudioOutput(plat::test::AudioOutput::Manual);
        ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
        ASSERT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
        EXPECT_EQ(device->SetSpeakerConfig(DSSPEAKER_STEREO), DS_OK);
    }
    // Events are closed only after the notify objects and buffers that may refer to them have been
    // released. A device rate of 0 then proves that nothing leaked, because a buffer or notify
    // object still alive would keep the device open. The output mode goes back last, once no
    // device uses the manual one.
    void TearDown() override {
        for (IDirectSoundNotify* n : notifies) n->Release();
        for (IDirectSoundBuffer* b : made) b->Release();
        for (HANDLE e : events) CloseHandle(e);
        if (device != nullptr) device->Release();
        EXPECT_EQ(plat::test::AudioDeviceRate(), 0) << "device left open";
        plat::test::SetAudioOutput(plat::test::AudioOutput::FollowTestMode);
    }

    // The size claimed in the description is a parameter, not a sizeof, so a test can claim 19 or
    // 36 bytes over the same structure. The format is taken by value, which gives the description
    // an address that stays valid for the whole call.
    HRESULT TryMake(WAVEFORMATEX format, DWORD bytes, DWORD flags, IDirectSoundBuffer** out,
                    DWORD descSize = 20) {
        DSBUFFERDESC desc = {};
        desc.dwSize = descSize;
        desc.dwFlags = flags;
        desc.dwBufferBytes = bytes;
        desc.lpwfxFormat = &format;
        HRESULT hr = device->CreateSoundBuffer(&desc, out, nullptr);
        // This runs after a refused creation too, so a refusal must set *out to null.
        // FormatsAreChecked passes the bogus pointer 1, which would otherwise be recorded here and
        // released in teardown.
        if (*out != nullptr) made.push_back(*out);
        return hr;
    }

    // Fatal assertions cannot be used in a function that returns a value, so a failure is recorded
    // and the pointer comes back null.
    IDirectSoundBuffer* Make(WAVEFORMATEX format, DWORD bytes, DWORD flags = kGameFlags) {
        IDirectSoundBuffer* b = nullptr;
        EXPECT_EQ(TryMake(format, bytes, flags, &b), DS_OK);
        return b;
    }

    // 16-bit stereo at 44.1 kHz, frame i holding (i, -i) so positions show in the output.
    IDirectSoundBuffer* MakeCounting(DWORD frames, DWORD flags = kGameFlags) {
        IDirectSoundBuffer* b = Make(Pcm(2, 16, 44100), frames * 4, flags);
        if (b == nullptr) return nullptr;
        std::vector<int16_t> samples;
        // A frame is two samples of two bytes, hence frames * 4 for the byte counts. Frame 10
        // holds (10, -10), so the sign also tells the channels apart. Frame numbers repeat nothing
        // as long as the count stays within the positive 16-bit range.
        for (DWORD i = 0; i < frames; ++i) {
            samples.push_back(static_cast<int16_t>(i));
            samples.push_back(static_cast<int16_t>(-static_cast<int>(i)));
        }
        Write(b, 0, samples.data(), frames * 4);
        return b;
    }

    // Copies through a lock and handles a range that wraps. Thirty bytes at offset 90 of a
    // 100-byte buffer come back as parts of 10 and 20 bytes, so the second copy starts 10 bytes
    // into the data. The assertions leave only this helper, not the calling test.
    void Write(IDirectSoundBuffer* b, DWORD offset, const void* data, DWORD bytes) {
        void *p1 = nullptr, *p2 = nullptr;
        DWORD n1 = 0, n2 = 0;
        ASSERT_EQ(b->Lock(offset, bytes, &p1, &n1, &p2, &n2, 0), DS_OK);
        ASSERT_EQ(n1 + n2, bytes);
        std::memcpy(p1, data, n1);
        if (n2 > 0) std::memcpy(p2, static_cast<const uint8_t*>(data) + n1, n2);
        ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
    }

    // The flag makes the lock cover the whole buffer, whatever the zero offset and size say. The
    // bytes are copied out before the unlock, because the pointer belongs to the lock, and
    // unlocking with 0 bytes writes nothing back.
    std::vector<uint8_t> ReadAll(IDirectSoundBuffer* b) {
        void* p1 = nullptr;
        DWORD n1 = 0;
        EXPECT_EQ(b->Lock(0, 0, &p1, &n1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
        std::vector<uint8_t> bytes(static_cast<uint8_t*>(p1), static_cast<uint8_t*>(p1) + n1);
        EXPECT_EQ(b->Unlock(p1, 0, nullptr, 0), DS_OK);
        return bytes;
    }

    // A successful query hands out a reference of its own, so the notify object is recorded and
    // released separately from its buffer.
    IDirectSoundNotify* NotifyOf(IDirectSoundBuffer* b) {
        void* p = nullptr;
        EXPECT_EQ(b->QueryInterface(IID_IDirectSoundNotify, &p), DS_OK);
        auto* n = static_cast<IDirectSoundNotify*>(p);
        if (n != nullptr) notifies.push_back(n);
        return n;
    }

    // The event is auto-reset and starts unsignalled, so a successful wait also clears it.
    HANDLE Event() {
        HANDLE e = CreateEventA(nullptr, FALSE, FALSE, "ksoundev0");
        events.push_back(e);
        return e;
    }

    // Advances playback by this many output frames and returns them as interleaved left and right
    // samples: frame i is at 2 * i and 2 * i + 1.
    std::vector<int16_t> Mix(int frames) {
        std::vector<int16_t> out(2 * static_cast<size_t>(frames));
        EXPECT_TRUE(plat::test::MixFrames(frames, out.data()));
        return out;
    }

    IDirectSound* device = nullptr;
    std::vector<IDirectSoundBuffer*> made;
    std::vector<IDirectSoundNotify*> notifies;
    std::vector<HANDLE> events;
};

// The odd starting value exposes a call that reports success without writing a status.
DWORD Status(IDirectSoundBuffer* b) {
    DWORD s = 0xDEAD;
    EXPECT_EQ(b->GetStatus(&s), DS_OK);
    return s;
}

// The result is a byte offset, not a frame number. Passing null for the write cursor also
// exercises the case where a caller wants only the play cursor.
DWORD Cursor(IDirectSoundBuffer* b) {
    DWORD play = 0xDEAD;
    EXPECT_EQ(b->GetCurrentPosition(&play, nullptr), DS_OK);
    return play;
}

// Polls without waiting. A true result uses up the signal, so asking twice about one signal gives
// true and then false.
bool Signalled(HANDLE e) {
    return WaitForSingleObject(e, 0) == WAIT_OBJECT_0;
}

// ---- Formats and descriptions ------------------------------------------------------------

TEST_F(BufferTest, FormatsAreChecked) {
    // Before the three alignment rows, align equals channels * bits / 8, rounded up for 12 bits,
    // so a refusal comes from the property named in the row and not from a mismatched alignment.
    struct Case {
        const char* what;
        WORD tag, channels, bits;
        DWORD rate;
        WORD align;
        HRESULT result;
    };
    // Both rate limits are inclusive: 100 and 200000 are accepted, while their neighbours 99 and
    // 200001 are refused.
    const Case cases[] = {
        {"16-bit stereo", 1, 2, 16, 44100, 4, DS_OK},
        {"16-bit mono", 1, 1, 16, 22050, 2, DS_OK},
        {"8-bit stereo", 1, 2, 8, 11025, 2, DS_OK},
        {"8-bit mono", 1, 1, 8, 8000, 1, DS_OK},
        {"lowest rate", 1, 1, 16, 100, 2, DS_OK},
        {"highest rate", 1, 2, 16, 200000, 4, DS_OK},
        {"float tag", 3, 2, 16, 44100, 4, DSERR_BADFORMAT},
        {"extensible tag", 0xFFFE, 2, 16, 44100, 4, DSERR_BADFORMAT},
        {"no channels", 1, 0, 16, 44100, 0, DSERR_BADFORMAT},
        {"three channels", 1, 3, 16, 44100, 6, DSERR_BADFORMAT},
        {"24-bit", 1, 2, 24, 44100, 6, DSERR_BADFORMAT},
        {"12-bit", 1, 1, 12, 44100, 2, DSERR_BADFORMAT},
        {"0 bits", 1, 1, 0, 44100, 0, DSERR_BADFORMAT},
        {"rate too low", 1, 2, 16, 99, 4, DSERR_BADFORMAT},
        {"rate too high", 1, 2, 16, 200001, 4, DSERR_BADFORMAT},
        {"no rate", 1, 2, 16, 0, 4, DSERR_BADFORMAT},
        {"alignment 0", 1, 2, 16, 44100, 0, DSERR_BADFORMAT},
        {"alignment too small", 1, 2, 16, 44100, 2, DSERR_BADFORMAT},
        {"alignment too big", 1, 1, 8, 44100, 2, DSERR_BADFORMAT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WAVEFORMATEX f = {};
        f.wFormatTag = c.tag;
        f.nChannels = c.channels;
        f.wBitsPerSample = c.bits;
        f.nSamplesPerSec = c.rate;
        f.nBlockAlign = c.align;
        f.nAvgBytesPerSec = c.rate * c.align;
        // Buffers from earlier rows stay alive until teardown, so the count is compared with its
        // value just before the call. A refused format must not add to it.
        const size_t before = plat::test::AudioBufferCount();
        // A non-null start value shows that a refusal clears the out pointer instead of leaving it
        // untouched.
        IDirectSoundBuffer* b = reinterpret_cast<IDirectSoundBuffer*>(1);
        EXPECT_EQ(TryMake(f, 4096, kGameFlags, &b), c.result);
        EXPECT_EQ(b != nullptr, c.result == DS_OK);
        EXPECT_EQ(plat::test::AudioBufferCount(), before + (c.result == DS_OK ? 1 : 0));
    }
}

TEST_F(BufferTest, DescriptionsAreChecked) {
    // Each refused row departs from an accepted one in a single respect. The claimed size has a
    // lower bound only, with 19 refused and 20 and 36 accepted, and the byte count must hold at
    // least one 4-byte frame, so 4 passes and 3 does not.
    struct Case {
        const char* what;
        DWORD size, flags, bytes;
        HRESULT result;
    };
    const Case cases[] = {
        {"the engine's effect", 20, kGameFlags, 4000, DS_OK},
        {"the engine's music", 20, kMusicFlags, 32768, DS_OK},
        {"larger description", 36, kGameFlags, 4000, DS_OK},
        {"description too small", 19, kGameFlags, 4000, DSERR_INVALIDPARAM},
        {"no description size", 0, kGameFlags, 4000, DSERR_INVALIDPARAM},
        {"smallest buffer", 20, kGameFlags, 4, DS_OK},
        {"buffer too small", 20, kGameFlags, 3, DSERR_INVALIDPARAM},
        {"empty buffer", 20, kGameFlags, 0, DSERR_INVALIDPARAM},
        {"buffer too big", 20, kGameFlags, 0x10000000, DSERR_INVALIDPARAM},
        {"primary buffer", 20, DSBCAPS_PRIMARYBUFFER, 4000, DSERR_INVALIDPARAM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IDirectSoundBuffer* b = nullptr;
        EXPECT_EQ(TryMake(Pcm(2, 16, 44100), c.bytes, c.flags, &b, c.size), c.result);
        EXPECT_EQ(b != nullptr, c.result == DS_OK);
    }
    // Even without a description to read, the call must clear the out pointer.
    IDirectSoundBuffer* b = reinterpret_cast<IDirectSoundBuffer*>(1);
    EXPECT_EQ(device->CreateSoundBuffer(nullptr, &b, nullptr), DSERR_INVALIDPARAM);
    EXPECT_EQ(b, nullptr);
    // Size, flags and byte count are values accepted in the table above, which leaves the null
    // format as the only reason for refusal.
    DSBUFFERDESC noFormat = {20, kGameFlags, 4000, 0, nullptr};
    EXPECT_EQ(device->CreateSoundBuffer(&noFormat, &b, nullptr), DSERR_INVALIDPARAM);
    EXPECT_EQ(device->CreateSoundBuffer(&noFormat, nullptr, nullptr), DSERR_INVALIDPARAM);
}

TEST_F(BufferTest, NewBuffersHoldSilenceAndStandStill) {
    IDirectSoundBuffer* wide = Make(Pcm(2, 16, 44100), 400);
    // 8-bit PCM is unsigned, so its zero level is 0x80. Filling such a buffer with zero bytes
    // would give the lowest possible sample instead of silence.
    IDirectSoundBuffer* narrow = Make(Pcm(1, 8, 22050), 400);
    for (uint8_t v : ReadAll(wide)) ASSERT_EQ(v, 0);
    for (uint8_t v : ReadAll(narrow)) ASSERT_EQ(v, 0x80) << "8-bit silence is the mid value";
    EXPECT_EQ(Status(wide), 0u);
    EXPECT_EQ(Cursor(wide), 0u);
    // Playing both together checks that the two kinds of silence mix to exact zeros, with no
    // constant offset from the 8-bit buffer. The 100 frames cover the whole 400-byte stereo
    // buffer.
    ASSERT_EQ(wide->Play(0, 0, 0), DS_OK);
    ASSERT_EQ(narrow->Play(0, 0, 0), DS_OK);
    for (int16_t v : Mix(100)) ASSERT_EQ(v, 0);
}

// ---- Locking -----------------------------------------------------------------------------

TEST_F(BufferTest, LockWhilePlayingShowsTheNewDataOnlyFromUnlock) {
    IDirectSoundBuffer* b = Make(Pcm(2, 16, 44100), 1000 * 4);
    // 2000 samples are 1000 stereo frames, or 4000 bytes, which fills the buffer exactly.
    std::vector<int16_t> hundred(2000, 100);
    Write(b, 0, hundred.data(), 4000);
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    Mix(100);

    void *p1 = nullptr, *p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    // Bytes 2000 to 3999 are frames 500 to 999. Playback stands at frame 100, so the 500 frames
    // mixed under the lock run 100 frames into the locked region, where a write that showed early
    // would be heard.
    ASSERT_EQ(b->Lock(2000, 2000, &p1, &n1, &p2, &n2, 0), DS_OK);
    ASSERT_EQ(n1, 2000u);
    EXPECT_EQ(n2, 0u);
    EXPECT_EQ(p2, nullptr);
    // The locked copy starts as the buffer's contents.
    for (DWORD i = 0; i < n1 / 2; ++i) ASSERT_EQ(static_cast<int16_t*>(p1)[i], 100);
    for (DWORD i = 0; i < n1 / 2; ++i) static_cast<int16_t*>(p1)[i] = 7000;
    plat::test::AudioBufferState state;
    ASSERT_TRUE(plat::test::AudioBufferInfo(b, &state));
    EXPECT_EQ(state.openLocks, 1);
    EXPECT_EQ(state.status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING) << "a lock does not stop it";

    // Frames 100..599 play while the lock is held: the old data, nothing half written.
    std::vector<int16_t> during = Mix(500);
    for (int16_t v : during) ASSERT_EQ(v, 100);
    // The count is cumulative and already includes the unlock made by Write, so only the
    // difference is checked.
    const uint64_t unlocksBefore = plat::test::AudioUnlockCount();
    ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
    EXPECT_EQ(plat::test::AudioUnlockCount(), unlocksBefore + 1);
    ASSERT_TRUE(plat::test::AudioBufferInfo(b, &state));
    EXPECT_EQ(state.openLocks, 0);
    // Frames 600..999 now hold the new data, then the loop comes back to the old.
    std::vector<int16_t> after = Mix(500);
    // Playback resumes at frame 600, so 400 frames remain before the end, and the last 100 come
    // from frames 0 to 99, which the lock never covered.
    for (int i = 0; i < 400; ++i) ASSERT_EQ(after[2 * i], 7000) << "frame " << 600 + i;
    for (int i = 400; i < 500; ++i) ASSERT_EQ(after[2 * i], 100) << "frame " << i - 400;
}

TEST_F(BufferTest, LockPastTheEndWrapsIntoASecondPart) {
    IDirectSoundBuffer* b = Make(Pcm(1, 8, 22050), 100);
    void *p1 = nullptr, *p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    // 90 + 30 runs 20 bytes past the end of the 100-byte buffer, so the first part is the 10 bytes
    // up to the end and the second is the 20 bytes from offset 0.
    ASSERT_EQ(b->Lock(90, 30, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(n1, 10u);
    EXPECT_EQ(n2, 20u);
    ASSERT_NE(p2, nullptr);
    // Different fill values show that each part is written back to its own place. Bytes 20 to 89
    // must keep the 8-bit silence.
    std::memset(p1, 1, n1);
    std::memset(p2, 2, n2);
    ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
    std::vector<uint8_t> bytes = ReadAll(b);
    for (int i = 0; i < 100; ++i) {
        const uint8_t expected = i >= 90 ? 1 : (i < 20 ? 2 : 0x80);
        ASSERT_EQ(bytes[i], expected) << "byte " << i;
    }
    // Without a second pointer only the part up to the end is handed out.
    ASSERT_EQ(b->Lock(90, 30, &p1, &n1, nullptr, nullptr, 0), DS_OK);
    EXPECT_EQ(n1, 10u);
    ASSERT_EQ(b->Unlock(p1, n1, nullptr, 0), DS_OK);
}

TEST_F(BufferTest, UnlockWritesBackOnlyTheBytesGiven) {
    IDirectSoundBuffer* b = Make(Pcm(1, 8, 22050), 64);
    void* p1 = nullptr;
    DWORD n1 = 0;
    ASSERT_EQ(b->Lock(0, 0, &p1, &n1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(n1, 64u);
    std::memset(p1, 9, n1);
    // All 64 bytes of the locked copy were changed, but only the first 16 are declared as written.
    // The rest of the changes are dropped.
    ASSERT_EQ(b->Unlock(p1, 16, nullptr, 0), DS_OK);
    std::vector<uint8_t> bytes = ReadAll(b);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(bytes[i], i < 16 ? 9 : 0x80) << "byte " << i;
}

TEST_F(BufferTest, BadLocksAndUnlocksAreRefused) {
    IDirectSoundBuffer* b = Make(Pcm(2, 16, 44100), 256);
    void *p1 = nullptr, *p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    struct Case {
        const char* what;
        DWORD offset, bytes, flags;
    };
    // Each row breaks one rule of a 256-byte buffer. Offset 256 is the first invalid one, and a
    // size of 257 is refused although a range that merely wraps is allowed.
    const Case cases[] = {
        {"no bytes", 0, 0, 0},
        {"more than the buffer", 0, 257, 0},
        {"offset at the end", 256, 4, 0},
        {"offset beyond the end", 1000, 4, 0},
        {"unknown flag", 0, 16, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(b->Lock(c.offset, c.bytes, &p1, &n1, &p2, &n2, c.flags), DSERR_INVALIDPARAM);
    }
    // The first pointer is required, and a second pointer must come with a place for its size.
    // Leaving out both second arguments is allowed, as other tests do.
    EXPECT_EQ(b->Lock(0, 16, nullptr, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->Lock(0, 16, &p1, &n1, &p2, nullptr, 0), DSERR_INVALIDPARAM);

    uint8_t foreign[16] = {};
    // An unlock must name memory handed out by an open lock on this buffer. Neither memory of the
    // caller's own nor a null pointer does.
    EXPECT_EQ(b->Unlock(foreign, 16, nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->Unlock(nullptr, 0, nullptr, 0), DSERR_INVALIDPARAM);
    ASSERT_EQ(b->Lock(0, 16, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(b->Unlock(p1, n1, foreign, 4), DSERR_INVALIDPARAM) << "second part not the lock's";
    // This succeeds only because the refused unlock before it left the lock open.
    ASSERT_EQ(b->Unlock(p1, n1, nullptr, 0), DS_OK);
    EXPECT_EQ(b->Unlock(p1, n1, nullptr, 0), DSERR_INVALIDPARAM) << "unlocked twice";
    // A lock still open when the buffer goes is freed with it (the sanitizer run checks).
    ASSERT_EQ(b->Lock(0, 16, &p1, &n1, &p2, &n2, 0), DS_OK);
}

TEST_F(BufferTest, TwoRegionsMayBeLockedAtOnce) {
    IDirectSoundBuffer* b = Make(Pcm(1, 8, 22050), 32);
    void *a = nullptr, *c = nullptr;
    DWORD na = 0, nc = 0;
    ASSERT_EQ(b->Lock(0, 16, &a, &na, nullptr, nullptr, 0), DS_OK);
    ASSERT_EQ(b->Lock(16, 16, &c, &nc, nullptr, nullptr, 0), DS_OK);
    std::memset(a, 3, na);
    std::memset(c, 4, nc);
    // The locks are closed in the same order as they would not be on a stack: the second goes
    // first. Each must write back only its own 16 bytes, or it would overwrite the other's fill
    // value.
    ASSERT_EQ(b->Unlock(c, nc, nullptr, 0), DS_OK);
    ASSERT_EQ(b->Unlock(a, na, nullptr, 0), DS_OK);
    std::vector<uint8_t> bytes = ReadAll(b);
    for (int i = 0; i < 32; ++i) ASSERT_EQ(bytes[i], i < 16 ? 3 : 4);
}

// ---- Status and positions ----------------------------------------------------------------

TEST_F(BufferTest, StatusBitsFollowPlayAndStop) {
    enum Step { kPlay, kPlayLooping, kStop, kMixPastEnd, kSetPosition };
    struct Case {
        Step step;
        DWORD status;
    };
    // The rows form one sequence, and each status depends on the steps before it. Mixing 100
    // frames runs past the 64-frame buffer, which leaves a looping buffer playing but ends a plain
    // one. A plain play during a looping one drops the looping bit at once, and stopping a stopped
    // buffer succeeds.
    const Case script[] = {
        {kPlay, DSBSTATUS_PLAYING},
        {kPlayLooping, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING},
        {kMixPastEnd, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING},
        {kSetPosition, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING},
        {kPlay, DSBSTATUS_PLAYING},
        {kMixPastEnd, 0},
        {kPlayLooping, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING},
        {kStop, 0},
        {kStop, 0},
    };
    // Placement flags of every kind: the placement bits must never be reported.
    const DWORD flagSets[] = {kGameFlags, kMusicFlags, kGameFlags | DSBCAPS_LOCDEFER,
                              DSBCAPS_LOCHARDWARE | DSBCAPS_CTRLVOLUME};
    for (DWORD flags : flagSets) {
        SCOPED_TRACE(testing::Message() << "flags " << flags);
        IDirectSoundBuffer* b = MakeCounting(64, flags);
        ASSERT_EQ(Status(b), 0u);
        for (const Case& c : script) {
            switch (c.step) {
                case kPlay:
                    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
                    break;
                case kPlayLooping:
                    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
                    break;
                case kStop:
                    ASSERT_EQ(b->Stop(), DS_OK);
                    break;
                case kMixPastEnd:
                    Mix(100);
                    break;
                case kSetPosition:
                    ASSERT_EQ(b->SetCurrentPosition(0), DS_OK);
                    break;
            }
            EXPECT_EQ(Status(b), c.status) << "after step " << c.step;
            // The internal state is compared as well, so the reported status and the device's own
            // view cannot drift apart.
            plat::test::AudioBufferState state;
            ASSERT_TRUE(plat::test::AudioBufferInfo(b, &state));
            EXPECT_EQ(state.status, c.status);
        }
        b->Stop();
    }
    IDirectSoundBuffer* b = MakeCounting(8);
    EXPECT_EQ(b->GetStatus(nullptr), DSERR_INVALIDPARAM);
    // The first two arguments must be zero, and a flag other than looping is refused.
    EXPECT_EQ(b->Play(1, 0, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->Play(0, 1, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->Play(0, 0, 2), DSERR_INVALIDPARAM);
    EXPECT_EQ(Status(b), 0u) << "a refused play does not start";
    EXPECT_EQ(b->Restore(), DS_OK);
}

TEST_F(BufferTest, PositionsRoundDownToWholeFrames) {
    struct Case {
        WORD channels, bits;
        DWORD bytes, position, expected;
    };
    // A position drops to a multiple of the frame size: with 4-byte frames, 16387 becomes 16384.
    // In the last row 10 bytes hold two whole frames and 2 spare bytes. Position 9 rounds to 8,
    // where no whole frame starts, so the result is 0.
    const Case cases[] = {
        {2, 16, 32768, 1, 0},         {2, 16, 32768, 5, 4}, {2, 16, 32768, 16387, 16384},
        {2, 16, 32768, 32767, 32764}, {1, 16, 1000, 3, 2},  {1, 8, 1000, 3, 3},
        {2, 8, 1000, 999, 998},       {2, 16, 10, 9, 0},  // in the last, incomplete frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.channels << " ch " << c.bits << " bit, position " << c.position);
        IDirectSoundBuffer* b = Make(Pcm(c.channels, c.bits, 44100), c.bytes);
        ASSERT_EQ(b->SetCurrentPosition(c.position), DS_OK);
        EXPECT_EQ(Cursor(b), c.expected);
        // The buffer's size is one past its last byte, so it is already out of range.
        EXPECT_EQ(b->SetCurrentPosition(c.bytes), DSERR_INVALIDPARAM);
        EXPECT_EQ(Cursor(b), c.expected) << "a refused position changes nothing";
    }
}

TEST_F(BufferTest, PositionOneStillPlaysWholeSamples) {
    // The engine rewinds to byte 1; 16-bit data must still play from its first sample.
    IDirectSoundBuffer* b = MakeCounting(16);
    // Byte 1 rounds down to frame 0. Starting at the odd byte itself would build each sample from
    // halves of two neighbours.
    ASSERT_EQ(b->SetCurrentPosition(1), DS_OK);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    std::vector<int16_t> out = Mix(4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(out[2 * i], i);
        EXPECT_EQ(out[2 * i + 1], -i);
    }
}

TEST_F(BufferTest, RewindWhilePlaying) {
    IDirectSoundBuffer* b = MakeCounting(100);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    Mix(30);
    // Thirty frames of 4 bytes put the cursor at 120. Setting it to byte 40 moves playback to
    // frame 10 without a stop, so the next left samples are 10, 11 and 12.
    EXPECT_EQ(Cursor(b), 120u);
    ASSERT_EQ(b->SetCurrentPosition(40), DS_OK);
    EXPECT_EQ(Status(b), DSBSTATUS_PLAYING);
    std::vector<int16_t> out = Mix(3);
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(out[2], 11);
    EXPECT_EQ(out[4], 12);
}

// ---- Notifications -----------------------------------------------------------------------

TEST_F(BufferTest, MusicHalvesSignalWhenTheCursorReachesThem) {
    // The music's buffer: 32768 bytes of 16-bit stereo, events at 0 and 16384.
    IDirectSoundBuffer* b = Make(Pcm(2, 16, 44100), 32768, kMusicFlags);
    IDirectSoundNotify* notify = NotifyOf(b);
    ASSERT_NE(notify, nullptr);
    HANDLE atStart = Event();
    HANDLE atHalf = Event();
    const DSBPOSITIONNOTIFY positions[] = {{0, atStart}, {16384, atHalf}};
    // Positions are set while the buffer is stopped, because the call is refused during play.
    ASSERT_EQ(notify->SetNotificationPositions(2, positions), DS_OK);
    ASSERT_EQ(b->SetCurrentPosition(0), DS_OK);
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);

    // 500 frames a block: frame 4096 (byte 16384) is reached in block 9, frame 8192 (the wrap
    // to byte 0) in block 17, and so on every 8192 frames.
    std::vector<int> startBlocks, halfBlocks;
    for (int block = 1; block <= 50; ++block) {
        Mix(500);
        // The check clears the event, so each crossing is noted in a single block.
        if (Signalled(atStart)) startBlocks.push_back(block);
        if (Signalled(atHalf)) halfBlocks.push_back(block);
    }
    // The cursor reaches byte 0 again after 8192, 16384 and 24576 frames. Divided by 500 and
    // rounded up, these give blocks 17, 33 and 50. The half-way point comes after 4096, 12288 and
    // 20480 frames, in blocks 9, 25 and 41.
    EXPECT_EQ(startBlocks, (std::vector<int>{17, 33, 50}));
    EXPECT_EQ(halfBlocks, (std::vector<int>{9, 25, 41}));

    EXPECT_EQ(notify->SetNotificationPositions(2, positions), DSERR_INVALIDCALL)
        << "positions may not change while playing";
    ASSERT_EQ(b->Stop(), DS_OK);
    EXPECT_EQ(notify->SetNotificationPositions(2, positions), DS_OK);
}

TEST_F(BufferTest, NotificationsNeverFireAtTheStartOfPlay) {
    IDirectSoundBuffer* b = Make(Pcm(2, 16, 44100), 32768, kMusicFlags);
    IDirectSoundNotify* notify = NotifyOf(b);
    HANDLE atStart = Event();
    HANDLE atHalf = Event();
    const DSBPOSITIONNOTIFY positions[] = {{0, atStart}, {16384, atHalf}};
    ASSERT_EQ(notify->SetNotificationPositions(2, positions), DS_OK);
    // Play begins exactly on a notified offset both times. Mixing 512 frames stays well short of
    // the next offset, 4096 frames away, so a signal could come only from the start itself.
    for (DWORD start : {0u, 16384u}) {
        SCOPED_TRACE(testing::Message() << "start " << start);
        ASSERT_EQ(b->SetCurrentPosition(start), DS_OK);
        ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
        Mix(512);
        EXPECT_FALSE(Signalled(atStart));
        EXPECT_FALSE(Signalled(atHalf));
        ASSERT_EQ(b->Stop(), DS_OK);
    }
}

TEST_F(BufferTest, ABufferThatEndsSignalsWhatItPassedButNotTheStart) {
    IDirectSoundBuffer* b = Make(Pcm(1, 16, 44100), 2000, kMusicFlags);
    IDirectSoundNotify* notify = NotifyOf(b);
    HANDLE atStart = Event();
    HANDLE atMiddle = Event();
    HANDLE atLast = Event();
    // 1001 rounds down to frame 500; 1999 to the last frame, 999.
    const DSBPOSITIONNOTIFY positions[] = {{0, atStart}, {1001, atMiddle}, {1999, atLast}};
    ASSERT_EQ(notify->SetNotificationPositions(3, positions), DS_OK);
    plat::test::AudioBufferState state;
    ASSERT_TRUE(plat::test::AudioBufferInfo(b, &state));
    // The stored offsets show the rounding directly: with 2-byte frames, 1001 becomes 1000 and
    // 1999 becomes 1998.
    ASSERT_EQ(state.notifications.size(), 3u);
    EXPECT_EQ(state.notifications[1].dwOffset, 1000u);
    EXPECT_EQ(state.notifications[2].dwOffset, 1998u);

    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    // After 499 frames the cursor stands at frame 499. One more frame moves it onto frame 500, and
    // that arrival is what signals, before frame 500 itself has been mixed.
    Mix(499);
    EXPECT_FALSE(Signalled(atMiddle)) << "frame 500 not reached yet";
    Mix(1);
    EXPECT_TRUE(Signalled(atMiddle));
    // Only 500 frames remain, so this passes the last position and ends the buffer. Ending does
    // not count as reaching offset 0.
    Mix(2000);
    EXPECT_TRUE(Signalled(atLast));
    EXPECT_FALSE(Signalled(atStart)) << "an ending buffer does not wrap";
    EXPECT_EQ(Status(b), 0u);
}

TEST_F(BufferTest, BadNotificationListsAreRefused) {
    IDirectSoundBuffer* b = Make(Pcm(2, 16, 44100), 32768, kMusicFlags);
    IDirectSoundNotify* notify = NotifyOf(b);
    HANDLE e = Event();
    // One event may serve several positions.
    const DSBPOSITIONNOTIFY good[] = {{0, e}, {16384, e}};
    ASSERT_EQ(notify->SetNotificationPositions(2, good), DS_OK);
    // 32768 is one past the last byte. A valid first entry does not save the list, which is
    // refused as a whole.
    const DSBPOSITIONNOTIFY beyond[] = {{0, e}, {32768, e}};
    const DSBPOSITIONNOTIFY noEvent[] = {{0, nullptr}};
    EXPECT_EQ(notify->SetNotificationPositions(2, beyond), DSERR_INVALIDPARAM);
    EXPECT_EQ(notify->SetNotificationPositions(1, noEvent), DSERR_INVALIDPARAM);
    EXPECT_EQ(notify->SetNotificationPositions(1, nullptr), DSERR_INVALIDPARAM);
    plat::test::AudioBufferState state;
    ASSERT_TRUE(plat::test::AudioBufferInfo(b, &state));
    EXPECT_EQ(state.notifications.size(), 2u) << "a refused list keeps the old one";
    // A null list is valid only with a count of 0, which removes the stored positions.
    EXPECT_EQ(notify->SetNotificationPositions(0, nullptr), DS_OK);
    ASSERT_TRUE(plat::test::AudioBufferInfo(b, &state));
    EXPECT_TRUE(state.notifications.empty());

    // Changing one bit gives an identifier that differs from the known interface. The refusal must
    // also clear the out pointer.
    GUID other = IID_IDirectSoundNotify;
    other.Data1 ^= 1;
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(b->QueryInterface(other, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(b->QueryInterface(IID_IDirectSoundNotify, nullptr), DSERR_INVALIDPARAM);
}

// ---- Lifetimes ---------------------------------------------------------------------------

TEST_F(BufferTest, EveryObjectKeepsWhatItCameFromAlive) {
    EXPECT_EQ(plat::test::AudioDeviceReferences(), 1);
    IDirectSoundBuffer* b = nullptr;
    ASSERT_EQ(TryMake(Pcm(2, 16, 44100), 32768, kMusicFlags, &b), DS_OK);
    // Without this, teardown would release the buffer a second time. The notify object is queried
    // directly below, not through NotifyOf, for the same reason.
    made.clear();  // released by hand below
    EXPECT_EQ(plat::test::AudioDeviceReferences(), 2);
    void* p = nullptr;
    ASSERT_EQ(b->QueryInterface(IID_IDirectSoundNotify, &p), DS_OK);
    auto* notify = static_cast<IDirectSoundNotify*>(p);

    // The device goes first, then the buffer: the notify object still works.
    EXPECT_EQ(device->Release(), 1u);
    // Teardown skips a null device, so the reference given up here is not released again.
    device = nullptr;
    EXPECT_EQ(plat::test::AudioDeviceRate(), 44100) << "the buffer keeps the device open";
    // The remaining reference is the notify object's, so the buffer still counts as existing and
    // can take new positions.
    EXPECT_EQ(b->Release(), 1u);
    EXPECT_EQ(plat::test::AudioBufferCount(), 1u);
    HANDLE e = Event();
    const DSBPOSITIONNOTIFY positions[] = {{0, e}};
    EXPECT_EQ(notify->SetNotificationPositions(1, positions), DS_OK);
    EXPECT_EQ(notify->AddRef(), 2u);
    EXPECT_EQ(notify->Release(), 1u);
    // The last release runs down the chain: the notify object lets go of the buffer, and the
    // buffer lets go of the device.
    EXPECT_EQ(notify->Release(), 0u);
    EXPECT_EQ(plat::test::AudioBufferCount(), 0u);
    EXPECT_EQ(plat::test::AudioDeviceRate(), 0) << "the last object closed the device";
    EXPECT_EQ(plat::test::AudioDeviceReferences(), 0);
}

TEST_F(BufferTest, StateQueriesDescribeEachBuffer) {
    IDirectSoundBuffer* a = Make(Pcm(1, 8, 22050), 100);
    IDirectSoundBuffer* b = Make(Pcm(2, 16, 48000), 400, kMusicFlags);
    ASSERT_EQ(b->SetVolume(-1234), DS_OK);
    ASSERT_EQ(b->SetPan(321), DS_OK);
    ASSERT_EQ(b->SetCurrentPosition(42), DS_OK);
    ASSERT_EQ(plat::test::AudioBufferCount(), 2u);
    plat::test::AudioBufferState first, second, byPointer;
    // Indexes follow the order of creation. The size_t type is spelled out because a plain 0 would
    // fit the pointer overload equally well.
    ASSERT_TRUE(plat::test::AudioBufferInfo(size_t{0}, &first));
    ASSERT_TRUE(plat::test::AudioBufferInfo(size_t{1}, &second));
    EXPECT_FALSE(plat::test::AudioBufferInfo(size_t{2}, &byPointer));
    ASSERT_TRUE(plat::test::AudioBufferInfo(a, &byPointer));
    EXPECT_EQ(byPointer.bytes, first.bytes);
    EXPECT_EQ(first.bytes, 100u);
    EXPECT_EQ(first.format.nChannels, 1);
    EXPECT_EQ(first.format.wBitsPerSample, 8);
    EXPECT_EQ(second.volume, -1234);
    EXPECT_EQ(second.pan, 321);
    // Position 42 was rounded down to the 4-byte frame that starts at 40.
    EXPECT_EQ(second.position, 40u);
    EXPECT_EQ(second.flags, kMusicFlags);
    EXPECT_EQ(second.format.nSamplesPerSec, 48000u);
    // A pointer that belongs to no buffer gives false, even though it points at readable memory.
    uint8_t notABuffer[64] = {};
    EXPECT_FALSE(
        plat::test::AudioBufferInfo(reinterpret_cast<IDirectSoundBuffer*>(notABuffer), &byPointer));
}

}  // namespace
