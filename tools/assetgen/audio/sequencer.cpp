// The music sequencer: reads a song's sections into notes (drums with fills, bass, voice-led
// pad chords, arpeggios, lead and its harmony), renders every note with its instrument and
// mixes them through a tempo-synced echo and a small room.
// Deterministic: all variation comes from the song's own seed.
#include "tools/assetgen/audio/sequencer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "tools/assetgen/audio/synth.h"

namespace assetgen {
namespace audio {

namespace {

// A new instrument needs a case in Voice::Seconds, Voice::Sample and MixFor. Without them it would
// fall through to its plain length, silence and zero gain.
enum class Instr { kKick, kSnare, kHat, kOpenHat, kCrash, kTom, kBass, kPad, kArp, kLead };

// Arranger::Add fills this by position, so the order of the fields matters.
struct Note {
    double start;   // seconds from the song's start
    double length;  // held seconds (instruments add their own release)
    // 0 for kick, snare, hats and crash, which ignore it; toms do use it.
    int midi;
    // Scales the loudness in MixNote and also opens the bass filter, so a harder bass note is
    // brighter too.
    float velocity;
    Instr instr;
    float pan;  // -1 left .. 1 right
    float detuneCents;
};

// Mixing buses: the dry stereo band plus the sends into the echo and the room.
struct Bus {
    // All four have the same length, and MixNote checks only left's size before writing to the
    // others. The sends are mono.
    std::vector<float> left, right, echoSend, roomSend;
    explicit Bus(size_t frames)
        : left(frames, 0.0f), right(frames, 0.0f), echoSend(frames, 0.0f), roomSend(frames, 0.0f) {}
};

// Splits on spaces and '|' only, so "5 . | 2" gives three tokens. Null text gives an empty list,
// which callers treat as nothing to play.
std::vector<std::string> Tokens(const char* text) {
    std::vector<std::string> out;
    if (!text) return out;
    std::string cur;
    for (const char* p = text; *p; ++p) {
        if (*p == ' ' || *p == '|') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += *p;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// Semitones above the tonic of a scale degree counted from 1 (8 is the octave, 0 the seventh
// below).
int DegreeSemitones(int degree, bool minor) {
    static const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
    static const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int d = degree - 1;
    // Rounds the division down for negative values, where plain C++ division would round towards
    // zero. Degree 0 gives d = -1, octave -1 and index 6, so -12 + 11 = -1 semitone in major.
    const int octave = d >= 0 ? d / 7 : -((-d + 6) / 7);
    const int index = d - octave * 7;
    return octave * 12 + (minor ? kMinor[index] : kMajor[index]);
}

struct Chord {
    // Counted from the key's tonic, not from the chord's root, and kept in rising order within one
    // octave; VoiceLead relies on that to stack inversions.
    std::vector<int> semis;  // above the tonic: root, third, fifth (and seventh)
};

// Reads a one-digit degree, then an optional M for a major third and an optional 7 for a seventh.
// In minor, "5M" gives 7, 11 and 14, where a plain "5" would give 7, 10 and 14.
Chord ParseChord(const std::string& token, bool minor) {
    Chord c;
    const int root = token.empty() ? 1 : std::max(1, token[0] - '0');
    const bool major = token.find('M') != std::string::npos;
    // The search starts after the first character, so that the chord "7" is not taken for a
    // seventh chord.
    const bool seventh = token.find('7', 1) != std::string::npos;
    const int r = DegreeSemitones(root, minor);
    c.semis.push_back(r);
    c.semis.push_back(major ? r + 4 : DegreeSemitones(root + 2, minor));
    c.semis.push_back(DegreeSemitones(root + 4, minor));
    if (seventh) c.semis.push_back(DegreeSemitones(root + 6, minor));
    return c;
}

// The % of a negative number is negative or zero in C++, so 12 is added before the second %: -1
// becomes 11.
int PitchClass(int midi) {
    return ((midi % 12) + 12) % 12;
}

// Places a pitch class in [low, low + 11].
int InRange(int pitchClass, int low) {
    // Takes any MIDI number, not just 0 to 11. For 72 and low 33, the difference 39 leaves 3, so
    // the result is 36.
    return low + PitchClass(pitchClass - low);
}

// Chooses the inversion of the chord nearest the previous voicing, so the pad moves smoothly.
std::vector<int> VoiceLead(const Chord& chord, int tonic, const std::vector<int>& previous) {
    // Tries every inversion from every lowest pitch and keeps the cheapest. A candidate always
    // survives: from base 50 the lowest note is at most 61, and the stack spans less than an
    // octave, so its top is at most 72.
    const int n = static_cast<int>(chord.semis.size());
    std::vector<int> best;
    int bestCost = 1 << 30;
    for (int inv = 0; inv < n; ++inv) {
        for (int base = 50; base <= 62; ++base) {
            std::vector<int> v;
            int pitch = InRange(tonic + chord.semis[inv], base);
            v.push_back(pitch);
            for (int k = 1; k < n; ++k) {
                // Takes the nearest pitch above the last one, which keeps the voicing close and
                // strictly rising.
                int next = InRange(tonic + chord.semis[(inv + k) % n], pitch + 1);
                v.push_back(next);
                pitch = next;
            }
            if (v.back() > 74) continue;
            int cost = 0;
            for (size_t k = 0; k < v.size(); ++k) {
                // With no earlier chord the aim is 60, 64, 68, so a C major chord settles on 60,
                // 64, 67 at a cost of 1. When the previous chord had fewer notes, the extra one is
                // measured against its top note.
                const int ref = previous.empty() ? 60 + 4 * static_cast<int>(k)
                                                 : previous[std::min(k, previous.size() - 1)];
                cost += std::abs(v[k] - ref);
            }
            // A strict comparison keeps the first of equal candidates, so the choice depends only
            // on the loop order.
            if (cost < bestCost) {
                bestCost = cost;
                best = v;
            }
        }
    }
    return best;
}

// How many '.' holds follow token i.
int Holds(const std::vector<std::string>& t, size_t i) {
    // Counting stops at the first other token, so a '-' ends a note, and it does not wrap round to
    // the start of the phrase.
    int n = 0;
    for (size_t k = i + 1; k < t.size() && t[k] == "."; ++k) ++n;
    return n;
}

// Returns false, leaving semis untouched, for tokens without a degree such as '.' and '-'. Marks
// may stand on either side of the digit, and each repeated mark counts again.
bool ParseMelodyNote(const std::string& tok, bool minor, int& semis) {
    int accidental = 0;
    int octave = 0;
    int degree = 0;
    for (char c : tok) {
        if (c == '#') accidental += 1;
        if (c == 'b') accidental -= 1;
        if (c == '\'') octave += 1;
        if (c == ',') octave -= 1;
        if (c >= '0' && c <= '9') degree = c - '0';
    }
    if (degree == 0) return false;
    semis = DegreeSemitones(degree, minor) + accidental + 12 * octave;
    return true;
}

// Turns the song's sections into notes.
class Arranger {
public:
    // A step is a sixteenth note: at 120 bpm, 60 / 120 / 4 = 0.125 seconds. The song is held by
    // reference and must outlive the arranger.
    explicit Arranger(const Song& song)
        : song(song), rng(song.seed), step(60.0 / song.bpm / 4.0), tonic(song.keyMidi) {}

    // Meant for one call per object, since bar, voicing and notes keep their values afterwards.
    // The order of the returned notes matters: RenderSong derives each note's seed and its thread
    // from its index.
    std::vector<Note> Arrange() {
        for (const Section& s : song.sections) ArrangeSection(s);
        return notes;
    }

private:
    const Song& song;
    Rng rng;
    const double step;
    const int tonic;
    // Runs on across sections, so it places a bar within the whole song.
    int bar = 0;
    // The last chord's pitches, kept across section borders so that the next section's first chord
    // also moves smoothly.
    std::vector<int> voicing;
    std::vector<Note> notes;

    // Every call draws from the shared generator, so adding, removing or reordering calls changes
    // all later velocities and possibly the fills.
    float Humanise(float v) { return v * (1.0f + 0.07f * rng.Bipolar()); }

    // Times come in as sixteenth steps from the song's start, sixteen to a bar, and are stored as
    // seconds.
    void Add(double stepIndex, double steps, int midi, float vel, Instr in, float pan,
             float detune = 0.0f) {
        notes.push_back({stepIndex * step, steps * step, midi, vel, in, pan, detune});
    }

    void ArrangeSection(const Section& s) {
        const std::vector<std::string> chords = Tokens(s.chords);
        const int bars = static_cast<int>(chords.size());
        // Kept because bar moves on in the loop, while Lead is placed afterwards from the
        // section's first bar.
        const int first = bar;
        if (s.crash) Add(first * 16.0, 8, 0, 0.9f, Instr::kCrash, -0.35f);
        for (int b = 0; b < bars; ++b) {
            const Chord c = ParseChord(chords[b], song.minor);
            const bool lastBar = b == bars - 1;
            // An index outside the song's patterns, such as -1, means no drums. It also means no
            // fill, because Drums plays the fill.
            if (s.drums >= 0 && s.drums < static_cast<int>(song.drums.size())) {
                Drums(song.drums[s.drums], bar, s.fill && lastBar);
            }
            if (s.bass) Bass(s.bass, c, bar);
            // Compares only within the section, so a section always strikes its first chord. When
            // this is true the bar before had the same pad setting, so Pad finds ringing notes to
            // lengthen.
            const bool same = b > 0 && chords[b] == chords[b - 1];
            const std::vector<int> v = same ? voicing : VoiceLead(c, tonic, voicing);
            // Updated even when the section has no pad, because Arp and the next VoiceLead call
            // need it.
            voicing = v;
            if (s.pad) Pad(v, bar, same);
            if (s.arp) Arp(s.arp, v, bar);
            ++bar;
        }
        if (s.lead) Lead(s, first, bars);
    }

    void DrumLine(const char* line, int barIndex, int fromStep, int toStep, Instr in, float gain,
                  float pan) {
        if (!line) return;
        const int len = static_cast<int>(std::char_traits<char>::length(line));
        // Stops at the end of a short line instead of repeating it, so missing steps are silent.
        for (int i = fromStep; i < toStep && i < len; ++i) {
            const char c = line[i];
            if (c != 'x' && c != 'o') continue;
            const float v = (c == 'x' ? 1.0f : 0.45f) * gain;
            Add(barIndex * 16.0 + i, 1, 0, Humanise(v), in, pan);
        }
    }

    void Drums(const DrumPattern& p, int barIndex, bool fill) {
        // In a fill bar the pattern stops after step 7, and Fill takes over from step 8, the third
        // beat.
        const int end = fill ? 8 : 16;
        DrumLine(p.kick, barIndex, 0, end, Instr::kKick, 1.0f, 0.0f);
        DrumLine(p.snare, barIndex, 0, end, Instr::kSnare, 1.0f, 0.05f);
        DrumLine(p.hat, barIndex, 0, end, Instr::kHat, 1.0f, 0.3f);
        DrumLine(p.openHat, barIndex, 0, end, Instr::kOpenHat, 1.0f, 0.3f);
        if (fill) Fill(barIndex);
    }

    // The second half of a section's last bar: one of three fills, chosen by the song's seed.
    void Fill(int barIndex) {
        const double b = barIndex * 16.0;
        switch (rng.Below(3)) {
            case 0:  // snare run with a crescendo
                Add(b + 8, 1, 0, 0.9f, Instr::kKick, 0.0f);
                // Velocity follows the step number, so it climbs from 0.45 at step 8 to 0.94 at
                // step 15.
                for (int i : {8, 10, 12, 13, 14, 15}) {
                    Add(b + i, 1, 0, 0.45f + 0.07f * (i - 8), Instr::kSnare, 0.05f);
                }
                break;
            case 1: {  // toms falling from high to low
                const int toms[] = {50, 50, 45, 45, 41, 41};
                const int at[] = {8, 10, 12, 13, 14, 15};
                for (int k = 0; k < 6; ++k) {
                    // The pan moves with the pitch, from 0.4 on the right to -0.4 on the left over
                    // the six hits.
                    Add(b + at[k], 2, toms[k], 0.8f, Instr::kTom, 0.4f - 0.16f * k);
                }
                Add(b + 8, 1, 0, 0.9f, Instr::kKick, 0.0f);
                break;
            }
            default:  // syncopated kick and snare pick-up
                Add(b + 8, 1, 0, 0.9f, Instr::kKick, 0.0f);
                Add(b + 11, 1, 0, 0.8f, Instr::kKick, 0.0f);
                for (int i : {12, 13, 14, 15})
                    Add(b + i, 1, 0, 0.6f + 0.1f * (i - 12), Instr::kSnare, 0.05f);
                Add(b + 14, 2, 0, 0.5f, Instr::kOpenHat, 0.3f);
                break;
        }
    }

    void Bass(const char* pattern, const Chord& c, int barIndex) {
        const std::vector<std::string> t = Tokens(pattern);
        // The root always lies between MIDI 33 and 44, whatever octave the key is in.
        const int root = InRange(tonic + c.semis[0], 33);
        for (size_t i = 0; i < t.size() && i < 16; ++i) {
            int midi = 0;
            const std::string& k = t[i];
            if (k == "R")
                midi = root;
            else if (k == "3")
                midi = root + (c.semis[1] - c.semis[0]);
            else if (k == "5")
                midi = root + (c.semis[2] - c.semis[0]);
            else if (k == "8")
                midi = root + 12;
            else
                continue;
            const float vel = i % 4 == 0 ? 1.0f : 0.8f;
            // Sounds for nine tenths of its steps, leaving a gap before the next note: "R . . ."
            // lasts 3.6 steps.
            Add(barIndex * 16.0 + i, (1 + Holds(t, i)) * 0.9, midi, Humanise(vel), Instr::kBass,
                0.0f);
        }
    }

    void Pad(const std::vector<int>& v, int barIndex, bool tieToPrevious) {
        if (tieToPrevious) {
            // The same chord again: lengthen the ringing notes instead of striking them anew.
            for (Note& n : notes) {
                // Only notes that reach the start of this bar are lengthened; older chords ended
                // earlier. The small tolerance covers rounding in the sums of seconds.
                if (n.instr == Instr::kPad && n.start + n.length >= barIndex * 16.0 * step - 1e-6) {
                    n.length += 16.0 * step;
                }
            }
            return;
        }
        // Chord notes spread across the stereo field, alternately detuned, for width.
        for (size_t k = 0; k < v.size(); ++k) {
            const float side = k % 2 ? 1.0f : -1.0f;
            // Lasts the full bar without a gap, so its release overlaps the next chord.
            Add(barIndex * 16.0, 16, v[k], 1.0f, Instr::kPad, side * 0.5f, side * 5.0f);
        }
    }

    void Arp(const char* pattern, const std::vector<int>& v, int barIndex) {
        const std::vector<std::string> t = Tokens(pattern);
        for (size_t i = 0; i < t.size() && i < 16; ++i) {
            const std::string& k = t[i];
            if (k.empty() || k[0] < '0' || k[0] > '9') continue;
            const int idx = k[0] - '0';
            const int n = static_cast<int>(v.size());
            // An index beyond the chord wraps to its lowest note an octave higher, and the last 12
            // lifts the whole pattern above the pad. Index 4 on 60, 64, 67 gives 64 + 12 + 12 =
            // 88.
            const int midi = v[idx % n] + 12 * (idx / n) + 12;
            // Beats are strongest, the eighths between them softer, and the remaining sixteenths
            // softest.
            const float vel = i % 4 == 0 ? 1.0f : (i % 2 == 0 ? 0.8f : 0.65f);
            Add(barIndex * 16.0 + i, 1 + Holds(t, i), midi, Humanise(vel), Instr::kArp, -0.25f);
        }
    }

    void Lead(const Section& s, int firstBar, int bars) {
        const std::vector<std::string> t = Tokens(s.lead);
        if (t.empty()) return;
        const int total = bars * 16;
        for (int i = 0; i < total; ++i) {
            // Wraps round the phrase, so one shorter than the section repeats until the section is
            // full.
            const size_t k = static_cast<size_t>(i) % t.size();
            int semis = 0;
            if (!ParseMelodyNote(t[k], song.minor, semis)) continue;
            // Holds stop at the section's end so a looped phrase never rings into the next.
            const int holds = std::min(Holds(t, k), total - 1 - i);
            const int midi = tonic + semis + 12 * s.leadOctave;
            // Accents the first and third beats of each bar.
            const float vel = Humanise(i % 8 == 0 ? 1.0f : 0.85f);
            const double at = firstBar * 16.0 + i;
            Add(at, (1 + holds) * 0.92, midi, vel, Instr::kLead, 0.1f);
            // The harmony reuses the melody's humanised velocity, so the two voices rise and fall
            // together, and sits on the other side of the stereo field.
            if (s.harmony) {
                const int below = HarmonyBelow(semis);
                Add(at, (1 + holds) * 0.92, tonic + below + 12 * s.leadOctave, vel * 0.55f,
                    Instr::kLead, -0.35f);
            }
        }
    }

    // A diatonic third below the melody note (or a sixth below when the third clashes).
    int HarmonyBelow(int semis) const {
        // Looks up which degree the note is and steps down two. In major, semitone 7 is degree 5,
        // so the answer is degree 3 at 4 semitones. Scale steps never repeat, so at most one
        // degree matches.
        for (int d = -14; d <= 16; ++d) {
            if (DegreeSemitones(d, song.minor) == semis) return DegreeSemitones(d - 2, song.minor);
        }
        return semis - 3;  // a chromatic note: a minor third keeps it consonant enough
    }
};

// Phase in cycles; callers keep it small (wrapped, or seconds times a few hertz).
float Sine(double cycles) {
    // Whole cycles are removed while the value is still a double, so converting to float loses
    // little precision.
    return std::sin(static_cast<float>(2.0 * kPi * (cycles - std::floor(cycles))));
}

// One drum or tuned note, rendered to mono at full level; the mixer applies velocity and pan.
class Voice {
public:
    // Serves one note and one Render call, because oscillators, filters and phases carry their
    // state from sample to sample. It keeps references, so song and note must outlive it.
    Voice(const Song& song, const Note& note, uint32_t seed) : song(song), n(note), rng(seed) {}

    Mono Render() {
        const double seconds = Seconds();
        Mono out(SamplesFor(seconds));
        // A detune of 5 cents multiplies the frequency by about 1.0029.
        const float hz =
            static_cast<float>(MidiToHz(n.midi) * std::pow(2.0, n.detuneCents / 1200.0));
        const float held = static_cast<float>(n.length);
        for (size_t i = 0; i < out.size(); ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            // Samples have to be made in order, one call each, because every call advances the
            // voice's state.
            out[i] = Sample(t, hz, held);
        }
        // Drums are cut off while still faintly ringing; a short fade keeps that from clicking.
        ApplyFades(out, 0.0, 0.012);
        return out;
    }

private:
    const Song& song;
    const Note& n;
    Rng rng;
    Oscillator osc1{Wave::kSaw};
    Oscillator osc2{Wave::kSaw, 0.37};
    Oscillator osc3{Wave::kSquare};
    // Two filters, because each remembers its own signal: a voice that filters two things at once,
    // such as the crash, cannot share one.
    Svf f1, f2;
    double phase = 0.0;
    double phase2 = 0.0;
    // Counts samples so the pad's cutoff is worked out once every 64, about 1.5 ms at 44.1 kHz.
    unsigned controlTick = 0;
    // Holds the cutoff between updates. The first pad sample replaces this starting value, since
    // the tick begins at 0.
    float padCutoff = 900.0f;

    // Drums have fixed lengths and ignore the note's own. Sustained voices add enough time for
    // their release, so a longer release in an envelope needs a longer tail here.
    double Seconds() const {
        switch (n.instr) {
            case Instr::kKick:
                return 0.45;
            case Instr::kSnare:
                return 0.35;
            case Instr::kHat:
                return 0.1;
            case Instr::kOpenHat:
                return 0.45;
            case Instr::kCrash:
                return 2.2;
            case Instr::kTom:
                return 0.45;
            case Instr::kBass:
                return n.length + 0.08;
            case Instr::kPad:
                return n.length + 0.9;
            case Instr::kArp:
                return std::max(n.length, 0.35);
            case Instr::kLead:
                // The marimba rings for a fixed 0.9 seconds however long the note is written;
                // LeadNote's fade uses the same number.
                return song.lead == LeadVoice::kMarimba ? 0.9 : n.length + 0.25;
        }
        return n.length;
    }

    // Adds up phase step by step instead of computing hz times t, so the wave stays continuous
    // while the frequency sweeps or wobbles. Each tone needs its own phase variable.
    float Advance(double& p, double hz) {
        p += hz / kSampleRate;
        p -= std::floor(p);
        return Sine(p);
    }

    float Sample(float t, float hz, float held) {
        switch (n.instr) {
            case Instr::kKick:
                return Kick(t);
            case Instr::kSnare:
                return Snare(t);
            case Instr::kHat:
                return f1.High(rng.Bipolar(), 7500.0f, 0.7f) *
                       ExpDecay(t, song.kit == DrumKit::kSoft ? 0.012f : 0.02f);
            case Instr::kOpenHat:
                return f1.High(rng.Bipolar(), 7000.0f, 0.7f) * ExpDecay(t, 0.15f);
            case Instr::kCrash: {
                // Drawn once and fed to both filters, so they shape the same noise.
                const float noise = rng.Bipolar();
                return (f1.High(noise, 3500.0f, 0.6f) + 0.5f * f2.Band(noise, 6500.0f, 1.5f)) *
                       ExpDecay(t, 0.6f);
            }
            case Instr::kTom: {
                // The pitch drops from one and a half times the note's frequency to the note
                // itself, such as 165 to 110 Hz.
                const float body =
                    Advance(phase, ExpSweep(hz * 1.5f, hz, t, 0.05f)) * ExpDecay(t, 0.16f);
                return body + 0.2f * f1.Band(rng.Bipolar(), 900.0f, 1.0f) * ExpDecay(t, 0.02f);
            }
            case Instr::kBass:
                return BassNote(t, hz, held);
            case Instr::kPad:
                return PadNote(t, hz, held);
            case Instr::kArp:
                return Pluck(t, hz);
            case Instr::kLead:
                return LeadNote(t, hz, held);
        }
        return 0.0f;
    }

    float Kick(float t) {
        float from = 150.0f, to = 50.0f, tau = 0.18f, click = 0.25f;
        // The commas join all four assignments into one statement, so the condition covers each of
        // them.
        if (song.kit == DrumKit::kSoft) from = 110.0f, to = 52.0f, tau = 0.13f, click = 0.1f;
        if (song.kit == DrumKit::kDriving) from = 175.0f, to = 46.0f, tau = 0.2f, click = 0.35f;
        const float body = Advance(phase, ExpSweep(from, to, t, 0.06f)) * ExpDecay(t, tau);
        // Ramps up over the first millisecond, so the noise click does not start with a jump.
        const float attack = std::min(1.0f, t / 0.001f);
        return attack *
               (body + click * f1.High(rng.Bipolar(), 3000.0f, 0.7f) * ExpDecay(t, 0.003f));
    }

    float Snare(float t) {
        const float noise = rng.Bipolar();
        if (song.kit == DrumKit::kSoft) {
            // A dry rim knock suits the quiet theme better than a full snare.
            const float knock = Advance(phase, 420.0f) * ExpDecay(t, 0.02f);
            return 0.7f * knock + 0.8f * f1.Band(noise, 1900.0f, 2.0f) * ExpDecay(t, 0.025f);
        }
        const float tone = 0.6f * Advance(phase, ExpSweep(230.0f, 185.0f, t, 0.03f)) +
                           0.3f * Advance(phase2, 330.0f);
        const float tau = song.kit == DrumKit::kDriving ? 0.14f : 0.11f;
        return tone * ExpDecay(t, 0.045f) + 0.9f * f1.High(noise, 1300.0f, 0.7f) * ExpDecay(t, tau);
    }

    float BassNote(float t, float hz, float held) {
        const Adsr env{0.004f, 0.2f, 0.65f, 0.07f};
        const float a = env.At(t, held);
        if (song.kit == DrumKit::kSoft) {
            // Round and woody: a triangle with its sine fundamental.
            return 0.5f * a *
                   (0.6f * Advance(phase, hz) + 0.4f * f1.Low(osc3.Next(hz), 600.0f, 0.7f));
        }
        const float sweep = song.kit == DrumKit::kDriving ? 2400.0f : 1400.0f;
        const float q = song.kit == DrumKit::kDriving ? 2.0f : 1.2f;
        // For a note at velocity 1 the cutoff starts near 1580 Hz, or 2580 with the driving kit,
        // and falls towards 180.
        const float cutoff = 180.0f + sweep * n.velocity * ExpDecay(t, 0.09f);
        const float raw = 0.7f * osc1.Next(hz) + 0.3f * osc3.Next(hz);
        // The sine is added after the filter, so the fundamental stays strong when the cutoff
        // closes.
        return a * (f1.Low(raw, cutoff, q) + 0.45f * Advance(phase, hz));
    }

    float PadNote(float t, float hz, float held) {
        const Adsr env{0.35f, 0.8f, 0.75f, 0.9f};
        // The second saw is 0.3 per cent sharp, so the pair drifts slowly in and out of phase and
        // sounds wider.
        const float raw = 0.5f * osc1.Next(hz) + 0.5f * osc2.Next(hz * 1.003f);
        // The slow sweep moves at a control rate: the ear cannot hear the steps.
        if ((controlTick++ & 63) == 0) padCutoff = 900.0f + 400.0f * Sine(0.15 * t + 0.2 * n.pan);
        return env.At(t, held) * f1.Low(raw, padCutoff, 0.6f);
    }

    float Pluck(float t, float hz) {
        const float attack = std::min(1.0f, t / 0.002f);
        const float cutoff = 450.0f + 4200.0f * ExpDecay(t, 0.05f);
        const float raw = song.kit == DrumKit::kDriving ? osc1.Next(hz) : osc3.Next(hz);
        const float end = static_cast<float>(Seconds());
        // A pluck has no release stage and is still audible when its buffer ends, so the last 30
        // ms are faded to zero.
        const float tailFade = std::min(1.0f, (end - t) / 0.03f);
        return attack * tailFade * f1.Low(raw, cutoff, 1.4f) * ExpDecay(t, 0.2f);
    }

    float Vibrato(float t) const {
        // No vibrato for the first 0.18 seconds, then a rise to full depth at 0.43, so short notes
        // stay steady. Full depth is half a per cent, about 9 cents either way.
        const float depth = std::min(1.0f, std::max(0.0f, (t - 0.18f) / 0.25f));
        return 1.0f + 0.005f * depth * Sine(5.3 * t);
    }

    float LeadNote(float t, float hz, float held) {
        switch (song.lead) {
            case LeadVoice::kMarimba: {
                const float attack = std::min(1.0f, t / 0.0015f);
                // Reaches zero at 0.9 seconds, the length Seconds gives the marimba; the two
                // numbers have to change together.
                const float fade = std::min(1.0f, (0.9f - t) / 0.05f);
                // Shifts the phase of the main tone at four times its frequency. It dies away
                // within a few hundredths of a second, leaving a bright strike and then a nearly
                // pure tone.
                const float mod = 1.3f * ExpDecay(t, 0.025f) * Advance(phase2, hz * 4.0f);
                // Advanced by hand instead of through Advance, because mod has to be added inside
                // the sine.
                phase += hz / kSampleRate;
                phase -= std::floor(phase);
                const float tone = std::sin(static_cast<float>(2.0 * kPi * phase) + mod);
                const float knock = 0.25f * Sine(hz * 10.0f * t) * ExpDecay(t, 0.008f);
                return attack * fade * (tone * ExpDecay(t, 0.28f) + knock);
            }
            case LeadVoice::kFlute: {
                const Adsr env{0.07f, 0.25f, 0.85f, 0.2f};
                const float f = hz * Vibrato(t);
                const float body = 0.8f * Advance(phase, f) + 0.2f * Advance(phase2, 2.0f * f);
                const float breath = f2.Band(rng.Bipolar(), 2.0f * hz, 4.0f) * 0.25f;
                return env.At(t, held) * f1.Low(body + breath, 3000.0f, 0.7f);
            }
            case LeadVoice::kSaw: {
                const Adsr env{0.004f, 0.2f, 0.75f, 0.12f};
                const float f = hz * Vibrato(t);
                // One saw is raised and the other lowered by 0.35 per cent, so the sound thickens
                // while its centre stays in tune.
                const float raw = 0.5f * osc1.Next(f * 1.0035f) + 0.5f * osc2.Next(f * 0.9965f);
                const float cutoff = 1800.0f + 2200.0f * ExpDecay(t, 0.12f);
                return env.At(t, held) * f1.Low(raw, cutoff, 1.1f);
            }
            // Leaves the switch for the code below, which is the square lead.
            case LeadVoice::kSquare:
                break;
        }
        const Adsr env{0.008f, 0.15f, 0.7f, 0.12f};
        const float f = hz * Vibrato(t);
        const float raw = 0.7f * osc3.Next(f) + 0.3f * osc1.Next(f);
        const float cutoff = 2600.0f + 1800.0f * ExpDecay(t, 0.1f);
        return env.At(t, held) * f1.Low(raw, cutoff, 0.8f);
    }
};

// The two sends are multiplied by the gain as well, so turning an instrument down lowers its echo
// and room with it.
struct Mix {
    float gain, room, echo;
};

Mix MixFor(const Song& song, Instr in) {
    switch (in) {
        case Instr::kKick:
            return {0.7f, 0.04f, 0.0f};
        case Instr::kSnare:
            return {0.42f, 0.25f, 0.0f};
        case Instr::kHat:
            return {0.13f, 0.1f, 0.0f};
        case Instr::kOpenHat:
            return {0.1f, 0.15f, 0.0f};
        case Instr::kCrash:
            return {0.14f, 0.25f, 0.0f};
        case Instr::kTom:
            return {0.42f, 0.25f, 0.0f};
        case Instr::kBass:
            return {0.42f, 0.0f, 0.0f};
        case Instr::kPad:
            return {song.padLevel, 0.55f, 0.0f};
        case Instr::kArp:
            return {song.arpLevel, 0.35f, 0.2f};
        case Instr::kLead:
            return {song.leadLevel, 0.3f, 0.25f};
    }
    return {0.0f, 0.0f, 0.0f};
}

// Adds to the bus without clearing it, so many notes can share one.
void MixNote(const Song& song, const Note& n, uint32_t seed, Bus& bus) {
    Voice voice(song, n, seed);
    const Mono s = voice.Render();
    const Mix m = MixFor(song, n.instr);
    // Turns the pan into a quarter circle, so the summed power of both sides stays the same.
    // Centre gives about 0.707 on each side, and -1 gives the left side alone.
    const double angle = (n.pan + 1.0) * kPi / 4.0;
    const float gl = static_cast<float>(std::cos(angle)) * m.gain * n.velocity;
    const float gr = static_cast<float>(std::sin(angle)) * m.gain * n.velocity;
    const size_t first = static_cast<size_t>(std::lround(n.start * kSampleRate));
    // The bus ends four seconds after the song; anything ringing longer is dropped.
    for (size_t i = 0; i < s.size() && first + i < bus.left.size(); ++i) {
        const float v = s[i];
        bus.left[first + i] += gl * v;
        bus.right[first + i] += gr * v;
        bus.echoSend[first + i] += m.echo * m.gain * n.velocity * v;
        bus.roomSend[first + i] += m.room * m.gain * n.velocity * v;
    }
}

// A ping-pong echo on the dotted eighth, darker with every repeat; feeds the room as well.
void Echo(const Song& song, Bus& bus) {
    // Three quarters of a beat: at 116 bpm about 0.388 seconds, or 17108 samples at 44.1 kHz.
    const size_t d = static_cast<size_t>(std::lround(0.75 * 60.0 / song.bpm * kSampleRate));
    const size_t n = bus.left.size();
    std::vector<float> el(n, 0.0f), er(n, 0.0f);
    OnePole tone;
    // Starts at d so that i - d cannot wrap below zero, and runs upwards because each sample reads
    // results written d samples earlier.
    for (size_t i = d; i < n; ++i) {
        // Left repeats the send after one delay, right repeats left after two, and left takes
        // right back at 0.4 after three. The loop gain below 1 makes the echo die out.
        el[i] = tone.Low(bus.echoSend[i - d] + 0.4f * er[i - d], 3500.0f);
        er[i] = el[i - d];
    }
    for (size_t i = 0; i < n; ++i) {
        bus.left[i] += 0.35f * el[i];
        bus.right[i] += 0.35f * er[i];
        // This is why the echo has to run before the room.
        bus.roomSend[i] += 0.1f * (el[i] + er[i]);
    }
}

// A small room: parallel damped combs into allpasses, slightly different on each side.
class Room {
public:
    // The spread lengthens every delay line, so the two sides ring differently and the room sounds
    // wide.
    explicit Room(int spread) {
        for (int len : {1116, 1188, 1277, 1356})
            combs.push_back({std::vector<float>(len + spread, 0.0f), 0, 0.0f});
        for (int len : {556, 441}) alls.push_back({std::vector<float>(len + spread, 0.0f), 0});
    }
    float Process(float in) {
        float out = 0.0f;
        for (Comb& c : combs) {
            const float y = c.line[c.pos];
            // A simple low-pass inside the loop, so high tones fade faster than low ones. Its own
            // gain does not exceed 1, so the 0.8 below makes every comb decay.
            c.damp = y * 0.7f + c.damp * 0.3f;
            c.line[c.pos] = in + c.damp * 0.8f;
            if (++c.pos == c.line.size()) c.pos = 0;
            out += y;
        }
        for (AllPass& a : alls) {
            // Spreads each comb echo into a denser cluster while leaving the overall balance of
            // frequencies as it was.
            const float b = a.line[a.pos];
            a.line[a.pos] = out + b * 0.5f;
            if (++a.pos == a.line.size()) a.pos = 0;
            out = b - out;
        }
        return out;
    }

private:
    struct Comb {
        std::vector<float> line;
        // The same slot is read and then overwritten, so the delay is exactly the length of the
        // line.
        size_t pos;
        float damp;
    };
    struct AllPass {
        std::vector<float> line;
        size_t pos;
    };
    std::vector<Comb> combs;
    std::vector<AllPass> alls;
};

}  // namespace

// Counts one bar for each chord token, as ArrangeSection does. The two must agree, or the loop
// length would not fit the notes.
int SongBars(const Song& song) {
    int bars = 0;
    for (const Section& s : song.sections) bars += static_cast<int>(Tokens(s.chords).size());
    return bars;
}

// Assumes four beats to the bar: 32 bars at 116 bpm last about 66.2 seconds.
double SongSeconds(const Song& song) {
    return SongBars(song) * 4.0 * 60.0 / song.bpm;
}

Pcm RenderSong(const Song& song) {
    const size_t frames = static_cast<size_t>(SamplesFor(SongSeconds(song)));
    // Room for the last notes, echoes and room to ring out before they wrap round.
    const size_t tail = static_cast<size_t>(SamplesFor(4.0));
    Arranger arranger(song);
    const std::vector<Note> notes = arranger.Arrange();
    // Notes are rendered on a fixed number of threads, each into its own bus, and the buses
    // summed in a fixed order: the same bytes on every machine, a few times faster.
    constexpr size_t kParts = 4;
    // Each bus holds four float channels for the whole song and its tail, about 50 MB for a
    // 66-second track. The list is sized before the threads start, so their references stay valid.
    std::vector<Bus> parts(kParts, Bus(frames + tail));
    std::vector<std::thread> workers;
    for (size_t p = 0; p < kParts; ++p) {
        // p is captured by value because the loop changes it. The rest is shared by reference
        // without a lock: the notes are only read, and each thread writes to its own bus.
        workers.emplace_back([&, p] {
            for (size_t i = p; i < notes.size(); i += kParts) {
                // The seed comes from the note's index, not from its thread, so its noise does not
                // depend on scheduling. The unsigned sum may wrap, which is well defined.
                MixNote(song, notes[i], song.seed + 7919u * static_cast<uint32_t>(i), parts[p]);
            }
        });
    }
    // All threads must finish before the buses are read below.
    for (std::thread& w : workers) w.join();
    Bus& bus = parts[0];
    for (size_t p = 1; p < kParts; ++p) {
        for (size_t i = 0; i < bus.left.size(); ++i) {
            bus.left[i] += parts[p].left[i];
            bus.right[i] += parts[p].right[i];
            bus.echoSend[i] += parts[p].echoSend[i];
            bus.roomSend[i] += parts[p].roomSend[i];
        }
    }
    Echo(song, bus);
    Room roomL(0), roomR(23);
    const float wet = 0.22f * song.reverb;
    // Runs through the tail as well, so the room can ring out before it is folded back.
    for (size_t i = 0; i < bus.left.size(); ++i) {
        const float in = 0.5f * bus.roomSend[i];
        bus.left[i] += wet * roomL.Process(in);
        bus.right[i] += wet * roomR.Process(in);
    }

    Pcm pcm;
    pcm.channels = 2;
    pcm.rate = kSampleRate;
    Mono left(bus.left.begin(), bus.left.begin() + frames);
    Mono right(bus.right.begin(), bus.right.begin() + frames);
    // What rings past the end is added to the beginning, as it would sound on a second pass. The %
    // handles songs shorter than the tail by wrapping more than once.
    for (size_t i = frames; i < bus.left.size(); ++i) {
        left[(i - frames) % frames] += bus.left[i];
        right[(i - frames) % frames] += bus.right[i];
    }
    BlockDc(left, 15.0f);
    BlockDc(right, 15.0f);
    // Gentle limiting keeps the kick's peaks from setting the whole track's level.
    const float peak = std::max(Peak(left), Peak(right));
    // Raises or lowers the peak to 1.3 before the soft clip, so only the loudest moments are
    // squeezed. A silent song keeps a drive of 1, which avoids dividing by zero.
    const float drive = peak > 0.0f ? 1.3f / peak : 1.0f;
    for (size_t i = 0; i < frames; ++i) {
        left[i] = SoftClip(left[i] * drive);
        right[i] = SoftClip(right[i] * drive);
    }
    // The downbeat moves a few milliseconds into the file, so the fade-in at the loop point
    // touches only the last bar's ringing and the first beat still hits at full strength.
    const size_t lead = static_cast<size_t>(SamplesFor(0.006));
    // Moves the last samples to the front. The length stays the same, and the loop still runs on
    // in the right order.
    std::rotate(left.begin(), left.end() - lead, left.end());
    std::rotate(right.begin(), right.end() - lead, right.end());
    ApplyFades(left, 0.004, 0.03);
    ApplyFades(right, 0.004, 0.03);
    // Left and right samples alternate, two for each frame.
    pcm.samples.resize(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        pcm.samples[2 * i] = left[i];
        pcm.samples[2 * i + 1] = right[i];
    }
    return pcm;
}

}  // namespace audio
}  // namespace assetgen
