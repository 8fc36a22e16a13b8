// Checks the generated sounds folder the way the game will read it: every file decodes with
// vorbisfile as 16-bit PCM, with the expected channels, rate, length, peak and quiet ends,
// the music loops without a jump, and two runs write the same bytes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tools/assetgen/audio/audio.h"

namespace {

namespace fs = std::filesystem;

struct Decoded {
    bool ok = false;
    int channels = 0;
    long rate = 0;
    std::vector<float> samples;  // interleaved, -1..1
    size_t Frames() const { return channels ? samples.size() / channels : 0; }
    double Seconds() const { return rate ? static_cast<double>(Frames()) / rate : 0.0; }
    float At(size_t frame, int ch) const { return samples[frame * channels + ch]; }
};

// Decodes the way the engine does: ov_read, 16-bit signed, least significant byte first.
Decoded DecodeFile(const fs::path& path) {
    Decoded d;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return d;
    vorbis_info* vi = ov_info(&vf, -1);
    if (!vi) {
        ov_clear(&vf);
        return d;
    }
    d.channels = vi->channels;
    d.rate = vi->rate;
    char buf[16384];
    int section = 0;
    long got = 0;
    while ((got = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section)) > 0) {
        for (long i = 0; i + 1 < got; i += 2) {
            const int v = static_cast<int16_t>(static_cast<uint8_t>(buf[i]) |
                                               (static_cast<uint8_t>(buf[i + 1]) << 8));
            d.samples.push_back(v / 32768.0f);
        }
    }
    ov_clear(&vf);
    d.ok = got == 0 && !d.samples.empty();
    return d;
}

float PeakOf(const Decoded& d) {
    float p = 0.0f;
    for (float v : d.samples) p = std::max(p, std::fabs(v));
    return p;
}

double Db(double v) {
    return 20.0 * std::log10(v);
}

// Root mean square over frames [from, to) of every channel.
double Rms(const Decoded& d, size_t from, size_t to) {
    double sum = 0.0;
    size_t n = 0;
    for (size_t f = from; f < to && f < d.Frames(); ++f) {
        for (int c = 0; c < d.channels; ++c, ++n) sum += d.At(f, c) * d.At(f, c);
    }
    return n ? std::sqrt(sum / n) : 0.0;
}

std::vector<uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Effect files and their allowed lengths in milliseconds, from the game's list of sounds.
struct EffectCase {
    const char* file;
    double minMs, maxMs;
    bool attackAtStart;  // footsteps are retriggered every tick: they must hit at once
};

const EffectCase kEffects[] = {
    {"wood03.ogg", 30, 80, true},       {"wood04.ogg", 30, 80, true},
    {"wood15.ogg", 30, 80, true},       {"wood16.ogg", 30, 80, true},
    {"jump1.ogg", 100, 200, false},     {"jump2.ogg", 100, 200, false},
    {"climb1.ogg", 180, 320, false},    {"gun.ogg", 220, 400, true},
    {"axechop.ogg", 60, 150, true},     {"rocket.ogg", 400, 600, false},
    {"explode1.ogg", 1000, 1400, true}, {"explode2.ogg", 750, 1050, true},
    {"break.ogg", 300, 500, false},     {"ball.ogg", 300, 500, true},
    {"concrete1.ogg", 30, 80, true},    {"concrete2.ogg", 30, 80, true},
    {"concrete3.ogg", 30, 80, true},    {"concrete4.ogg", 30, 80, true},
    {"ammo.ogg", 220, 380, true},       {"click.ogg", 25, 55, true},
};

const char* const kTracks[] = {"squadling.ogg", "squadling_level1.ogg", "squadling_level2.ogg",
                               "squadling_level3.ogg"};

// Every case runs in its own process, so the generated folder is shared through the build
// folder: the first process to take the lock generates it, the others reuse it. The key is
// the test program's own time stamp and size, which change whenever the generator is rebuilt.
std::string BuildKey() {
    struct stat st {};
    if (stat("/proc/self/exe", &st) != 0) return "unknown";
    return std::to_string(static_cast<long long>(st.st_mtime)) + "-" +
           std::to_string(static_cast<long long>(st.st_size));
}

std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    std::string s;
    std::getline(in, s);
    return s;
}

class GeneratedSounds : public ::testing::Test {
protected:
    static fs::path root;
    static fs::path dir;
    static bool generated;
    static std::map<std::string, Decoded> decoded;

