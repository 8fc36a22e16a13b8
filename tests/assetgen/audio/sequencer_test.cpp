// Checks the music sequencer on tiny songs made here: a track lasts exactly its bars, melody
// and chord symbols give the right pitches in major and minor, and notes ringing past the
// last bar wrap round into the first so the loop runs on.
#include "tools/assetgen/audio/sequencer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using assetgen::audio::DrumKit;
using assetgen::audio::LeadVoice;
using assetgen::audio::Pcm;
using assetgen::audio::Section;
using assetgen::audio::Song;

constexpr double kPi = 3.14159265358979323846;

Song QuietSong(bool minor, int keyMidi) {
    Song s;
    s.bpm = 120;  // one bar is exactly two seconds
    s.keyMidi = keyMidi;
    s.minor = minor;
    s.lead = LeadVoice::kFlute;
    s.kit = DrumKit::kSoft;
    s.leadLevel = 0.3f;
    s.arpLevel = 0.1f;
    s.padLevel = 0.1f;
    s.reverb = 0.0f;
    s.seed = 1;
    return s;
}

Section Bar(const char* chords) {
    return {chords, -1, nullptr, false, nullptr, nullptr, 0, false, false, false};
}

// Power of one frequency in the left channel between two times (Goertzel).
double PowerAt(const Pcm& pcm, double hz, double from, double to) {
    const size_t a = static_cast<size_t>(from * pcm.rate);
    const size_t b = static_cast<size_t>(to * pcm.rate);
    const double w = 2.0 * kPi * hz / pcm.rate;
    const double c = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = a; i < b && i < pcm.Frames(); ++i) {
        const double s0 = pcm.samples[i * pcm.channels] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

double Hz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

double RmsLeft(const Pcm& pcm, double from, double to) {
    double sum = 0.0;
    size_t n = 0;
    for (size_t i = static_cast<size_t>(from * pcm.rate); i < static_cast<size_t>(to * pcm.rate);
         ++i, ++n) {
        const float v = pcm.samples[i * pcm.channels];
        sum += v * v;
    }
    return n ? std::sqrt(sum / n) : 0.0;
}

TEST(Sequencer, TrackLastsExactlyItsBars) {
    struct Case {
        double bpm;
        const char* chords;
        double seconds;
    };
    const Case cases[] = {
        {120, "1 4 5 1", 8.0}, {96, "1 6", 5.0}, {150, "1 2 3 4 5 6 7 1 2 3", 16.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chords);
        Song s = QuietSong(false, 60);
        s.bpm = c.bpm;
        s.sections = {Bar(c.chords)};
        EXPECT_DOUBLE_EQ(assetgen::audio::SongSeconds(s), c.seconds);
        const Pcm pcm = assetgen::audio::RenderSong(s);
        EXPECT_EQ(pcm.channels, 2);
        EXPECT_EQ(pcm.rate, 44100);
        EXPECT_NEAR(static_cast<double>(pcm.Frames()), c.seconds * 44100.0, 1.0);
    }
}

TEST(Sequencer, MelodyNotesSoundAtTheirPitch) {
    struct Case {
        bool minor;
        int key;
        const char* note;
        int expectMidi;
        int wrongMidi;  // the neighbour a faulty scale or octave mark would give
    };
    const Case cases[] = {
        {false, 60, "5", 67, 66},   // G in C major
        {false, 60, "3", 64, 63},   // the major third
        {true, 60, "3", 63, 64},    // the minor third
        {true, 57, "#7,", 56, 55},  // the raised seventh below A minor's tonic: G sharp
        {false, 60, "2'", 74, 62},  // an octave mark lifts by twelve
        {true, 64, "b2", 65, 66},   // a flat lowers by one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        Song s = QuietSong(c.minor, c.key);
        std::string lead = std::string(c.note) + " . . . . . . . . . . . . . . .";
        Section bar = Bar("1");
        bar.lead = lead.c_str();
        s.sections = {bar};
        const Pcm pcm = assetgen::audio::RenderSong(s);
        const double right = PowerAt(pcm, Hz(c.expectMidi), 0.3, 1.5);
        const double wrong = PowerAt(pcm, Hz(c.wrongMidi), 0.3, 1.5);
        EXPECT_GT(right, 20.0 * wrong);
    }
}

TEST(Sequencer, MajorChordMarkRaisesTheThird) {
    // In A minor the fifth degree's chord is E minor (G); marked major it holds G sharp.
    const char* chords[] = {"5", "5M"};
    double sharpOverNatural[2];
    for (int k = 0; k < 2; ++k) {
        Song s = QuietSong(true, 69);
        Section bar = Bar(chords[k]);
        bar.pad = true;
        s.sections = {bar};
        const Pcm pcm = assetgen::audio::RenderSong(s);
        double sharp = 0.0, natural = 0.0;
        for (int octave : {-12, 0, 12}) {
            sharp += PowerAt(pcm, Hz(68 + octave), 0.5, 1.8);
            natural += PowerAt(pcm, Hz(67 + octave), 0.5, 1.8);
        }
        sharpOverNatural[k] = sharp / natural;
    }
    EXPECT_LT(sharpOverNatural[0], 0.1);
    EXPECT_GT(sharpOverNatural[1], 10.0);
}

TEST(Sequencer, NotesRingingPastTheEndWrapIntoTheStart) {
    // Silence, then a chord struck in the last bar: its release is heard at the loop's start.
    Song s = QuietSong(false, 60);
    Section silent = Bar("1 1");
    Section last = Bar("4");
    last.pad = true;
    s.sections = {silent, last};
    const Pcm pcm = assetgen::audio::RenderSong(s);
    EXPECT_LT(RmsLeft(pcm, 1.2, 3.5), 1e-4);   // the middle stays silent
    EXPECT_GT(RmsLeft(pcm, 0.02, 0.2), 0.01);  // the chord's release, wrapped round
    EXPECT_GT(RmsLeft(pcm, 4.5, 5.5), 0.01);   // the chord itself
}

}  // namespace
