// Streamed music on the manual mixer with its real feeding thread: the memory callbacks,
// loading, the loop gap of a looping track, the stop at the end of one that does not loop,
// the global music volume, restarting, killing and a stress run that changes tracks while the
// feeder works.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/k_sound.h"
#include "tests/engine/sound/sound_test_support.h"
#include "tests/support/music_mixing.h"
#include "tests/support/sound_fixtures.h"
#include "tests/support/temp_folder.h"

namespace {

using sqtest::BufferState;
using sqtest::DecodeAll;

// Plays generated tracks through the feeder thread and compares the mixed output with a separate
// decode of the same file. The stream buffer has two halves of this size; when the play cursor
// enters one, the feeder refills the other. Mix waits for that refill, which keeps both threads in
// step and makes the output exact to the frame. The member mixed follows the cursor for this
// purpose, so it has to match the point where playing starts. The last test gives up this lockstep
// and mixes on a thread of its own.
constexpr int kHalfFrames = 4096;  // 16384 bytes of 16-bit stereo

class StreamTest : public sqtest::SoundTest {
protected:
    // Mixes frames in chunks that never end on a half's edge; after each chunk in which the
    // play cursor entered a half, waits for the feeder's refill to be written back.
    std::vector<int16_t> Mix(int frames) {
        std::vector<int16_t> out;
        const int chunk = 1000;
        while (frames > 0) {
            const int n = frames < chunk ? frames : chunk;
            // Taken before mixing, because the feeder may finish its refill before MixFrames
            // returns. A later reading would miss it and wait in vain.
            const uint64_t before = plat::test::AudioUnlockCount();
            std::vector<int16_t> part(2 * static_cast<size_t>(n));
            EXPECT_TRUE(plat::test::MixFrames(n, part.data()));
            out.insert(out.end(), part.begin(), part.end());
            // With mixed at 4000 and n at 1000 the quotients are 0 and 1, so the cursor entered a
            // new half. A chunk is shorter than a half, so it crosses at most one edge.
            const bool crossed = (mixed / kHalfFrames) != ((mixed + n) / kHalfFrames);
            mixed += n;
            frames -= n;
            // A stopped track gets no more refills, and waiting for one would run into the
            // deadline.
            if (crossed && music.IsPlaying()) WaitForRefill(before);
        }
        return out;
    }
    void WaitForRefill(uint64_t before) {
        // The limit turns a stuck feeder into a failed check instead of a test that hangs.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (plat::test::AudioUnlockCount() == before &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        EXPECT_NE(plat::test::AudioUnlockCount(), before) << "the feeder refilled in time";
    }
    static bool Silent(const std::vector<int16_t>& s, size_t fromFrame, size_t toFrame) {
        // Frames hold two values, hence the factor 2. A range past the end is cut at the last
        // frame.
        for (size_t i = 2 * fromFrame; i < 2 * toFrame && i < s.size(); ++i) {
            if (s[i] != 0) return false;
        }
        return true;
    }
    // The mixed frames [at, at + n) carry the track's frames [from, from + n) at the music's
    // gain (volume 100 of 100 plays at -12 hundredths of a decibel).
    static void ExpectTrack(const std::vector<int16_t>& mixedOut, size_t at,
                            const std::vector<int16_t>& track, size_t from, size_t n) {
        // About 0.986, so a sample of 10000 should come out near 9863.
        const double gain = std::pow(10.0, -12.0 / 2000.0);
        int off = 0;
        for (size_t i = 0; i < 2 * n; ++i) {
            const double want = track[2 * from + i] * gain;
            // Two units of slack cover rounding. Counting the misses gives one report instead of
            // thousands.
            if (std::abs(mixedOut[2 * at + i] - want) > 2.0) ++off;
        }
        EXPECT_EQ(off, 0) << "frames " << at << ".." << at + n << " against track " << from;
    }