    static void SetUpTestSuite() {
        root = fs::path(SQ_BINARY_DIR) / "test_output" / "assetgen_audio";
        fs::create_directories(root);
        // A nested path: the generator must create the missing folders itself.
        dir = root / "program" / "sounds";
        const int lock = open((root / "lock").c_str(), O_CREAT | O_RDWR, 0644);
        if (lock >= 0) flock(lock, LOCK_EX);
        const fs::path stamp = root / "stamp";
        const std::string key = BuildKey();
        if (ReadText(stamp) == key + " ok") {
            generated = true;
        } else {
            fs::remove(stamp);
            fs::remove_all(root / "program");
            generated = assetgen::GenerateAudio(dir.string());
            std::ofstream(stamp) << key << (generated ? " ok" : " failed") << "\n";
        }
        if (lock >= 0) close(lock);  // closing releases the lock
        std::error_code ec;
        for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
            decoded[e.path().filename().string()] = DecodeFile(e.path());
        }
    }

    const Decoded& File(const std::string& name) {
        static const Decoded missing;
        auto it = decoded.find(name);
        return it == decoded.end() ? missing : it->second;
    }
};

fs::path GeneratedSounds::root;
fs::path GeneratedSounds::dir;
bool GeneratedSounds::generated = false;
std::map<std::string, Decoded> GeneratedSounds::decoded;

TEST_F(GeneratedSounds, WritesExactlyTheGamesFilesInLowerCase) {
    ASSERT_TRUE(generated);
    std::vector<std::string> expected;
    for (const EffectCase& e : kEffects) expected.push_back(e.file);
    for (const char* t : kTracks) expected.push_back(t);
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> found;
    for (const auto& [name, d] : decoded) found.push_back(name);
    EXPECT_EQ(found, expected);  // no leftover temporary files either
    for (const std::string& name : found) {
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        EXPECT_EQ(name, lower);
    }
}

TEST_F(GeneratedSounds, EffectsAreMono44kWithinTheirLengths) {
    for (const EffectCase& e : kEffects) {
        SCOPED_TRACE(e.file);
        const Decoded& d = File(e.file);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.channels, 1);
        EXPECT_EQ(d.rate, 44100);
        EXPECT_GE(d.Seconds() * 1000.0, e.minMs);
        EXPECT_LE(d.Seconds() * 1000.0, e.maxMs);
    }
}

TEST_F(GeneratedSounds, EffectsShareOnePeakLevel) {
    float lowest = 1.0f, highest = 0.0f;
    for (const EffectCase& e : kEffects) {
        SCOPED_TRACE(e.file);
        const Decoded& d = File(e.file);
        ASSERT_TRUE(d.ok);
        const float p = PeakOf(d);
        EXPECT_NEAR(Db(p), -3.0, 0.5);
        lowest = std::min(lowest, p);
        highest = std::max(highest, p);
    }
    EXPECT_LT(Db(highest / lowest), 0.6);
}

TEST_F(GeneratedSounds, EffectsStartAndEndAtRest) {
    for (const EffectCase& e : kEffects) {
        SCOPED_TRACE(e.file);
        const Decoded& d = File(e.file);
        ASSERT_TRUE(d.ok);
        const size_t n = d.Frames();
        EXPECT_LT(std::fabs(d.samples.front()), 0.01f);
        EXPECT_LT(std::fabs(d.samples.back()), 0.01f);
        // The last millisecond is already quiet, so stopping there cannot click.
        EXPECT_LT(Rms(d, n - 44, n), 0.02);
    }
}

TEST_F(GeneratedSounds, PercussiveEffectsHitAtOnce) {
    for (const EffectCase& e : kEffects) {
        if (!e.attackAtStart) continue;
        SCOPED_TRACE(e.file);
        const Decoded& d = File(e.file);
        ASSERT_TRUE(d.ok);
        float early = 0.0f;
        for (size_t f = 0; f < 441 && f < d.Frames(); ++f)
            early = std::max(early, std::fabs(d.At(f, 0)));
        // Within the first 10 ms the sound is at least at half its peak.
        EXPECT_GT(early, 0.5f * PeakOf(d));
    }
}

