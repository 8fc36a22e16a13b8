// The scores of the game's four music tracks: a bright march-like title theme, a bouncy
// marimba level theme, a calm and mysterious flute theme and a driving action theme.
// Every track ends on its dominant with a drum fill, so its end leads back into its start.
#include "tools/assetgen/audio/music.h"

#include "tools/assetgen/audio/sequencer.h"

namespace assetgen {
namespace audio {

namespace {

// Title theme: C major, a friendly march with a square-wave lead.
Song TitleTheme() {
    // One token is one sixteenth step and sixteen make a bar; Tokens drops the '|' marks. A digit
    // is a scale degree, ' or , moves it an octave up or down, '.' holds the note before it and
    // '-' is a rest that ends it. With keyMidi 72, "5" sounds at MIDI 79 and "7," at 71.
    const char* melodyA =
        "5 . . . 5 . 6 . 5 . . . 3 . . . | 2 . . . 2 . 3 . 2 . . . 7, . . . | "
        "1 . . . 1 . 2 . 3 . . . 6 . . . | 6 . . . 5 . 4 . 4 . . . - . . . | "
        "5 . . . 5 . 6 . 5 . . . 8 . . . | 7 . . . 6 . 5 . 5 . . . 2 . . . | "
        "4 . . . 6 . . . 8 . . . 6 . . . | 5 . . . . . . . - . . . 5 . 7 .";
    const char* melodyB =
        "3' . . . . . 2' . 1' . . . 7 . . . | 1' . . . . . . . 6 . . . . . . . | "
        "5 . . . . . 6 . 5 . 3 . 1 . . . | 2 . . . . . . . - . . . 5 . 7 . | "
        "1' . . . 7 . 1' . 3' . . . 1' . . . | 6 . . . . . 5 . 4 . . . 6 . . . | "
        "4 . . . 3 . 2 . 4 . . . 6 . . . | 5 . . . . . . . 7, . 1 . 2 . 4 .";
    // Four bars for a section of four chords. A phrase shorter than its section starts over and a
    // longer one is cut off, so a phrase and its chord list have to change together.
    const char* melodyOutro =
        "6 . . . 5 . 4 . 6 . . . 1' . . . | 7 . . . . . . . 5 . . . . . . . | "
        "6 . . . 5 . 4 . 3 . . . 4 . . . | 2 . . . . . . . - . . . . . . .";
    // R, 5 and 8 are counted from the root of the current bar's chord, not from the key, so one
    // bar of bass serves any progression.
    const char* bassIntro = "R . . . . . . . R . . . 5 . . .";
    const char* bassMarch = "R . R . 5 . R . R . R . 5 . 8 .";
    const char* bassLong = "R . . . R . . . 5 . . . R . . .";
    // These digits index the pad's current voicing from 0 and are not scale degrees. On a
    // three-note chord, 3 is the lowest note again, an octave higher.
    const char* arp8 = "0 . 1 . 2 . 3 . 2 . 1 . 2 . 3 .";
    Song s;
    s.bpm = 116;
    // Degree 1 of the lead sounds at this pitch. Bass and pad are folded into fixed registers, so
    // moving this by a whole octave shifts the lead alone.
    s.keyMidi = 72;
    s.minor = false;
    s.lead = LeadVoice::kSquare;
    s.kit = DrumKit::kPop;
    s.leadLevel = 0.4f;
    s.arpLevel = 0.09f;
    s.padLevel = 0.09f;
    s.reverb = 0.8f;
    // Picks the drum fills, the small velocity changes and the noise in each note, so a new value
    // changes all three at once.
    s.seed = 0x5A0D0001u;
    // Each string is one bar: 'x' is a full hit, 'o' a soft one at 0.45 and anything else is
    // silent. A null line leaves that instrument out.
    s.drums = {
        {"x.......x.......", nullptr, "..x...x...x...x.", nullptr},
        {"x.....x.x.......", "....x.......x...", "x.x.x.x.x.x.x.x.", "..............x."},
        {"x.........x.....", "....x.......x...", "x.xox.xox.xox.xo", nullptr},
    };
    // Each chord token lasts one bar, so the sections add up to 4 + 8 + 8 + 8 + 4 = 32 bars, about
    // 66.2 seconds at 116 bpm. The number after the chords is an index into s.drums.
    s.sections = {
        {"1 6 4 5", 0, bassIntro, true, arp8, nullptr, 0, false, true, true},
        {"1 5 6 4 1 5 4 5", 1, bassMarch, true, nullptr, melodyA, 0, false, true, true},
        {"6 4 1 5 6 4 2 5", 2, bassLong, true, arp8, melodyB, 0, false, true, true},
        {"1 5 6 4 1 5 4 5", 1, bassMarch, true, arp8, melodyA, 0, true, true, true},
        {"4 5 4 5", 2, bassLong, true, arp8, melodyOutro, 0, false, true, false},
    };
    // The song can be returned by value although it carries character pointers: they point to
    // string literals, which live as long as the program.
    return s;
}

// First level theme: F major, bouncy and playful, led by a marimba.
Song LevelOneTheme() {
    const char* melodyA =
        "1 . 3 . 5 . 3 . 6 . 5 . 3 . 1 . | 3 . 1 . 6, . 1 . 3 . . . 2 . 1 . | "
        "2 . 4 . 6 . 4 . 2 . . . 4 . 5 . | 7 . . . 5 . . . 2' . 1' . 7 . 5 . | "
        "1' . . . 5 . 6 . 5 . 3 . 1 . 3 . | 6 . . . 5 . 3 . 1 . . . 3 . 5 . | "
        "6 . 4 . 1' . 6 . 4 . . . 6 . 1' . | 7 . . . 2' . . . 1' . . . - . . .";
    const char* melodyB =
        "4' . . . . . 3' . 2' . . . 1' . . . | 2' . . . . . . . 7 . . . 1' . 2' . | "
        "3' . . . . . 1' . 5 . . . 3 . . . | 6 . . . . . . . - . . . 6 . 7 . | "
        "1' . . . 6 . 1' . 4' . . . 3' . 2' . | 2' . . . 1' . 6 . 4 . . . 6 . . . | "
        "5 . 7 . 2' . 7 . 5 . 7 . 2' . 3' . | 5' . . . . . . . - . . . 5 . 7 .";
    const char* melodyTurn =
        "6 . 4 . 1' . 6 . 5 . . . 4 . 2 . | 7, . . . 2 . . . 5 . . . - . . . | "
        "4 . 6 . 1' . 4' . 3' . . . 1' . 6 . | 7 . . . 5 . . . 2 . . . - . . .";
    const char* bassBounce = "R . . R . . 8 . R . . 5 . . 8 .";
    const char* bassSoft = "R . . . . . . . 5 . . . . . . .";
    const char* arpIntro = "0 . 2 . 1 . 3 . 2 . 4 . 3 . 1 .";
    // With no holds, every sixteenth strikes a new pluck. A step lasts 0.117 seconds at 128 bpm
    // but a pluck sounds for at least 0.35, so neighbours overlap.
    const char* arpRun = "0 2 1 3 0 2 1 3 0 2 1 3 0 2 1 3";
    Song s;
    s.bpm = 128;
    s.keyMidi = 65;
    s.minor = false;
    s.lead = LeadVoice::kMarimba;
    s.kit = DrumKit::kPop;
    s.leadLevel = 0.45f;
    s.arpLevel = 0.07f;
    s.padLevel = 0.08f;
    s.reverb = 0.7f;
    s.seed = 0x5A0D0002u;
    s.drums = {
        {"x.......x.......", nullptr, "o.x.o.x.o.x.o.x.", nullptr},
        {"x..x..x...x..x..", "....x.......x...", "xoxoxoxoxoxoxoxo", nullptr},
        {"x...............", "............x...", "..x...x...x...x.", nullptr},
    };
    // Where a chord repeats inside a section, as in the closing "5 5" of the third one, the pad is
    // held through instead of struck again.
    s.sections = {
        {"1 4 1 5", 0, bassSoft, true, arpIntro, nullptr, 0, false, true, true},
        {"1 6 2 5 1 6 4 5", 1, bassBounce, true, nullptr, melodyA, 0, false, true, true},
        {"4 5 3 6 4 2 5 5", 1, bassBounce, true, arpIntro, melodyB, 0, false, true, true},
        {"6 4 1 5", 2, bassSoft, true, arpRun, nullptr, 0, false, true, false},
        {"1 6 2 5 1 6 4 5", 1, bassBounce, true, arpIntro, melodyA, 0, true, true, true},
        {"4 5 4 5", 1, bassBounce, true, nullptr, melodyTurn, 0, false, true, false},
    };
    return s;
}

// Second level theme: D minor, calm and a little mysterious, a flute over rippling plucks.
Song LevelTwoTheme() {
    // In minor the plain 7 is 10 semitones up, so "#7," gives 10 + 1 - 12 = -1, a half-step below
    // the tonic. It falls in the 5M bar, whose raised third is the same pitch class; a plain 7
    // would clash with it.
    const char* melodyA =
        "5 . . . . . . . 4 . 3 . 1 . . . | 1 . . . . . 3 . 6, . . . . . . . | "
        "3 . . . 5 . . . 1' . . . 7 . 5 . | 7 . . . . . . . - . . . 5 . 7 . | "
        "1' . . . . . 7 . 5 . . . 3 . . . | 4 . . . . . 3 . 2 . . . 1 . . . | "
        "6, . . . 1 . . . 4 . . . 3 . 2 . | 5, . . . #7, . . . 2 . . . - . . .";
    const char* melodyB =
        "4 . . . 6 . . . 1' . . . . . 6 . | 7 . . . . . 5 . 4 . . . 2 . . . | "
        "3 . . . . . . . 1 . . . . . . . | - . . . 5, . 1 . 3 . . . 5 . . . | "
        "6 . . . . . 5 . 4 . . . 6 . . . | 7 . . . . . 1' . 2' . . . 7 . . . | "
        "#7 . . . . . . . 2' . . . #7 . . . | 5 . . . . . . . - . . . - . . .";
    const char* bassCalm = "R . . . . . . . 5 . . . R . . .";
    const char* bassWalk = "R . . . . . R . 5 . . . 8 . . .";
    const char* ripple = "0 . 2 . 4 . 2 . 1 . 3 . 4 . 3 .";
    Song s;
    s.bpm = 92;
    s.keyMidi = 74;
    s.minor = true;
    s.lead = LeadVoice::kFlute;
    s.kit = DrumKit::kSoft;
    s.leadLevel = 0.26f;
    s.arpLevel = 0.1f;
    s.padLevel = 0.09f;
    s.reverb = 1.0f;
    s.seed = 0x5A0D0003u;
    s.drums = {
        {"x.........x.....", "........x.......", "..o...o...o..o.o", nullptr},
        {"x.......x.......", "....x.......x...", "x.o.x.o.x.o.x.oo", nullptr},
    };
    // Index -1 selects no drum pattern, so the opening section has no drums and could not have a
    // fill either.
    s.sections = {
        {"1 6 1 6", -1, bassCalm, true, ripple, nullptr, 0, false, false, false},
        {"1 6 3 7 1 6 4 5M", 0, bassCalm, true, ripple, melodyA, 0, false, true, false},
        {"6 7 1 1 6 7 5M 5M", 1, bassWalk, true, ripple, melodyB, 0, false, true, false},
        {"1 6 3 7 1 6 4 5M", 1, bassWalk, true, ripple, melodyA, 0, true, true, false},
    };
    return s;
}

// Third level theme: E minor, fast and driving, a saw lead over pumping octave bass.
Song LevelThreeTheme() {
    const char* melodyA =
        "1 . . 1 . . 3 . 5 . . . 3 . 1 . | 2 . . 2 . . 3 . 7, . . . 5, . . . | "
        "3 . . 3 . . 5 . 1' . . . 7 . 5 . | 4 . . . 2 . . . 7, . . . - . . . | "
        "1 . . 1 . . 3 . 5 . . . 1' . 7 . | 5 . . . 3 . . . 1 . . . 3 . 5 . | "
        "6 . . 6 . . 5 . 4 . . . 3 . 1 . | #7, . . . 2 . . . 4 . . . 5 . . .";
    const char* melodyB =
        "3 . . . . . 5 . 1' . . . 5 . . . | 4 . . . . . 7 . 2' . . . 7 . . . | "
        "2' . . . . . 1' . 7 . . . 5 . . . | 1' . . . . . . . - . . . 5 . 7 . | "
        "1' . . . 7 . 1' . 3' . . . 1' . . . | 2' . . . 1' . 7 . 6 . . . 4 . . . | "
        "#7 . . . . . 2' . 4' . . . 2' . . . | 5 . . . . . . . #7, . . . 2 . . .";
    const char* bassPump = "R . R 8 R . R 8 R . R 8 R . 5 8";
    const char* bassHalf = "R . . . . . R . . . R . . . . .";
    // Five groups of three plus one extra token fill the sixteen steps, so the groups run across
    // the beat and line up again at every bar.
    const char* arpTriplet = "0 1 2 0 1 2 0 1 2 0 1 2 0 1 2 1";
    Song s;
    s.bpm = 140;
    s.keyMidi = 64;
    s.minor = true;
    s.lead = LeadVoice::kSaw;
    s.kit = DrumKit::kDriving;
    s.leadLevel = 0.38f;
    s.arpLevel = 0.1f;
    s.padLevel = 0.09f;
    s.reverb = 0.6f;
    s.seed = 0x5A0D0004u;
    s.drums = {
        {"x...x...x...x...", nullptr, "..x...x...x...x.", nullptr},
        {"x...x...x...x..o", "....x.......x...", "xoxoxoxoxoxoxoxo", nullptr},
        {"x.....x...x.....", "........x.......", "x.x.x.x.x.x.x.x.", nullptr},
    };
    s.sections = {
        {"1 6 1 7", 0, bassPump, false, arpTriplet, nullptr, 0, false, true, true},
        {"1 1 6 7 1 1 4 5M", 1, bassPump, true, nullptr, melodyA, 0, false, true, true},
        {"6 7 5 1 6 7 5M 5M", 1, bassPump, true, arpTriplet, melodyB, 0, false, true, true},
        {"1 1 6 7 1 1 4 5M", 1, bassPump, true, arpTriplet, melodyA, 0, true, true, true},
        {"6 6 7 7", 2, bassHalf, true, arpTriplet, nullptr, 0, false, true, false},
        {"6 7 5 1 6 7 5M 5M", 1, bassPump, true, arpTriplet, melodyB, 0, true, true, true},
        {"6 7 5M 5M", 1, bassPump, true, arpTriplet, nullptr, 0, false, true, false},
    };
    return s;
}

// Any number other than 1 to 3 gets the title theme. TrackFile falls back in the same way, so name
// and music agree; a new track needs a case here and a larger kTrackCount.
Song SongFor(int track) {
    switch (track) {
        case 1:
            return LevelOneTheme();
        case 2:
            return LevelTwoTheme();
        case 3:
            return LevelThreeTheme();
        default:
            return TitleTheme();
    }
}

}  // namespace

std::string TrackFile(int track) {
    if (track <= 0 || track >= kTrackCount) return "squadling.ogg";
    return "squadling_level" + std::to_string(track) + ".ogg";
}

// The temporary Song lives until RenderSong returns, which is long enough because that call joins
// its threads first.
Pcm ComposeTrack(int track) {
    return RenderSong(SongFor(track));
}

}  // namespace audio
}  // namespace assetgen
