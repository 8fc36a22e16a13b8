// The mixer driven by hand: samples come out at the gain and pan asked for, loop, stop at their
// end, add up with clipping, and every format is resampled to the device's 44.1 kHz stereo.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/dsound.h"
#include "platform/test_audio.h"
#include "tests/platform/audio/pcm_format.h"

namespace {

using namespace w32;

using sqtest::kGameFlags;
using sqtest::kMusicFlags;
using sqtest::Pcm;

// Each test fills buffers with known samples, starts them, and compares the mixed output with
// values worked out from the same samples. The fixture owns the device and the buffers, and time
// passes only through its Mix helper, so cursors and end points can be predicted to the frame.
// Gain tests compare both the output and the gains reported by the device, while the resampling
// tests repeat one calculation over a list of formats. Buffers stay alive until teardown, so a
// test that makes several relies on the earlier ones having ended before it mixes again.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::test::SetAudioOutput(plat::test::AudioOutput::Manual);
        ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
        ASSERT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
        ASSERT_EQ(plat::test::AudioDeviceRate(), 44100);
    }
    // Buffers hold references to the device, so the rate falls to 0 only when both they and the
    // device have been released. A null device means that setup failed early.
    void TearDown() override {
        for (IDirectSoundBuffer* b : made) b->Release();
        if (device != nullptr) device->Release();
        EXPECT_EQ(plat::test::AudioDeviceRate(), 0) << "device left open";
        plat::test::SetAudioOutput(plat::test::AudioOutput::FollowTestMode);
    }

    // The buffer takes its size from the data, so the content fills it exactly. Locking the whole
    // buffer from its start gives a single part, and one copy is enough.
    IDirectSoundBuffer* Make(const WAVEFORMATEX& format, const std::vector<uint8_t>& bytes) {
        WAVEFORMATEX f = format;
        DSBUFFERDESC desc = {};
        desc.dwSize = 20;
        desc.dwFlags = kGameFlags;
        desc.dwBufferBytes = static_cast<DWORD>(bytes.size());
        desc.lpwfxFormat = &f;
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(device->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
        if (buffer == nullptr) return nullptr;
        made.push_back(buffer);
        void* p1 = nullptr;
        DWORD n1 = 0;
        EXPECT_EQ(buffer->Lock(0, 0, &p1, &n1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
        EXPECT_EQ(n1, bytes.size());
        std::memcpy(p1, bytes.data(), n1);
        EXPECT_EQ(buffer->Unlock(p1, n1, nullptr, 0), DS_OK);
        return buffer;
    }

    // 16-bit stereo frames at 44.1 kHz from separate left and right sample lists.
    IDirectSoundBuffer* MakeStereo(const std::vector<int16_t>& left,
                                   const std::vector<int16_t>& right) {
        // The left list sets the length, so the right one must be at least as long. Frame i takes
        // bytes 4 * i to 4 * i + 3, left sample first.
        std::vector<uint8_t> bytes(left.size() * 4);
        for (size_t i = 0; i < left.size(); ++i) {
            std::memcpy(&bytes[4 * i], &left[i], 2);
            std::memcpy(&bytes[4 * i + 2], &right[i], 2);
        }
        return Make(Pcm(2, 16, 44100), bytes);
    }

    std::vector<int16_t> Mix(int frames) {
        // The output is prefilled with a value that is neither silence nor expected, so frames the
        // mixer leaves unwritten cannot pass as silence.
        std::vector<int16_t> out(2 * static_cast<size_t>(frames), 12345);
        EXPECT_TRUE(plat::test::MixFrames(frames, out.data()));
        return out;
    }

    IDirectSound* device = nullptr;
    std::vector<IDirectSoundBuffer*> made;
};

DWORD Status(IDirectSoundBuffer* b) {
    DWORD s = 0xDEAD;
    EXPECT_EQ(b->GetStatus(&s), DS_OK);
    return s;
}

// Returns a byte offset. It also checks that on this device the write cursor coincides with the
// play cursor.
DWORD Cursor(IDirectSoundBuffer* b) {
    DWORD play = 0xDEAD, write = 0xDEAD;
    EXPECT_EQ(b->GetCurrentPosition(&play, &write), DS_OK);
    EXPECT_EQ(play, write);
    return play;
}

TEST_F(MixerTest, SilentWithNothingPlaying) {
    // The buffer holds loud samples but is never started, so anything but zero would mean that a
    // stopped buffer is being mixed.
    MakeStereo(std::vector<int16_t>(64, 20000), std::vector<int16_t>(64, 20000));
    for (int16_t v : Mix(100)) ASSERT_EQ(v, 0);
}

// Volume and pan are in hundredths of a decibel, and left and right are the linear gains expected
// from them.
struct GainCase {
    LONG volume;
    LONG pan;
    double left;
    double right;
};

TEST_F(MixerTest, PlaysSamplesAtVolumeAndPan) {
    // A gain is 10^(value / 2000), so -600 gives 0.501187. Pan only lowers one side: positive
    // values lower the left, negative ones the right, on top of the volume. Volume -1000 with pan
    // 1000 gives -2000 on the left, or 0.1, and -1000 on the right, or 0.316228. At -10000 the
    // gain is exactly 0, not the formula's 0.00001.
    const GainCase cases[] = {
        {0, 0, 1.0, 1.0},     {-12, 0, 0.98628, 0.98628},   {-600, 0, 0.501187, 0.501187},
        {-2000, 0, 0.1, 0.1}, {-6000, 0, 0.001, 0.001},     {-10000, 0, 0.0, 0.0},
        {0, -2000, 1.0, 0.1}, {0, 2000, 0.1, 1.0},          {0, -10000, 1.0, 0.0},
        {0, 10000, 0.0, 1.0}, {-1000, 1000, 0.1, 0.316228}, {-1000, -3000, 0.316228, 0.01},
    };
    std::vector<int16_t> left, right;
    // Both ramps stay within 16 bits, ending at 29350 and -20900, and differ in every frame, so a
    // shifted frame or swapped channels would show.
    for (int i = 0; i < 64; ++i) {
        left.push_back(static_cast<int16_t>(1000 + 450 * i));
        right.push_back(static_cast<int16_t>(-2000 - 300 * i));
    }
    IDirectSoundBuffer* b = MakeStereo(left, right);
    for (const GainCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
        ASSERT_EQ(b->SetVolume(c.volume), DS_OK);
        ASSERT_EQ(b->SetPan(c.pan), DS_OK);
        ASSERT_EQ(b->SetCurrentPosition(0), DS_OK);
        ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
        std::vector<int16_t> out = Mix(64);
        for (int i = 0; i < 64; ++i) {
            ASSERT_NEAR(out[2 * i], left[i] * c.left, 1.0) << "frame " << i;
            ASSERT_NEAR(out[2 * i + 1], right[i] * c.right, 1.0) << "frame " << i;
        }
        plat::test::AudioBufferState state;
        ASSERT_TRUE(plat::test::AudioBufferInfo(b, &state));
        EXPECT_NEAR(state.gainLeft, c.left, 1e-5);
        EXPECT_NEAR(state.gainRight, c.right, 1e-5);
        // The tolerance above is as large as the gain the formula gives at -10000, so a separate
        // exact comparison is needed to prove true silence.
        if (c.left == 0.0) {
            EXPECT_EQ(state.gainLeft, 0.0) << "silence is exact";
        }
        if (c.right == 0.0) {
            EXPECT_EQ(state.gainRight, 0.0) << "silence is exact";
        }
        if (c.volume == DSBVOLUME_MIN) {
            for (int16_t v : out) ASSERT_EQ(v, 0) << "minimum volume is exact silence";
        }
    }
}

TEST_F(MixerTest, StopsAtItsEndAndRewinds) {
    std::vector<int16_t> left(100), right(100);
    for (int i = 0; i < 100; ++i) {
        left[i] = static_cast<int16_t>(100 + i);
        right[i] = static_cast<int16_t>(-100 - i);
    }
    IDirectSoundBuffer* b = MakeStereo(left, right);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    std::vector<int16_t> first = Mix(60);
    EXPECT_EQ(Status(b), DSBSTATUS_PLAYING);
    EXPECT_EQ(Cursor(b), 60u * 4);
    // The first call took 60 of the 100 frames. This one gets the remaining 40 and then 20 frames
    // of silence, which are samples 80 to 119.
    std::vector<int16_t> second = Mix(60);
    for (int i = 0; i < 60; ++i) {
        ASSERT_EQ(first[2 * i], left[i]);
        ASSERT_EQ(first[2 * i + 1], right[i]);
    }
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(second[2 * i], left[60 + i]);
        ASSERT_EQ(second[2 * i + 1], right[60 + i]);
    }
    for (int i = 80; i < 120; ++i) ASSERT_EQ(second[i], 0) << "sound after the end at " << i;
    EXPECT_EQ(Status(b), 0u);
    // Reaching the end also moves the cursor back to the start, but the buffer stays stopped, as
    // the silent mix below confirms.
    EXPECT_EQ(Cursor(b), 0u);
    for (int16_t v : Mix(50)) ASSERT_EQ(v, 0);
}

TEST_F(MixerTest, EndsExactlyOnTheLastFrame) {
    IDirectSoundBuffer* b = MakeStereo(std::vector<int16_t>(50, 7), std::vector<int16_t>(50, 9));
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    // The call consumes exactly the whole buffer. The status must already be clear when it
    // returns, without another call to notice the end.
    std::vector<int16_t> out = Mix(50);
    EXPECT_EQ(out[98], 7);
    EXPECT_EQ(out[99], 9);
    EXPECT_EQ(Status(b), 0u);
}

TEST_F(MixerTest, LoopsFromTheEndToTheStart) {
    std::vector<int16_t> left(10), right(10);
    for (int i = 0; i < 10; ++i) {
        left[i] = static_cast<int16_t>(1000 * (i + 1));
        right[i] = static_cast<int16_t>(-500 * (i + 1));
    }
    IDirectSoundBuffer* b = MakeStereo(left, right);
    ASSERT_EQ(b->SetCurrentPosition(3 * 4), DS_OK);
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // Starting at frame 3, the call plays 7 frames to the end, two full rounds of 10, and 8 more,
    // so the loop wraps three times within one mix. The cursor ends at frame 38 % 10 = 8, which is
    // byte 32.
    std::vector<int16_t> out = Mix(35);
    for (int i = 0; i < 35; ++i) {
        ASSERT_EQ(out[2 * i], left[(3 + i) % 10]) << "frame " << i;
        ASSERT_EQ(out[2 * i + 1], right[(3 + i) % 10]) << "frame " << i;
    }
    EXPECT_EQ(Status(b), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    EXPECT_EQ(Cursor(b), ((3 + 35) % 10) * 4u);
    ASSERT_EQ(b->Stop(), DS_OK);
    EXPECT_EQ(Cursor(b), ((3 + 35) % 10) * 4u) << "a stop keeps the position";
    for (int16_t v : Mix(20)) ASSERT_EQ(v, 0);
}

TEST_F(MixerTest, BuffersAddUpAndClip) {
    struct Case {
        int16_t a, b;
        int16_t expected;
    };
    // The sum is clipped, not each input: 30000 + 30000 becomes 32767, while 32767 + -32768 gives
    // -1.
    const Case cases[] = {
        {10000, 5000, 15000}, {30000, 30000, 32767}, {-30000, -30000, -32768}, {32767, -32768, -1}};
    for (const Case& c : cases) {
        // The second buffer has the two values swapped between channels, so both channels must
        // give the same sum. Each pair is 8 frames long and ends within its own mix, so earlier
        // pairs add nothing to later ones.
        IDirectSoundBuffer* one =
            MakeStereo(std::vector<int16_t>(8, c.a), std::vector<int16_t>(8, c.b));
        IDirectSoundBuffer* two =
            MakeStereo(std::vector<int16_t>(8, c.b), std::vector<int16_t>(8, c.a));
        ASSERT_EQ(one->Play(0, 0, 0), DS_OK);
        ASSERT_EQ(two->Play(0, 0, 0), DS_OK);
        std::vector<int16_t> out = Mix(8);
        for (int16_t v : out) ASSERT_EQ(v, c.expected) << c.a << " + " << c.b;
    }
}

TEST_F(MixerTest, RejectedVolumeAndPanLeaveTheOldValues) {
    struct Case {
        bool pan;
        LONG value;
        HRESULT result;
    };
    const Case cases[] = {
        {false, 0, DS_OK},
        {false, -10000, DS_OK},
        {false, -5000, DS_OK},
        {false, 1, DSERR_INVALIDPARAM},
        {false, -10001, DSERR_INVALIDPARAM},
        {true, -10000, DS_OK},
        {true, 10000, DS_OK},
        {true, 0, DS_OK},
        {true, 10001, DSERR_INVALIDPARAM},
        {true, -10001, DSERR_INVALIDPARAM},
    };
    IDirectSoundBuffer* b =
        MakeStereo(std::vector<int16_t>(4, 1000), std::vector<int16_t>(4, 1000));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.pan ? "pan " : "volume ") << c.value);
        // Each row starts again from -2000, a value that no row sets, so an ignored accepted value
        // and a wrongly stored rejected one are both visible. The control that the row does not
        // touch must stay at -2000 too.
        ASSERT_EQ(b->SetVolume(-2000), DS_OK);
        ASSERT_EQ(b->SetPan(-2000), DS_OK);
        HRESULT hr = c.pan ? b->SetPan(c.value) : b->SetVolume(c.value);
        EXPECT_EQ(hr, c.result);
        LONG volume = 1, pan = 1;
        ASSERT_EQ(b->GetVolume(&volume), DS_OK);
        ASSERT_EQ(b->GetPan(&pan), DS_OK);
        const LONG expectedVolume = (!c.pan && c.result == DS_OK) ? c.value : -2000;
        const LONG expectedPan = (c.pan && c.result == DS_OK) ? c.value : -2000;
        EXPECT_EQ(volume, expectedVolume);
        EXPECT_EQ(pan, expectedPan);
        plat::test::AudioBufferState state;
        ASSERT_TRUE(plat::test::AudioBufferInfo(b, &state));
        EXPECT_EQ(state.volume, expectedVolume);
        EXPECT_EQ(state.pan, expectedPan);
    }
    // A rejected value changes nothing that is heard either.
    ASSERT_EQ(b->SetVolume(0), DS_OK);
    ASSERT_EQ(b->SetPan(0), DS_OK);
    EXPECT_EQ(b->SetPan(10001), DSERR_INVALIDPARAM);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    // Full amplitude on both channels shows that the refused pan of 10001 did not reach the gains.
    std::vector<int16_t> out = Mix(4);
    EXPECT_EQ(out[0], 1000);
    EXPECT_EQ(out[1], 1000);
}

