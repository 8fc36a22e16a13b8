// Sound effects on the manual mixer: loading WAV and Ogg files, copies played in turn, volume,
// pan, the global sound volume, and the edges of WAV parsing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/k_sound.h"
#include "tests/engine/sound/sound_test_support.h"
#include "tests/support/sound_fixtures.h"
#include "tests/support/temp_folder.h"

namespace {

using sqtest::BufferBytes;
using sqtest::BufferState;
using sqtest::MakeWave;
using sqtest::WaveLayout;

// WriteWave puts a generated WAV file into a folder of the test's own. The fixture holds no
// KSound, and the device test at the end relies on that: the device must be absent before that
// test makes its first sound.
class EffectTest : public sqtest::SoundTest {
protected:
    std::vector<uint8_t> Samples(size_t n) {
        std::vector<uint8_t> s(n);
        // Gives 3, 10, 17 and so on modulo 256. As 7 is odd, no value returns within 256 bytes, so
        // samples copied to a wrong offset show up in a comparison.
        for (size_t i = 0; i < n; ++i) s[i] = static_cast<uint8_t>(i * 7 + 3);
        return s;
    }
    std::string WriteWave(const std::string& name, const std::vector<uint8_t>& samples,
                          const WaveLayout& layout = {}) {
        return folder.Write(name, MakeWave(samples, layout));
    }
    sqtest::TempFolder folder;
};

// The requested count is clamped, not refused: 0 and -3 give one copy, 12 gives nine. Slots from
// the count upwards stay null.
TEST_F(EffectTest, CopiesAreLimitedToOneToNine) {
    const std::string path = WriteWave("jump1.wav", Samples(400));
    const int cases[][2] = {{0, 1}, {-3, 1}, {1, 1}, {3, 3}, {9, 9}, {12, 9}};
    for (const auto& c : cases) {
        KSound sound;
        ASSERT_TRUE(sound.LoadSample(path.c_str(), 80, false, static_cast<int16_t>(c[0])));
        EXPECT_EQ(sound.copies, c[1]);
        for (int i = 0; i < kSoundMaxCopies; ++i) {
            EXPECT_EQ(sound.buffers[i] != nullptr, i < c[1]) << "copies " << c[0] << " slot " << i;
        }
    }
}

TEST_F(EffectTest, WaveSamplesReachEveryCopy) {
    const std::vector<uint8_t> samples = Samples(600);
    const std::string path = WriteWave("dig.wav", samples);
    KSound sound;
    ASSERT_TRUE(sound.LoadSample(path.c_str(), 80, false, 2));
    EXPECT_EQ(sound.pcmBytes, 600u);
    EXPECT_TRUE(sound.ready);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(BufferBytes(sound.buffers[i]), samples);
        const auto state = BufferState(sound.buffers[i]);
        EXPECT_EQ(state.format.nChannels, 1);
        EXPECT_EQ(state.format.nSamplesPerSec, 22050u);
        EXPECT_EQ(state.flags, 0x80E8u);
        EXPECT_EQ(state.pan, 0);
    }
}

TEST_F(EffectTest, CopiesPlayInTurn) {
    const std::string path = WriteWave("shot.wav", Samples(40000));
    KSound sound;
    ASSERT_TRUE(sound.LoadSample(path.c_str(), 80, false, 3));
    EXPECT_FALSE(sound.IsPlaying());
    // nextCopy is advanced before the buffer is started, so it names the copy just played: from 0
    // the first play uses slot 1, then 2, then it wraps to 0.
    const int expected[] = {1, 2, 0, 1};
    for (int copy : expected) {
        // No frames are mixed here, so an earlier copy would never reach its end; without this
        // stop more than one slot would be playing.
        sound.StopAll();
        sound.Play();
        EXPECT_EQ(sound.nextCopy, copy);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ((BufferState(sound.buffers[i]).status & w32::DSBSTATUS_PLAYING) != 0,
                      i == copy);
        }
        EXPECT_TRUE(sound.IsPlaying());
    }
    sound.StopAll();
    EXPECT_FALSE(sound.IsPlaying());
}

