// The generator's small music sequencer: a song is a key, a tempo, a band of instruments and
// a list of sections (chords per bar, drum, bass, arpeggio and melody patterns); the sequencer
// turns it into notes and renders them to stereo with a little delay and reverb.
// Holds no songs itself; the scores live with the tracks that use them.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/assetgen/audio/vorbis_codec.h"

namespace assetgen {
namespace audio {

enum class LeadVoice { kSquare, kMarimba, kFlute, kSaw };
enum class DrumKit { kPop, kSoft, kDriving };

// Four drum lines of one bar, one character per sixteenth: 'x' hit, 'o' soft hit, '.' none.
struct DrumPattern {
    const char* kick;
    const char* snare;
    const char* hat;
    const char* openHat;
};

// One section of a song. Patterns are space-separated tokens, one per sixteenth, repeating:
//   chords  one scale degree per bar ("1" to "7"), 'M' forces a major third, '7' adds the seventh
//   bass    'R' root, '3' third, '5' fifth, '8' octave, '.' hold, '-' rest
//   arp     index into the chord's voicing from the bottom ('0'-'4'), '.' hold, '-' rest
//   lead    scale degree '1'-'9', '#'/'b' before it to raise or lower, each ' an octave up,
//           each , an octave down; '.' hold, '-' rest; runs on over the whole section
struct Section {
    const char* chords;
    int drums;  // index into the song's drum patterns; -1 for none
    const char* bass;
    bool pad;
    const char* arp;
    const char* lead;
    int leadOctave;  // extra octaves for the lead in this section
    bool harmony;    // a second lead voice a third below
    bool fill;       // a drum fill in the section's last bar
    bool crash;      // a crash cymbal on the section's first beat
};

struct Song {
    double bpm;
    int keyMidi;  // the lead's tonic (scale degree 1 without octave marks)
    bool minor;   // natural minor, else major
    LeadVoice lead;
    DrumKit kit;
    float leadLevel;
    float arpLevel;
    float padLevel;
    float reverb;  // how much of the band goes into the room, 0..1
    uint32_t seed;
    std::vector<DrumPattern> drums;
    std::vector<Section> sections;
};

// Length of a song in bars and in seconds.
int SongBars(const Song& song);
double SongSeconds(const Song& song);

// Renders the song to 44.1 kHz stereo. Notes and echoes that ring past the last bar wrap
// round into the first, so the loop runs on; both ends are faded to rest.
Pcm RenderSong(const Song& song);

}  // namespace audio
}  // namespace assetgen
