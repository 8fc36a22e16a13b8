// Shared set-up of the sound tests: test mode (so the device is the manual mixer), and a way to
// look at what a buffer holds.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/k_sound.h"
#include "platform/dsound.h"
#include "platform/test_audio.h"
#include "platform/test_mode.h"
#include "platform/test_system.h"

namespace sqtest {

class SoundTest : public ::testing::Test {
protected:
    // Test mode comes first, so that sound objects held by a test's fixture already find the
    // manual mixer when they are made.
    SoundTest() { plat::test::Enable(); }
    void SetUp() override {
        plat::test::Enable();
        plat::test::ResetSystem();
        plat::test::SetAudioOutput(plat::test::AudioOutput::FollowTestMode);
        KSound::SetGlobalVolumes(100, 100);
    }
    void TearDown() override { KSound::SetGlobalVolumes(100, 100); }
};

// The bytes a buffer holds, read through a lock of the whole buffer.
inline std::vector<uint8_t> BufferBytes(w32::IDirectSoundBuffer* buffer) {
    std::vector<uint8_t> bytes;
    if (buffer == nullptr) return bytes;
    void* first = nullptr;
    void* second = nullptr;
    w32::DWORD firstBytes = 0;
    w32::DWORD secondBytes = 0;
    if (buffer->Lock(0, 0, &first, &firstBytes, &second, &secondBytes, w32::DSBLOCK_ENTIREBUFFER) !=
        w32::DS_OK) {
        return bytes;
    }
    bytes.assign(static_cast<uint8_t*>(first), static_cast<uint8_t*>(first) + firstBytes);
    buffer->Unlock(first, 0, second, 0);
    return bytes;
}

inline plat::test::AudioBufferState BufferState(w32::IDirectSoundBuffer* buffer) {
    plat::test::AudioBufferState state;
    EXPECT_TRUE(plat::test::AudioBufferInfo(buffer, &state));
    return state;
}

}  // namespace sqtest