// With a single copy the advance wraps from 0 straight back to 0, so the second Play acts on the
// buffer that is still running.
TEST_F(EffectTest, OneCopyAlwaysReplaysTheSameBuffer) {
    const std::string path = WriteWave("pick.wav", Samples(400));
    KSound sound;
    ASSERT_TRUE(sound.LoadSample(path.c_str(), 80, false, 1));
    sound.Play();
    EXPECT_EQ(sound.nextCopy, 0);
    sound.Play();
    EXPECT_EQ(sound.nextCopy, 0);
}

TEST_F(EffectTest, AShortEffectStopsAtItsEndAndALoopingOneGoesOn) {
    const std::string path = WriteWave("beep.wav", Samples(2000));
    KSound once;
    KSound looping;
    ASSERT_TRUE(once.LoadSample(path.c_str(), 80, false, 1));
    ASSERT_TRUE(looping.LoadSample(path.c_str(), 80, true, 1));
    once.Play();
    looping.Play();
    std::vector<int16_t> out(2 * 8192);
    // The 2000 bytes are 1000 samples at 22050 Hz, about 2000 frames of a 44100 Hz mix. Within
    // 8192 frames the single play has run out and the looping one is in a later pass.
    ASSERT_TRUE(plat::test::MixFrames(8192, out.data()));
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_TRUE(looping.IsPlaying());
    EXPECT_NE(BufferState(looping.buffers[0]).status & w32::DSBSTATUS_LOOPING, 0u);
}

// One row: the requested volume and the global one, then the clamped value the sound stores and
// the attenuation its buffers get, in hundredths of a decibel.
struct VolumeCase {
    int volume;
    int soundGlobal;
    int storedVolume;
    int deviceVolume;
};

// The two volumes are combined before the table is read: 50 at global 100 and 100 at global 50
// both give -831. If either is 0 the result is -10000, DirectSound's silence, and full volume
// gives -12, not 0.
TEST_F(EffectTest, VolumeGoesThroughTheTableWithTheGlobalSoundVolume) {
    const std::string path = WriteWave("blast.wav", Samples(400));
    const VolumeCase cases[] = {
        {150, 100, 100, -12}, {-5, 100, 0, -10000},  {50, 100, 50, -831},
        {100, 50, 100, -831}, {100, 0, 100, -10000}, {80, 100, 80, -267},
    };
    for (const VolumeCase& c : cases) {
        // -1 leaves the music volume as it is. The sound volume is set first, because SetVolume
        // passes it on to the buffers.
        KSound::SetGlobalVolumes(-1, c.soundGlobal);
        KSound sound;
        ASSERT_TRUE(sound.LoadSample(path.c_str(), 80, false, 3));
        sound.SetVolume(c.volume);
        // The stored value is only the clamped request; the global share is not mixed into it, so
        // 100 at global 50 stays 100.
        EXPECT_EQ(sound.volume.load(), c.storedVolume);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(BufferState(sound.buffers[i]).volume, c.deviceVolume)
                << "volume " << c.volume << " global " << c.soundGlobal;
        }
    }
}

TEST_F(EffectTest, GlobalSoundVolumeReachesAnEffectAtItsNextPlay) {
    const std::string path = WriteWave("walk.wav", Samples(400));
    KSound sound;
    ASSERT_TRUE(sound.LoadSample(path.c_str(), 100, false, 1));
    sound.Play();
    EXPECT_EQ(BufferState(sound.buffers[0]).volume, -12);
    KSound::SetGlobalVolumes(-1, 0);
    // Changing the global volume does not touch the effect's buffer; the new value is applied when
    // Play runs again.
    EXPECT_EQ(BufferState(sound.buffers[0]).volume, -12);
    sound.Play();
    EXPECT_EQ(BufferState(sound.buffers[0]).volume, -10000);
    EXPECT_EQ(g_musicVolume.load(), 100);
}