    // A damaged or unusual track kept with the Ogg fuzzer's inputs.
    std::string MediaTrack(const char* name) {
        const std::string path = std::string(SQ_SOURCE_DIR) + "/fuzz/corpus/fuzz_ogg/" + name;
        std::ifstream in(path, std::ios::binary);
        trackFile.assign(std::istreambuf_iterator<char>(in), {});
        track = DecodeAll(trackFile);
        return path;
    }
    // How many halves of out carry the track's first frames (up to a half of them) from their
    // start: each one is a pass of a looping track.
    int PassesStarted(const std::vector<int16_t>& out) const {
        const size_t n = std::min<size_t>(kHalfFrames, track.size() / 2);
        const double gain = std::pow(10.0, -12.0 / 2000.0);
        int passes = 0;
        for (size_t half = 0; (half + 1) * kHalfFrames * 2 <= out.size(); ++half) {
            bool same = n > 0;
            for (size_t i = 0; same && i < 2 * n; ++i) {
                same = std::abs(out[2 * half * kHalfFrames + i] - track[i] * gain) <= 2.0;
            }
            passes += same ? 1 : 0;
        }
        return passes;
    }

    std::string WriteTrack(const std::string& name, int frames) {
        trackFile = sqtest::MakeOggTone(frames, 2, 44100, 330.0);
        track = DecodeAll(trackFile);
        return folder.Write(name, trackFile);
    }