TEST_F(MixerTest, ControlsNeedTheirFlags) {
    WAVEFORMATEX f = Pcm(1, 16, 44100);
    DSBUFFERDESC desc = {};
    desc.dwSize = 20;
    // The description is filled by hand because Make asks for the game's flags. With only a
    // placement flag, volume, pan and notifications are unavailable, for reading as well as for
    // setting.
    desc.dwFlags = DSBCAPS_LOCSOFTWARE;
    desc.dwBufferBytes = 64;
    desc.lpwfxFormat = &f;
    IDirectSoundBuffer* b = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
    made.push_back(b);
    LONG v = 0;
    EXPECT_EQ(b->SetVolume(-100), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(b->SetPan(-100), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(b->GetVolume(&v), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(b->GetPan(&v), DSERR_CONTROLUNAVAIL);
    void* notify = reinterpret_cast<void*>(1);
    EXPECT_EQ(b->QueryInterface(IID_IDirectSoundNotify, &notify), E_NOINTERFACE);
    EXPECT_EQ(notify, nullptr);
}

// Each format holds a ramp, different on the two channels; linear interpolation of a ramp is
// the ramp itself, so every output frame k must equal the ramp at k × rate / 44100.
struct FormatCase {
    WORD channels;
    WORD bits;
    DWORD rate;
};

// Adds a format parameter to the mixer fixture, so each format runs as a test of its own with a
// fresh device.
class ResampleTest : public MixerTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(ResampleTest, EveryFormatComesOutAsTheSameRamp) {
    const FormatCase c = GetParam();
    const int frames = 4000;
    // A rising ramp on the left, a falling one on the right (in 8-bit codes for 8-bit data).
    auto ramp = [&](int j, int ch) -> double {
        // Over 4000 frames the 8-bit ramps run between -120 and 120, and the 16-bit ones between
        // -24000 and 23988, so no stored value overflows.
        if (c.bits == 8) return ch == 0 ? -120 + 0.05 * j : 120 - 0.05 * j;
        return ch == 0 ? -24000 + 12.0 * j : 14000 - 7.0 * j;
    };
    std::vector<uint8_t> bytes;
    for (int j = 0; j < frames; ++j) {
        for (int ch = 0; ch < c.channels; ++ch) {
            const long value = std::lround(ramp(j, ch));
            if (c.bits == 8) {
                // 8-bit samples are stored unsigned around 128, so a ramp value of -120 becomes 8.
                bytes.push_back(static_cast<uint8_t>(128 + value));
            } else {
                // The 16-bit value is split into bytes with the low byte first, the order used by
                // PCM data.
                const auto s = static_cast<uint16_t>(static_cast<int16_t>(value));
                bytes.push_back(static_cast<uint8_t>(s & 0xFF));
                bytes.push_back(static_cast<uint8_t>(s >> 8));
            }
        }
    }
    IDirectSoundBuffer* b = Make(Pcm(c.channels, c.bits, c.rate), bytes);
    ASSERT_NE(b, nullptr);
    // Read the ramp back as it was stored (8-bit data is quantised).
    auto stored = [&](int frame, int ch) -> double {
        // Mono data has one sample per frame, so both output channels are compared with it. The
        // 8-bit values are scaled by 256 to the 16-bit range: code 8 becomes -30720.
        const int index = frame * c.channels + (c.channels == 2 ? ch : 0);
        if (c.bits == 8) return (bytes[index] - 128) * 256.0;
        int16_t s;
        std::memcpy(&s, &bytes[2 * index], 2);
        return s;
    };
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    // Stopping two input frames early keeps the frame after the current one inside the data, so no
    // interpolation reaches past the end. At 22050 this gives 3998 * 2 = 7996 output frames.
    const int outFrames = static_cast<int>(static_cast<int64_t>(frames - 2) * 44100 / c.rate);
    std::vector<int16_t> out = Mix(outFrames);
    for (int k = 0; k < outFrames; ++k) {
        // Output frame k falls at input position p. Its whole part picks the frame, and its
        // fraction t weighs the next one: at 22050, k = 3 gives 1.5, halfway between frames 1 and
        // 2.
        const double p = static_cast<double>(k) * c.rate / 44100.0;
        const int j = static_cast<int>(p);
        const double t = p - j;
        for (int ch = 0; ch < 2; ++ch) {
            const double expected = stored(j, ch) + (stored(j + 1, ch) - stored(j, ch)) * t;
            ASSERT_NEAR(out[2 * k + ch], expected, 2.0)
                << "output frame " << k << " channel " << ch;
        }
    }
    const DWORD expectedFrame =
        static_cast<DWORD>(static_cast<int64_t>(outFrames) * c.rate / 44100);
    // The cursor is turned from bytes into frames. It may lag the exact position by one frame but
    // never lead it, and it must stay on a frame boundary.
    const DWORD frame = Cursor(b) / (c.channels * c.bits / 8);
    EXPECT_LE(frame, expectedFrame);
    EXPECT_GE(frame + 1, expectedFrame);
    EXPECT_EQ(Cursor(b) % (c.channels * c.bits / 8), 0u);
}

// The rates cover data slower than the output, equal to it and faster, up to both accepted limits
// of 100 and 200000.
INSTANTIATE_TEST_SUITE_P(Formats, ResampleTest,
                         ::testing::Values(FormatCase{2, 16, 44100}, FormatCase{1, 16, 44100},
                                           FormatCase{2, 8, 44100}, FormatCase{1, 8, 44100},
                                           FormatCase{1, 16, 22050}, FormatCase{2, 16, 11025},
                                           FormatCase{2, 16, 48000}, FormatCase{1, 8, 8000},
                                           FormatCase{2, 8, 96000}, FormatCase{1, 16, 100},
                                           FormatCase{2, 16, 200000}),
                         [](const testing::TestParamInfo<FormatCase>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, so the fields are joined without separators, as in
                             // 2ch16bit44100.
                             return std::to_string(info.param.channels) + "ch" +
                                    std::to_string(info.param.bits) + "bit" +
                                    std::to_string(info.param.rate);
                         });

TEST_F(MixerTest, HalfRateDataIsInterpolatedBetweenFrames) {
    // Two frames a step apart at 22050: every other output frame is the midpoint.
    std::vector<uint8_t> bytes;
    const int16_t samples[] = {0, 1000, -3000, 5000};
    for (int16_t s : samples) {
        bytes.push_back(static_cast<uint8_t>(s & 0xFF));
        bytes.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
    }
    IDirectSoundBuffer* b = Make(Pcm(1, 16, 22050), bytes);
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    std::vector<int16_t> out = Mix(8);
    // Each output frame advances half an input frame, so the odd ones are averages: 1000 and -3000
    // give -1000. The last, 2500, lies between 5000 and the first sample, 0, because a looping
    // buffer interpolates across its end.
    const int16_t expected[] = {0, 500, 1000, -1000, -3000, 1000, 5000, 2500};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(out[2 * k], expected[k]) << "frame " << k;
        EXPECT_EQ(out[2 * k + 1], expected[k]) << "frame " << k;
    }
}

}  // namespace