// Values beyond either end of -100..100 go to the right, so -150 gives 10000 and not -10000.
// Inside, the scale is not linear: 50 gives 1505.
TEST_F(EffectTest, PanOutsideTheRangeIsFullRight) {
    const std::string path = WriteWave("rocket.wav", Samples(400));
    KSound sound;
    ASSERT_TRUE(sound.LoadSample(path.c_str(), 80, false, 2));
    const int cases[][2] = {{-150, 10000}, {150, 10000},   {0, 0},
                            {100, 10000},  {-100, -10000}, {50, 1505}};
    for (const auto& c : cases) {
        sound.SetPan(c[0]);
        for (int i = 0; i < 2; ++i) EXPECT_EQ(BufferState(sound.buffers[i]).pan, c[1]) << c[0];
    }
}

// pcmBytes is the length the sound should keep; rows that must not load leave it at 0 and the loop
// does not read it.
struct WaveCase {
    const char* what;
    std::vector<uint8_t> file;
    bool loads;
    uint32_t pcmBytes;
};

// The generated files share the same 800 sample bytes. The plain layout is a 12-byte RIFF header,
// a "fmt " chunk of 8 + 16 bytes and the data chunk at byte 36, so samples start at 44; the fixed
// offsets below depend on that.
TEST_F(EffectTest, WaveParsingEdges) {
    const std::vector<uint8_t> s = Samples(800);
    WaveLayout dataFirst;
    dataFirst.dataFirst = true;
    // A data chunk declaring this many bytes; lengths beyond the file are cut to it, however
    // large (a streaming writer leaves 0xFFFFFFFF there).
    auto declaring = [&](int64_t bytes) {
        WaveLayout layout;
        layout.declaredDataBytes = bytes;
        return MakeWave(s, layout);
    };
    WaveLayout floating;
    floating.formatTag = 3;
    floating.bits = 32;
    WaveLayout threeChannels;
    threeChannels.channels = 3;
    WaveLayout badAlign;
    badAlign.blockAlign = 7;
    WaveLayout eightBit;
    eightBit.bits = 8;
    WaveLayout stereo;
    stereo.channels = 2;
    WaveLayout extended;
    extended.fmtBodyBytes = 18;
    std::vector<uint8_t> truncatedFmt = MakeWave(s);
    truncatedFmt.resize(12 + 8 + 10);  // the file ends inside the "fmt " body
    std::vector<uint8_t> cutData = MakeWave(s);
    // 800 - 301 leaves 499 sample bytes, of which 498 make whole samples.
    cutData.resize(cutData.size() - 301);  // odd length: the last half sample is dropped
    std::vector<uint8_t> noData = MakeWave(s);
    noData[36] = 'x';  // "data" becomes "xata"
    // Chunks are walked by their lengths: an odd-length chunk is padded to even, and text
    // inside a chunk that spells "data" is not a chunk.
    std::vector<uint8_t> oddChunk = MakeWave(s);
    // The length says 3 but the body takes 4 bytes, so the data chunk starts at 36 + 8 + 4 = 48; a
    // walk without the padding would look at 47.
    const uint8_t oddList[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'd', 'a', 't', 0};
    oddChunk.insert(oddChunk.begin() + 36, std::begin(oddList), std::end(oddList));
    std::vector<uint8_t> dataInText = MakeWave(s);
    // "metadata" puts the letters "data" at byte 48, while the real chunk now starts at 52. A
    // plain search for the text would take the wrong one.
    const uint8_t textList[] = {'L', 'I', 'S', 'T', 8,   0,   0,   0,
                                'm', 'e', 't', 'a', 'd', 'a', 't', 'a'};
    dataInText.insert(dataInText.begin() + 36, std::begin(textList), std::end(textList));
    std::vector<uint8_t> noRiff = MakeWave(s);
    noRiff[8] = 'X';  // "WAVE" becomes "XAVE"
    WaveLayout extensible;
    extensible.formatTag = 0xFFFE;
    extensible.channels = 2;
    // 16 common bytes, the 2-byte extra size and 22 extra bytes that include the sub-format.
    extensible.fmtBodyBytes = 40;
    const uint8_t pcmGuid[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    auto extensibleWave = [&](uint16_t extra, uint8_t subFormat, uint32_t bodyBytes) {
        WaveLayout layout = extensible;
        layout.fmtBodyBytes = bodyBytes;
        std::vector<uint8_t> file = MakeWave(s, layout);
        // A 24-byte body ends at byte 44, where the sub-format would be written, so patching it
        // would overwrite the data chunk instead.
        if (bodyBytes < 40) return file;
        // The body starts at byte 20: the extra size at 16, the sub-format GUID at 24.
        file[20 + 16] = static_cast<uint8_t>(extra);
        std::copy(std::begin(pcmGuid), std::end(pcmGuid), file.begin() + 20 + 24);
        // Written after the copy, which would otherwise put the 1 for PCM back over a 3 for float.
        file[20 + 24] = subFormat;
        return file;
    };

    // A declared 2^31 is negative as a signed 32-bit number, and 2^32 - 1 wraps when a 32-bit
    // offset is added; both must still be cut to the 800 bytes present. A declared 0 is a failure,
    // not an empty sound.
    const WaveCase cases[] = {
        {"five bytes", {'R', 'I', 'F', 'F', 0}, false, 0},
        {"plain mono", MakeWave(s), true, 800},
        {"data before fmt", MakeWave(s, dataFirst), false, 0},
        {"empty data", declaring(0), false, 0},
        {"declared beyond the file", declaring(100000), true, 800},
        {"declared length of 2^31 - 1", declaring(0x7FFFFFFF), true, 800},
        {"declared length of 2^31", declaring(0x80000000ll), true, 800},
        {"declared length of 2^32 - 1", declaring(0xFFFFFFFFll), true, 800},
        {"float samples", MakeWave(s, floating), false, 0},
        {"three channels", MakeWave(s, threeChannels), false, 0},
        {"wrong block alignment", MakeWave(s, badAlign), false, 0},
        {"eight bits", MakeWave(s, eightBit), true, 800},
        {"stereo", MakeWave(s, stereo), true, 800},
        {"extended fmt body", MakeWave(s, extended), true, 800},
        {"fmt cut short", truncatedFmt, false, 0},
        {"data cut short", cutData, true, 498},
        {"no data chunk", noData, false, 0},
        {"odd chunk before data", oddChunk, true, 800},
        {"\"data\" inside a chunk's text", dataInText, true, 800},
        {"no WAVE header", noRiff, false, 0},
        {"extensible PCM", extensibleWave(22, 1, 40), true, 800},
        {"extensible float", extensibleWave(22, 3, 40), false, 0},
        {"extensible without its extra bytes", extensibleWave(0, 1, 40), false, 0},
        {"extensible body cut short", extensibleWave(22, 1, 24), false, 0},
    };
    int n = 0;
    for (const WaveCase& c : cases) {
        const std::string path = folder.Write("case" + std::to_string(n++) + ".wav", c.file);
        KSound sound;
        EXPECT_EQ(sound.LoadSample(path.c_str(), 80, false, 2), c.loads) << c.what;
        if (!c.loads) {
            EXPECT_EQ(sound.buffers[0], nullptr) << c.what;
            // Play must also work on an object whose load failed: it finds no buffer and does
            // nothing.
            sound.Play();
            EXPECT_FALSE(sound.IsPlaying()) << c.what;
            continue;
        }
        EXPECT_EQ(sound.pcmBytes, c.pcmBytes) << c.what;
        EXPECT_EQ(BufferState(sound.buffers[1]).bytes, c.pcmBytes) << c.what;
    }
}

// Files written by other tools: a LIST/INFO chunk whose comment says "metadata" before the
// samples, and the extensible format with a PCM sub-format. Both play their own samples.
TEST_F(EffectTest, WaveFilesFromOtherToolsPlayTheirSamples) {
    // A plain header would put the samples at 0x2C. 0x44 is 12 + 8 + 40 + 8, which fits a 40-byte
    // "fmt " body; 0x50 leaves room for the chunk in front of the data.
    const struct {
        const char* name;
        size_t dataAt;  // where the "data" chunk's samples start in the file
    } cases[] = {{"wav_list_chunk_says_metadata.wav", 0x50},
                 {"wav_extensible_pcm16_stereo.wav", 0x44}};
    for (const auto& c : cases) {
        const std::string path = std::string(SQ_SOURCE_DIR) + "/fuzz/corpus/fuzz_wav/" + c.name;
        KSound sound;
        ASSERT_TRUE(sound.LoadSample(path.c_str(), 80, false, 1)) << c.name;
        ASSERT_NE(sound.format, nullptr);
        // The extensible file reports tag 1 too, so the kept format is the resolved one and not
        // the tag in the file.
        EXPECT_EQ(sound.format->formatTag, 1) << c.name;
        EXPECT_EQ(sound.format->channels, 2) << c.name;
        EXPECT_EQ(sound.format->bitsPerSample, 16) << c.name;
        // pcm points into the loaded file image and is no copy, so it is valid only as long as the
        // image is.
        EXPECT_EQ(sound.pcm, sound.image + c.dataAt) << c.name;
        EXPECT_EQ(sound.pcmBytes, 4000u) << c.name;
        const std::vector<uint8_t> held = BufferBytes(sound.buffers[0]);
        ASSERT_EQ(held.size(), 4000u) << c.name;
        EXPECT_TRUE(std::equal(held.begin(), held.end(), sound.image + c.dataAt)) << c.name;
    }
}

// LoadStream reports a file that is not Ogg in a message box; LoadSample returns false without
// one, here for missing files, an empty file and a null path.
TEST_F(EffectTest, MissingAndEmptyFilesFailQuietly) {
    plat::test::ClearMessageBoxes();
    KSound sound;
    EXPECT_FALSE(sound.LoadSample(folder.File("none.wav").c_str(), 80, false, 1));
    EXPECT_FALSE(sound.LoadSample(folder.Write("empty.wav", {}).c_str(), 80, false, 1));
    EXPECT_FALSE(sound.LoadSample(folder.File("none.ogg").c_str(), 80, false, 1));
    EXPECT_FALSE(sound.LoadSample(nullptr, 80, false, 1));
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

TEST_F(EffectTest, OggEffectDecodesWholeIntoEveryCopy) {
    const int frames = 11025;
    const std::string path = folder.Write("jump1.ogg", sqtest::MakeOggTone(frames, 1, 22050));
    KSound sound;
    ASSERT_TRUE(sound.LoadSample(path.c_str(), 80, false, 2));
    EXPECT_EQ(sound.pcmBytes, static_cast<uint32_t>(frames * 2));
    ASSERT_NE(sound.format, nullptr);
    EXPECT_EQ(sound.format->channels, 1);
    EXPECT_EQ(sound.format->samplesPerSec, 22050u);
    EXPECT_EQ(sound.format->bitsPerSample, 16);
    EXPECT_EQ(sound.format->blockAlign, 2);
    EXPECT_EQ(sound.format->avgBytesPerSec, 44100u);
    const std::vector<uint8_t> first = BufferBytes(sound.buffers[0]);
    ASSERT_EQ(first.size(), sound.pcmBytes);
    EXPECT_EQ(BufferBytes(sound.buffers[1]), first);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), sound.pcm));
    // Vorbis is lossy, so the tone is recognized by its loudness and not by exact values: more
    // than 2756 of the 11025 samples must exceed 4000.
    int loud = 0;
    for (size_t i = 0; i + 1 < first.size(); i += 2) {
        // Joins the low and high byte; the cast brings back the sign, so 0xF000 counts as -4096.
        const int v = static_cast<int16_t>(first[i] | first[i + 1] << 8);
        if (std::abs(v) > 4000) ++loud;
    }
    EXPECT_GT(loud, frames / 4) << "the tone is in the buffer";
}

