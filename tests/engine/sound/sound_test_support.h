// Shared set-up of the sound tests: test mode (so the device is the manual mixer), a way to
// look at what a buffer holds, and a reference decoding of an Ogg file.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

// Decodes an Ogg file image through the engine's memory callbacks as the engine does (holes
// stepped over, a decoding error ends it), for comparison with what a buffer holds.
inline std::vector<int16_t> DecodeAll(const std::vector<uint8_t>& file) {
    KSound reader;  // only its memory callbacks are used
    reader.image = new uint8_t[file.size()];
    std::copy(file.begin(), file.end(), reader.image);
    reader.imageSize = static_cast<uint32_t>(file.size());
    OggVorbis_File vf;
    std::vector<int16_t> out;
    if (ov_open_callbacks(&reader, &vf, nullptr, 0, g_oggMemoryCallbacks) != 0) return out;
    ov_raw_seek(&vf, 0);  // a chained file may be opened standing in its last link
    char chunk[4096];
    int section = 0;
    long got;
    while ((got = ov_read(&vf, chunk, sizeof chunk, 0, 2, 1, &section)) != 0) {
        if (got == OV_HOLE) continue;  // damage the decoder steps over
        if (got < 0) break;
        const int16_t* s = reinterpret_cast<const int16_t*>(chunk);
        out.insert(out.end(), s, s + got / 2);
    }
    ov_clear(&vf);
    return out;
}

inline plat::test::AudioBufferState BufferState(w32::IDirectSoundBuffer* buffer) {
    plat::test::AudioBufferState state;
    EXPECT_TRUE(plat::test::AudioBufferInfo(buffer, &state));
    return state;
}

}  // namespace sqtest