    sqtest::TempFolder folder;
    std::vector<uint8_t> trackFile;
    std::vector<int16_t> track;
    KSound music;
    // Frames mixed since playing last began at the start of the buffer. Set it to 0 when a track
    // restarts, or Mix looks for the edges in the wrong places.
    int mixed = 0;
};

TEST_F(StreamTest, MemoryCallbacksReadSeekAndTell) {
    KSound sound;
    const char text[] = "abcdefgh";
    // The block is larger than imageSize says, so a read that went by the allocation would return
    // more than 8 bytes.
    sound.image = new uint8_t[8 + 1024];
    std::copy(text, text + 8, sound.image);
    sound.imageSize = 8;
    char out[16] = {};
    EXPECT_EQ(KSound::OggRead(out, 1, 5, &sound), 5u);
    EXPECT_EQ(std::string(out, 5), "abcde");
    // Ten bytes are asked for but only three are left; the short count is the result.
    EXPECT_EQ(KSound::OggRead(out, 1, 10, &sound), 3u);
    EXPECT_EQ(std::string(out, 3), "fgh");
    EXPECT_EQ(KSound::OggRead(out, 1, 10, &sound), 0u);
    // The read that found nothing left also moved the position back to the start.
    EXPECT_EQ(KSound::OggTell(&sound), 0);
    // The result counts bytes, not items as fread would: one item of size 2 gives 2.
    EXPECT_EQ(KSound::OggRead(out, 2, 1, &sound), 2u);
    EXPECT_EQ(std::string(out, 2), "ab");

    struct SeekCase {
        int64_t offset;
        int origin;
        long position;
    };
    // The order matters, as SEEK_CUR builds on the case before: 3 + 2 = 5, then 5 - 10 is out of
    // range. Targets outside 0..8 and unknown origins go to the end, 8, not to the nearest bound.
    const SeekCase cases[] = {{0, SEEK_END, 8},   {3, SEEK_SET, 3}, {2, SEEK_CUR, 5},
                              {-10, SEEK_CUR, 8}, {5, SEEK_END, 8}, {-2, SEEK_END, 6},
                              {1, 7, 8},          {9, SEEK_SET, 8}, {0, SEEK_SET, 0}};
    for (const SeekCase& c : cases) {
        // The call reports success even when the target was out of range.
        EXPECT_EQ(KSound::OggSeek(&sound, c.offset, c.origin), 0);
        EXPECT_EQ(KSound::OggTell(&sound), c.position) << c.offset << " from " << c.origin;
    }
    EXPECT_EQ(KSound::OggRead(out, 1, 1, nullptr), static_cast<size_t>(-1));
    EXPECT_EQ(KSound::OggSeek(nullptr, 0, SEEK_SET), -1);
    EXPECT_EQ(KSound::OggTell(nullptr), -1);
    EXPECT_EQ(KSound::OggClose(&sound), -1);
}

TEST_F(StreamTest, LoadFailures) {
    plat::test::ClearMessageBoxes();
    EXPECT_FALSE(music.LoadStream(folder.File("missing.ogg").c_str()));
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    const std::vector<std::vector<uint8_t>> notOgg = {
        {}, sqtest::MakeWave(std::vector<uint8_t>(1000, 3)), std::vector<uint8_t>(300, 'O')};
    for (size_t i = 0; i < notOgg.size(); ++i) {
        plat::test::ClearMessageBoxes();
        EXPECT_FALSE(
            music.LoadStream(folder.Write("bad" + std::to_string(i) + ".ogg", notOgg[i]).c_str()));
        const auto boxes = plat::test::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << "case " << i;
        EXPECT_EQ(boxes[0].caption, "error");
        EXPECT_EQ(boxes[0].text, "error could not detect ogg file");
        EXPECT_FALSE(boxes[0].hadOwner);
        music.PlayStream(true);
        EXPECT_FALSE(music.IsPlaying());
    }
}

TEST_F(StreamTest, LoadedTrackIsSilentAndStill) {
    const std::string path = WriteTrack("squadling.ogg", 20000);
    ASSERT_TRUE(music.LoadStream(path.c_str()));
    EXPECT_EQ(music.streamed, 1);
    ASSERT_NE(music.buffers[0], nullptr);
    const auto state = BufferState(music.buffers[0]);
    EXPECT_EQ(state.bytes, kStreamBufferBytes);
    EXPECT_EQ(state.flags, 0x81E8u);
    EXPECT_EQ(state.format.nChannels, 2);
    EXPECT_EQ(state.format.nSamplesPerSec, 44100u);
    EXPECT_EQ(state.status, 0u);
    EXPECT_FALSE(music.IsPlaying());
    for (uint8_t b : sqtest::BufferBytes(music.buffers[0])) ASSERT_EQ(b, 0);
}

TEST_F(StreamTest, LoopingTrackRestartsAfterASilentGap) {
    // 5000 frames = 20000 bytes: not a multiple of a half.
    const std::string path = WriteTrack("squadling_level1.ogg", 5000);
    // The frame positions below rest on the decoder giving back exactly 5000 frames.
    ASSERT_EQ(track.size(), 2u * 5000);
    ASSERT_TRUE(music.LoadStream(path.c_str()));
    music.SetVolume(100);
    music.PlayStream(true);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_NE(music.thread, nullptr);
    const std::vector<int16_t> out = Mix(8 * kHalfFrames);
    // The first half plays what the buffer held (silence); the track starts with the second
    // pass over the first half.
    EXPECT_TRUE(Silent(out, 0, 2 * kHalfFrames));
    ExpectTrack(out, 2 * kHalfFrames, track, 0, kHalfFrames);
    // 5000 - 4096 leaves 904 frames for this half. The other 3192 are silence, since the loop
    // starts again only with a fresh half.
    ExpectTrack(out, 3 * kHalfFrames, track, kHalfFrames, 5000 - kHalfFrames);
    EXPECT_TRUE(Silent(out, 3 * kHalfFrames + (5000 - kHalfFrames), 4 * kHalfFrames));
    ExpectTrack(out, 4 * kHalfFrames, track, 0, kHalfFrames);
    ExpectTrack(out, 5 * kHalfFrames, track, kHalfFrames, 5000 - kHalfFrames);
    EXPECT_TRUE(music.IsPlaying());
    music.KillThread();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(music.thread, nullptr);
}

TEST_F(StreamTest, TrackWithoutLoopPlaysToItsEndThenStops) {
    const std::string path = WriteTrack("squadling.ogg", 5000);
    ASSERT_TRUE(music.LoadStream(path.c_str()));
    music.SetVolume(100);
    music.PlayStream(false);
    const std::vector<int16_t> out = Mix(8 * kHalfFrames);
    ExpectTrack(out, 2 * kHalfFrames, track, 0, kHalfFrames);
    ExpectTrack(out, 3 * kHalfFrames, track, kHalfFrames, 5000 - kHalfFrames);
    EXPECT_TRUE(Silent(out, 3 * kHalfFrames + (5000 - kHalfFrames), 8 * kHalfFrames));
    EXPECT_FALSE(music.IsPlaying());
    const auto state = BufferState(music.buffers[0]);
    EXPECT_EQ(state.status & w32::DSBSTATUS_PLAYING, 0u);
    EXPECT_EQ(state.position, 0u);
    for (uint8_t b : sqtest::BufferBytes(music.buffers[0])) ASSERT_EQ(b, 0);
    // The thread stays and waits; playing again starts from the beginning.
    EXPECT_NE(music.thread, nullptr);
    music.PlayStream(false);
    EXPECT_TRUE(music.IsPlaying());
    mixed = 0;
    const std::vector<int16_t> again = Mix(3 * kHalfFrames);
    ExpectTrack(again, 2 * kHalfFrames, track, 0, kHalfFrames);
}

TEST_F(StreamTest, PlayingAPlayingTrackStartsItOver) {
    const std::string path = WriteTrack("squadling.ogg", 30000);
    ASSERT_TRUE(music.LoadStream(path.c_str()));
    music.SetVolume(100);
    music.PlayStream(true);
    // Stopping 500 frames into a half makes sure the restart does not happen on an edge.
    Mix(5 * kHalfFrames + 500);
    w32::HANDLE first = music.thread;
    music.PlayStream(true);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_NE(music.thread, nullptr);
    (void)first;
    EXPECT_EQ(BufferState(music.buffers[0]).position, 0u);
    // The cursor is back at 0 while mixed stands at 5 * 4096 + 500. Left like that, Mix would look
    // for each edge 500 frames too early and wait for refills that had not been triggered.
    mixed = 0;
    const std::vector<int16_t> out = Mix(4 * kHalfFrames);
    // The first half still holds old data; the track restarts from its first frame after it.
    ExpectTrack(out, 2 * kHalfFrames, track, 0, kHalfFrames);
    ExpectTrack(out, 3 * kHalfFrames, track, kHalfFrames, kHalfFrames);
}

TEST_F(StreamTest, GlobalMusicVolumeReachesThePlayingTrack) {
    const std::string path = WriteTrack("squadling.ogg", 30000);
    ASSERT_TRUE(music.LoadStream(path.c_str()));
    music.SetVolume(100);
    music.PlayStream(true);
    EXPECT_EQ(BufferState(music.buffers[0]).volume, -12);
    KSound::SetGlobalVolumes(0, -1);
    // Nothing is mixed here, so the feeder has to notice the new volume without the cursor
    // reaching an edge. That happens on its own thread, hence the polling.
    auto waitForVolume = [&](int wanted) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (BufferState(music.buffers[0]).volume != wanted &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return BufferState(music.buffers[0]).volume;
    };
    EXPECT_EQ(waitForVolume(-10000), -10000);
    EXPECT_EQ(g_soundVolume.load(), 100);
    KSound::SetGlobalVolumes(100, -1);
    EXPECT_EQ(waitForVolume(-12), -12);
}

TEST_F(StreamTest, StopStreamSilencesAndRewindsButKeepsTheThread) {
    const std::string path = WriteTrack("squadling.ogg", 30000);
    ASSERT_TRUE(music.LoadStream(path.c_str()));
    music.SetVolume(100);
    music.PlayStream(true);
    Mix(3 * kHalfFrames + 100);
    music.StopStream();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_NE(music.thread, nullptr);
    for (uint8_t b : sqtest::BufferBytes(music.buffers[0])) ASSERT_EQ(b, 0);
    const std::vector<int16_t> out = Mix(2 * kHalfFrames);
    EXPECT_TRUE(Silent(out, 0, 2 * kHalfFrames));
}

TEST_F(StreamTest, FeederWithoutNotificationsSilencesTheBuffer) {
    // A buffer made without position notification: the feeder cannot set up its events.
    const std::string path =
        folder.Write("loud.wav", sqtest::MakeWave(std::vector<uint8_t>(8000, 0x55)));
    KSound sound;
    ASSERT_TRUE(sound.LoadSample(path.c_str(), 80, true, 1));
    ASSERT_EQ(sqtest::BufferBytes(sound.buffers[0])[100], 0x55);
    EXPECT_TRUE(sound.StartThread());
    EXPECT_TRUE(sound.ready) << "the starter is never left waiting";
    EXPECT_EQ(sound.notify, nullptr);
    for (uint8_t b : sqtest::BufferBytes(sound.buffers[0])) ASSERT_EQ(b, 0);
    sound.KillThread();
    EXPECT_EQ(sound.thread, nullptr);
}

TEST_F(StreamTest, KillAndRestartManyTimes) {
    const std::string path = WriteTrack("squadling.ogg", 30000);
    ASSERT_TRUE(music.LoadStream(path.c_str()));
    for (int i = 0; i < 20; ++i) {
        music.PlayStream(i % 2 == 0);
        EXPECT_TRUE(music.IsPlaying());
        // mixed is not reset, and each of the seven mixes ends 10 frames past an edge. The
        // expected edge therefore drifts up to 60 frames early, from 4096 to 4036, but stays
        // inside the last chunk, which starts at 4000. With more than ten such mixes it would fall
        // into the chunk before, and Mix would wait for a refill that is not due.
        if (i % 3 == 0) Mix(kHalfFrames + 10);
        music.KillThread();
        EXPECT_EQ(music.thread, nullptr);
        EXPECT_FALSE(music.IsPlaying());
    }
}

TEST_F(StreamTest, ChangingTracksWhileTheFeederRunsIsSafe) {
    // The lengths differ on purpose for the feeder: 3000 frames fit into a single half, while the
    // others need several refills.
    const std::string paths[] = {WriteTrack("squadling.ogg", 9000),
                                 WriteTrack("squadling_level1.ogg", 21000),
                                 WriteTrack("squadling_level2.ogg", 3000)};
    std::atomic<bool> mixing{true};
    // The device's callback runs on its own thread, as it does with a real output.
    std::thread mixer([&mixing] {
        std::vector<int16_t> out(2 * 512);
        while (mixing) {
            plat::test::MixFrames(512, out.data());
            std::this_thread::yield();
        }
    });
    // The fixed seed repeats the same calls in every run; only the timing between the threads
    // varies.
    std::mt19937 random(7);
    KSound effect;
    for (int i = 0; i < 300; ++i) {
        switch (random() % 6) {
            case 0:
                EXPECT_TRUE(music.LoadStream(paths[random() % 3].c_str()));
                break;
            // Playing takes two of the six numbers, so the feeder is often at work when one of the
            // other calls arrives.
            case 1:
            case 2:
                music.PlayStream(random() % 2 == 0);
                break;
            case 3:
                music.StopStream();
                break;
            case 4:
                music.KillThread();
                break;
            default:
                KSound::SetGlobalVolumes(static_cast<int>(random() % 101), -1);
                break;
        }
        // About one step in four pauses to let the feeder run. The others follow each other at
        // once.
        if (random() % 4 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    // The flag has to fall before the join, or the mixer would never leave its loop. The join is
    // needed because destroying a running std::thread ends the program.
    mixing = false;
    mixer.join();
    music.KillThread();
    EXPECT_EQ(music.thread, nullptr);
}

}  // namespace

// A fuzzed file on which vorbisfile's seek by time corrupts memory: the track is rewound by
// byte offset instead, so it loops, and then plays once and stops, cleanly.
TEST_F(StreamTest, DamagedTrackLoopsAndStops) {
    const std::string path = MediaTrack("music_crash_on_time_seek.ogg");
    ASSERT_FALSE(track.empty());
    ASSERT_TRUE(music.LoadStream(path.c_str()));
    // Its first link holds no sound: the format is that of the link that does.
    EXPECT_EQ(music.streamFormat.channels, 2);
    EXPECT_EQ(music.streamFormat.samplesPerSec, 44100u);
    music.SetVolume(100);
    music.PlayStream(true);
    const std::vector<int16_t> looped = Mix(8 * kHalfFrames);
    EXPECT_GE(PassesStarted(looped), 3);
    EXPECT_TRUE(music.IsPlaying());
    music.StopStream();  // silences the buffer, so only the new play is heard
    music.PlayStream(false);
    mixed = 0;
    const std::vector<int16_t> once = Mix(8 * kHalfFrames);
    EXPECT_EQ(PassesStarted(once), 1);
    EXPECT_FALSE(music.IsPlaying());
}

// A hole in the middle of a track is stepped over: a track without loop plays on to its end,
// and a looping one starts again only after its last frame.
TEST_F(StreamTest, AHoleInTheTrackIsPlayedPast) {
    const std::string path = MediaTrack("music_hole_in_middle.ogg");
    const size_t frames = track.size() / 2;
    ASSERT_EQ(frames, 45440u);
    const size_t halves = (frames + kHalfFrames - 1) / kHalfFrames;
    for (bool loop : {false, true}) {
        ASSERT_TRUE(music.LoadStream(path.c_str()));
        music.SetVolume(100);
        music.PlayStream(loop);
        mixed = 0;
        const std::vector<int16_t> out = Mix(static_cast<int>((halves + 4) * kHalfFrames));
        ExpectTrack(out, 2 * kHalfFrames, track, 0, frames);
        if (loop) {
            ExpectTrack(out, (2 + halves) * kHalfFrames, track, 0, kHalfFrames);
            EXPECT_TRUE(music.IsPlaying());
        } else {
            EXPECT_TRUE(Silent(out, 2 * kHalfFrames + frames, (halves + 4) * kHalfFrames));
            EXPECT_FALSE(music.IsPlaying());
        }
        music.KillThread();
    }
}

// One buffer plays one format: a chained file whose links differ in their channels, their rate
// or both is refused, as music and as an effect; links of one format play one after the other.
TEST_F(StreamTest, ChainedLinksMustShareTheirFormat) {
    MediaTrack("chained_mono11025_then_stereo22050.ogg");
    auto chain = [](std::vector<uint8_t> first, const std::vector<uint8_t>& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> file;
    } differing[] = {
        {"channels and rate", trackFile},
        {"channels only", chain(sqtest::MakeOggTone(6000, 1, 22050, 330.0, 1),
                                sqtest::MakeOggTone(5000, 2, 22050, 550.0, 2))},
        {"rate only", chain(sqtest::MakeOggTone(6000, 2, 22050, 330.0, 1),
                            sqtest::MakeOggTone(5000, 2, 44100, 550.0, 2))},
    };
    int n = 0;
    for (const auto& c : differing) {
        const std::string path = folder.Write("mixed" + std::to_string(n++) + ".ogg", c.file);
        plat::test::ClearMessageBoxes();
        EXPECT_FALSE(music.LoadStream(path.c_str())) << c.what;
        EXPECT_EQ(music.buffers[0], nullptr) << c.what;
        EXPECT_EQ(plat::test::MessageBoxes().size(), 1u) << c.what;
        KSound refused;
        EXPECT_FALSE(refused.LoadSample(path.c_str(), 80, false, 1)) << c.what;
        EXPECT_EQ(refused.buffers[0], nullptr) << c.what;
    }

    KSound effect;
    std::vector<uint8_t> chained = sqtest::MakeOggTone(6000, 2, 44100, 330.0, 1);
    const std::vector<uint8_t> second = sqtest::MakeOggTone(5000, 2, 44100, 550.0, 2);
    chained.insert(chained.end(), second.begin(), second.end());
    trackFile = chained;
    track = DecodeAll(chained);
    ASSERT_EQ(track.size(), 2u * 11000);
    const std::string sameLinks = folder.Write("same.ogg", chained);
    ASSERT_TRUE(effect.LoadSample(sameLinks.c_str(), 80, false, 1));
    EXPECT_EQ(effect.pcmBytes, 4u * 11000);
    ASSERT_TRUE(music.LoadStream(sameLinks.c_str()));
    music.SetVolume(100);
    music.PlayStream(false);
    const std::vector<int16_t> out = Mix(7 * kHalfFrames);
    ExpectTrack(out, 2 * kHalfFrames, track, 0, 11000);
    EXPECT_FALSE(music.IsPlaying());
}

namespace {

// Share of the frames [from, to) of a mixed output whose left sample is louder than a quiet
// hiss.
double LoudShare(const std::vector<int16_t>& out, size_t from, size_t to) {
    if (to <= from) return 0;
    size_t loud = 0;
    for (size_t i = from; i < to && 2 * i < out.size(); ++i) loud += std::abs(out[2 * i]) > 1000;
    return static_cast<double>(loud) / static_cast<double>(to - from);
}

}  // namespace

// A damaged setup header: the decoder fails at its first read, and a rewound one would divide
// by zero at the next. Looping, the track is given up at once: three refills play out the
// buffer, silent, and it stops; played again it does the same, and nothing else is heard.
TEST_F(StreamTest, MusicThatFailsBeforeItsFirstSampleEndsSilent) {
    const std::string path = MediaTrack("music_damaged_setup_crash_on_rewind.ogg");
    EXPECT_TRUE(track.empty()) << "its first read fails";
    ASSERT_TRUE(music.LoadStream(path.c_str()));
    EXPECT_EQ(music.streamFormat.channels, 1);
    EXPECT_EQ(music.streamFormat.samplesPerSec, 8000u);
    music.SetVolume(100);
    for (int round = 0; round < 2; ++round) {
        music.PlayStream(true);
        std::vector<int16_t> out;
        const sqtest::MusicMix mix = sqtest::MixMusicHalves(music, 12, &out);
        EXPECT_TRUE(mix.refillsInTime);
        EXPECT_EQ(mix.edges, 3) << "round " << round;
        EXPECT_FALSE(music.IsPlaying()) << "round " << round;
        EXPECT_TRUE(Silent(out, 0, out.size() / 2)) << "round " << round;
        for (uint8_t b : sqtest::BufferBytes(music.buffers[0])) ASSERT_EQ(b, 0);
    }
    music.KillThread();
}

// A track whose second link fails to decode: each pass plays the first link and then the
// music starts again from its beginning on a decoder opened afresh (the failed one, rewound,
// would divide by zero). Without loop it plays once and stops.
TEST_F(StreamTest, MusicThatFailsInTheMiddleStartsAgainFromItsBeginning) {
    MediaTrack("music_damaged_setup_crash_on_rewind.ogg");
    const std::vector<uint8_t> damaged = trackFile;
    // 20000 frames of 8 kHz mono fill two halves and part of a third, which the error silences.
    std::vector<uint8_t> file = sqtest::MakeOggTone(20000, 1, 8000, 330.0, 7);
    file.insert(file.end(), damaged.begin(), damaged.end());
    const std::string path = folder.Write("squadling.ogg", file);
    for (bool loop : {true, false}) {
        ASSERT_TRUE(music.LoadStream(path.c_str()));
        music.SetVolume(100);
        music.PlayStream(loop);
        std::vector<int16_t> out;
        const sqtest::MusicMix mix = sqtest::MixMusicHalves(music, 11, &out);
        EXPECT_TRUE(mix.refillsInTime);
        // Halves as played: two of the silence the buffer held, then the track's two halves
        // and a silent one, pass after pass.
        std::vector<size_t> starts = {0};
        starts.insert(starts.end(), mix.edgeFrames.begin(), mix.edgeFrames.end());
        const int halves = static_cast<int>(starts.size()) - 1;
        ASSERT_GE(halves, loop ? 10 : 4) << "loop " << loop;
        for (int h = 0; h < halves; ++h) {
            const bool sounding = h >= 2 && (h - 2) % 3 != 2 && (loop || h < 5);
            const double share = LoudShare(out, starts[h] + 8, starts[h + 1] - 8);
            if (sounding) {
                EXPECT_GT(share, 0.5) << "half " << h << " loop " << loop;
            } else {
                EXPECT_LT(share, 0.01) << "half " << h << " loop " << loop;
            }
        }
        EXPECT_EQ(music.IsPlaying(), loop);
        music.KillThread();
    }
}