// A hole in an effect's file is stepped over: the effect holds every sample after it too.
TEST_F(EffectTest, AnOggEffectHoldsEverySamplePastAHole) {
    const std::string path =
        std::string(SQ_SOURCE_DIR) + "/fuzz/corpus/fuzz_ogg/music_hole_in_middle.ogg";
    std::ifstream in(path, std::ios::binary);
    const std::vector<int16_t> samples =
        sqtest::DecodeAll(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    // An unreadable file would give no samples and is caught here. At 4 bytes a stereo frame,
    // 45440 frames make 181760 bytes.
    ASSERT_EQ(samples.size(), 2u * 45440);
    KSound sound;
    ASSERT_TRUE(sound.LoadSample(path.c_str(), 80, false, 2));
    EXPECT_EQ(sound.pcmBytes, 4u * 45440);
    const std::vector<uint8_t> held = BufferBytes(sound.buffers[1]);
    ASSERT_EQ(held.size(), 2 * samples.size());
    EXPECT_EQ(std::memcmp(held.data(), samples.data(), held.size()), 0);
}

// The data is a valid Ogg tone, so the load fails because of the upper-case extension alone.
TEST_F(EffectTest, TheOggTestIsCaseSensitive) {
    const std::string path = folder.Write("JUMP1.OGG", sqtest::MakeOggTone(4000, 1, 22050));
    KSound sound;
    EXPECT_FALSE(sound.LoadSample(path.c_str(), 80, false, 1));
}

TEST_F(EffectTest, AFileThatIsNotOggFailsAsAnEffect) {
    const std::string path = folder.Write("noise.ogg", std::vector<uint8_t>(5000, 0x41));
    KSound sound;
    EXPECT_FALSE(sound.LoadSample(path.c_str(), 80, false, 1));
    EXPECT_EQ(sound.buffers[0], nullptr);
}

TEST_F(EffectTest, KillThreadOnAnEffectOnlyStopsItsFirstBuffer) {
    const std::string path = WriteWave("loop.wav", Samples(4000));
    KSound sound;
    ASSERT_TRUE(sound.LoadSample(path.c_str(), 80, true, 1));
    sound.Play();
    std::vector<int16_t> out(2 * 256);
    // Moves the play cursor off 0 first; without this the position check after KillThread would
    // hold even if nothing rewound.
    plat::test::MixFrames(256, out.data());
    EXPECT_NE(BufferState(sound.buffers[0]).position, 0u);
    // An effect has no feeding thread to end, yet the call still clears ready, sets stopRequested
    // and stops the buffer.
    sound.KillThread();
    EXPECT_FALSE(sound.ready);
    EXPECT_TRUE(sound.stopRequested);
    EXPECT_EQ(sound.thread, nullptr);
    EXPECT_EQ(BufferState(sound.buffers[0]).status & w32::DSBSTATUS_PLAYING, 0u);
    EXPECT_EQ(BufferState(sound.buffers[0]).position, 0u);  // position 1, rounded to a sample
    EXPECT_FALSE(sound.IsPlaying());
}

// The first KSound made opens the device and the last one destroyed releases it, counted in
// g_soundInstanceCount. The scopes take the count through 1, 2, 1 and 0, and the device pointer
// may turn null only at 0.
TEST_F(EffectTest, TheDeviceLivesWhileAnySoundDoes) {
    EXPECT_EQ(g_directSound, nullptr);
    {
        KSound first;
        ASSERT_NE(g_directSound, nullptr);
        EXPECT_EQ(g_soundInstanceCount, 1);
        {
            KSound second;
            EXPECT_EQ(g_soundInstanceCount, 2);
        }
        EXPECT_EQ(g_soundInstanceCount, 1);
        EXPECT_NE(g_directSound, nullptr);
    }
    EXPECT_EQ(g_soundInstanceCount, 0);
    EXPECT_EQ(g_directSound, nullptr);
    EXPECT_EQ(plat::test::AudioDeviceReferences(), 0);
}

}  // namespace