TEST_F(GeneratedSounds, RocketKeepsAnEvenLevelSoRepeatsJoin) {
    const Decoded& d = File("rocket.ogg");
    ASSERT_TRUE(d.ok);
    const size_t n = d.Frames();
    const size_t ms = 44;
    const double head = Rms(d, 20 * ms, 120 * ms);
    const double middle = Rms(d, n / 2 - 50 * ms, n / 2 + 50 * ms);
    const double tail = Rms(d, n - 120 * ms, n - 20 * ms);
    ASSERT_GT(middle, 0.05);
    EXPECT_LT(std::fabs(Db(head / tail)), 1.5);
    EXPECT_LT(std::fabs(Db(head / middle)), 1.5);
}

TEST_F(GeneratedSounds, MusicIsStereo44kOfSixtyToNinetySeconds) {
    for (const char* t : kTracks) {
        SCOPED_TRACE(t);
        const Decoded& d = File(t);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.channels, 2);
        EXPECT_EQ(d.rate, 44100);
        EXPECT_GE(d.Seconds(), 60.0);
        EXPECT_LE(d.Seconds(), 90.0);
        const float p = PeakOf(d);
        EXPECT_GT(Db(p), -3.0);
        EXPECT_LT(p, 0.999f);  // never clipped by the 16-bit decode
        // Left and right really differ: the band is spread across the stereo field.
        double diff = 0.0;
        for (size_t f = 0; f < d.Frames(); ++f) diff += std::fabs(d.At(f, 0) - d.At(f, 1));
        EXPECT_GT(diff / d.Frames(), 0.005);
    }
}

TEST_F(GeneratedSounds, MusicLoopsWithoutAJumpOrAFadeOut) {
    for (const char* t : kTracks) {
        SCOPED_TRACE(t);
        const Decoded& d = File(t);
        ASSERT_TRUE(d.ok);
        const size_t n = d.Frames();
        for (int c = 0; c < 2; ++c) {
            EXPECT_LT(std::fabs(d.At(0, c)), 0.02f);
            EXPECT_LT(std::fabs(d.At(n - 1, c)), 0.02f);
            EXPECT_LT(std::fabs(d.At(n - 1, c) - d.At(0, c)), 0.02f);
        }
        // The millisecond either side of the join is quiet, so the game's short silent gap at
        // the loop point cannot click.
        EXPECT_LT(Rms(d, n - 44, n), 0.02);
        EXPECT_LT(Rms(d, 0, 44), 0.02);
        // The band plays on into the loop point: the last and first seconds are not silence,
        // and the level at the end matches the level the loop starts with.
        const double end = Rms(d, n - 44100, n - 2205);
        const double start = Rms(d, 2205, 44100);
        EXPECT_GT(end, 0.05);
        EXPECT_GT(start, 0.05);
        EXPECT_LT(std::fabs(Db(end / start)), 10.0);
    }
}

TEST_F(GeneratedSounds, TracksAreDifferentMusic) {
    // Each theme has its own length (tempo and form), so no two tracks are the same piece.
    std::vector<double> lengths;
    for (const char* t : kTracks) lengths.push_back(File(t).Seconds());
    for (size_t a = 0; a < lengths.size(); ++a) {
        for (size_t b = a + 1; b < lengths.size(); ++b)
            EXPECT_GT(std::fabs(lengths[a] - lengths[b]), 0.5);
    }
}

TEST_F(GeneratedSounds, SecondRunWritesTheSameBytes) {
    ASSERT_TRUE(generated);
    const fs::path again =
        fs::temp_directory_path() / ("sq_sounds_again_" + std::to_string(getpid()));
    fs::remove_all(again);
    ASSERT_TRUE(assetgen::GenerateAudio(again.string()));
    size_t compared = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        SCOPED_TRACE(e.path().filename().string());
        const std::vector<uint8_t> first = ReadBytes(e.path());
        const std::vector<uint8_t> second = ReadBytes(again / e.path().filename());
        EXPECT_FALSE(first.empty());
        EXPECT_TRUE(first == second);
        ++compared;
    }
    EXPECT_EQ(compared, 24u);
    fs::remove_all(again);
}

TEST(GenerateAudio, FailsWhenTheFolderCannotBeMade) {
    const fs::path root =
        fs::temp_directory_path() / ("sq_sounds_blocked_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    // A plain file where the folder should be.
    std::ofstream(root / "sounds") << "not a folder";
    EXPECT_FALSE(assetgen::GenerateAudio((root / "sounds").string()));
    fs::remove_all(root);
}

}  // namespace
