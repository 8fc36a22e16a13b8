// The sound device itself: a real SDL output (the dummy driver, which calls back in real time),
// failure when no output can be opened, sharing of the open device, and the output choice.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/dsound.h"
#include "platform/test_audio.h"
#include "platform/test_mode.h"
#include "platform/win32_system.h"

namespace {

using namespace w32;

// The derived fields must agree with the basic ones: a frame is 2 channels × 2 bytes = 4 bytes,
// and a second is 44100 × 4 = 176400 bytes. Byte offsets in the tests below count in these 4-byte
// frames.
WAVEFORMATEX Stereo16() {
    WAVEFORMATEX f = {};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = 2;
    f.nSamplesPerSec = 44100;
    f.wBitsPerSample = 16;
    f.nBlockAlign = 4;
    f.nAvgBytesPerSec = 44100 * 4;
    return f;
}

class DeviceTest : public ::testing::Test {
protected:
    // Puts back the output choice, test mode and the driver variable, which are process-wide and
    // would otherwise carry over into the next test. The fixture holds no sound object itself, so
    // each test has to release its own; a forgotten release shows up here as a rate other than 0.
    void TearDown() override {
        plat::test::SetAudioOutput(plat::test::AudioOutput::FollowTestMode);
        plat::test::Disable();
        unsetenv("SDL_AUDIODRIVER");
        EXPECT_EQ(plat::test::AudioDeviceRate(), 0) << "device left open";
    }
};

TEST_F(DeviceTest, DummyDriverPlaysInRealTime) {
    // The driver name has to be in the environment before DirectSoundCreate, because creation is
    // what opens the output.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    plat::test::SetAudioOutput(plat::test::AudioOutput::Device);
    IDirectSound* ds = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
    ASSERT_NE(ds, nullptr);
    EXPECT_FALSE(plat::test::AudioDeviceIsManual());
    EXPECT_GT(plat::test::AudioDeviceRate(), 0);
    int16_t out[8];
    EXPECT_FALSE(plat::test::MixFrames(4, out)) << "a real device mixes on its own";

    WAVEFORMATEX f = Stereo16();
    // The notify flag is what lets the QueryInterface below succeed. 32768 bytes are 8192 frames,
    // about 186 ms for one pass.
    DSBUFFERDESC desc = {20, 0x80E8 | DSBCAPS_CTRLPOSITIONNOTIFY, 32768, 0, &f};
    IDirectSoundBuffer* b = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
    void* p = nullptr;
    ASSERT_EQ(b->QueryInterface(IID_IDirectSoundNotify, &p), DS_OK);
    auto* notify = static_cast<IDirectSoundNotify*>(p);
    // Auto-reset events that start unsignalled: a signal stays set until a wait consumes it, so
    // one raised before its wait begins is not lost.
    HANDLE halves[2] = {CreateEventA(nullptr, FALSE, FALSE, "a"),
                        CreateEventA(nullptr, FALSE, FALSE, "b")};
    // Offsets 0 and 16384 split the buffer in two halves of 4096 frames.
    const DSBPOSITIONNOTIFY positions[] = {{0, halves[0]}, {16384, halves[1]}};
    ASSERT_EQ(notify->SetNotificationPositions(2, positions), DS_OK);
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // A half lasts about 93 ms; the callback thread must reach both within a generous wait.
    EXPECT_EQ(WaitForSingleObject(halves[1], 5000), WAIT_OBJECT_0);
    // Playback starts at 0, so the middle is waited for first; the start comes round again when
    // the loop wraps.
    EXPECT_EQ(WaitForSingleObject(halves[0], 5000), WAIT_OBJECT_0);
    DWORD status = 0;
    ASSERT_EQ(b->GetStatus(&status), DS_OK);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    // Lock and unlock against the running callback (the thread sanitizer run checks this).
    for (int i = 0; i < 20; ++i) {
        void *p1 = nullptr, *p2 = nullptr;
        DWORD n1 = 0, n2 = 0;
        // i % 2 alternates between the two halves. A span of 16384 bytes from 0 or 16384 ends
        // within the buffer, so it never wraps and only the first pointer needs filling.
        ASSERT_EQ(b->Lock(static_cast<DWORD>(i % 2) * 16384, 16384, &p1, &n1, &p2, &n2, 0), DS_OK);
        for (DWORD k = 0; k < n1; ++k) static_cast<uint8_t*>(p1)[k] = static_cast<uint8_t>(k);
        ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
        Sleep(2);
    }
    ASSERT_EQ(b->Stop(), DS_OK);
    // The notify interface came from QueryInterface and carries its own reference, so it is
    // released besides the buffer. The events are closed last, when no buffer that could signal
    // them is still held.
    notify->Release();
    b->Release();
    CloseHandle(halves[0]);
    CloseHandle(halves[1]);
    EXPECT_EQ(ds->Release(), 0u);
}

TEST_F(DeviceTest, MissingDriverFailsCreationAndALaterTryCanSucceed) {
    setenv("SDL_AUDIODRIVER", "none_such", 1);
    plat::test::SetAudioOutput(plat::test::AudioOutput::Device);
    // A non-null start value, so that the null check below proves the failed call cleared the
    // pointer.
    IDirectSound* ds = reinterpret_cast<IDirectSound*>(1);
    EXPECT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(ds, nullptr);
    EXPECT_EQ(plat::test::AudioDeviceRate(), 0);
    EXPECT_EQ(plat::test::AudioBufferCount(), 0u);

    // The next sound object tries again; with an output there it works.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
    EXPECT_GT(plat::test::AudioDeviceRate(), 0);
    EXPECT_EQ(ds->Release(), 0u);
}

TEST_F(DeviceTest, BadArgumentsAreRefused) {
    // The manual output needs no driver, so the refusals below can come only from the arguments.
    plat::test::SetAudioOutput(plat::test::AudioOutput::Manual);
    IDirectSound* ds = reinterpret_cast<IDirectSound*>(1);
    EXPECT_EQ(DirectSoundCreate(nullptr, nullptr, nullptr), DSERR_INVALIDPARAM);
    // Only the address matters: it stands in for a device GUID first and for an outer object
    // later, both of which must be null to be accepted.
    int guid = 0;
    EXPECT_EQ(DirectSoundCreate(&guid, &ds, nullptr), DSERR_NODRIVER) << "only the default output";
    EXPECT_EQ(ds, nullptr);
    EXPECT_EQ(DirectSoundCreate(nullptr, &ds, &guid), DSERR_INVALIDPARAM);
    // None of the refused calls may have opened the device.
    EXPECT_EQ(plat::test::AudioDeviceRate(), 0);

    ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
    for (DWORD level : {DSSCL_NORMAL, DSSCL_PRIORITY, DSSCL_EXCLUSIVE, DSSCL_WRITEPRIMARY}) {
        EXPECT_EQ(ds->SetCooperativeLevel(nullptr, level), DS_OK) << level;
    }
    // The accepted levels run from 1 to 4, so 0 and 5 are the nearest values outside.
    EXPECT_EQ(ds->SetCooperativeLevel(nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(ds->SetCooperativeLevel(nullptr, 5), DSERR_INVALIDPARAM);
    WAVEFORMATEX f = Stereo16();
    DSBUFFERDESC desc = {20, 0x80E8, 4096, 0, &f};
    IDirectSoundBuffer* b = nullptr;
    int outer = 0;
    // The description is the valid one, which leaves the outer object as the reason for the
    // refusal.
    EXPECT_EQ(ds->CreateSoundBuffer(&desc, &b, &outer), DSERR_INVALIDPARAM);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(ds->Release(), 0u);
}

TEST_F(DeviceTest, ASecondCreationSharesTheOpenDevice) {
    plat::test::SetAudioOutput(plat::test::AudioOutput::Manual);
    IDirectSound* first = nullptr;
    IDirectSound* second = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &first, nullptr), DS_OK);
    ASSERT_EQ(DirectSoundCreate(nullptr, &second, nullptr), DS_OK);
    // Both creations return one object with one count: 2 after creation, 3 after AddRef, then 2, 1
    // and 0. The device stays open at count 1 and closes only at 0.
    EXPECT_EQ(first, second);
    EXPECT_EQ(plat::test::AudioDeviceReferences(), 2);
    EXPECT_EQ(first->AddRef(), 3u);
    EXPECT_EQ(first->Release(), 2u);
    EXPECT_EQ(first->Release(), 1u);
    EXPECT_EQ(plat::test::AudioDeviceRate(), 44100);
    EXPECT_EQ(second->Release(), 0u);
    EXPECT_EQ(plat::test::AudioDeviceRate(), 0);
}

TEST_F(DeviceTest, TestModeChoosesTheManualOutput) {
    // No SDL driver would open: the manual output must not need one.
    setenv("SDL_AUDIODRIVER", "none_such", 1);
    // No output is set here, so the choice follows test mode.
    plat::test::Enable();
    IDirectSound* ds = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
    EXPECT_TRUE(plat::test::AudioDeviceIsManual());
    EXPECT_EQ(plat::test::AudioDeviceRate(), 44100);
    // The count has to reach 0 before the next creation, which would otherwise share the open
    // manual device instead of choosing an output again.
    ASSERT_EQ(ds->Release(), 0u);

    plat::test::Disable();
    EXPECT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DSERR_NODRIVER)
        << "outside test mode the real output is used";
    EXPECT_EQ(ds, nullptr);
}

TEST_F(DeviceTest, MixingWithoutADeviceGivesSilence) {
    // Filled with 99 so that zeros prove the call wrote all 32 stereo frames, although it returns
    // false.
    std::vector<int16_t> out(64, 99);
    EXPECT_FALSE(plat::test::MixFrames(32, out.data()));
    for (int16_t v : out) EXPECT_EQ(v, 0);
    EXPECT_EQ(plat::test::AudioDeviceReferences(), 0);
}

}  // namespace
