// The asset generator's small synthesis kit: oscillators, noise, envelopes, filters and the
// finishing steps (fades, normalisation) that every sound and music track is made from.
// Pure number crunching: no files, no global state, every random source seeded by its caller.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {
namespace audio {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// One channel of samples in -1..1.
using Mono = std::vector<float>;

// Small fast generator (xorshift32) so every sound is the same on every run and machine.
class Rng {
public:
    explicit Rng(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    uint32_t NextU32();
    // Uniform in [0, 1).
    float Uniform();
    // Uniform in [-1, 1).
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }
    // Whole number in [0, n).
    int Below(int n);

private:
    uint32_t state;
};

int SamplesFor(double seconds);
double MidiToHz(double midiNote);

enum class Wave { kSine, kTriangle, kSaw, kSquare, kPulse25 };

// Band-limited oscillator (polyBLEP edges) so high notes do not alias into grit.
class Oscillator {
public:
    explicit Oscillator(Wave wave, double startPhase = 0.0) : wave(wave), phase(startPhase) {}
    float Next(double hz);

private:
    Wave wave;
    double phase;
};

// Attack-decay-sustain-release envelope, in seconds; the release starts at noteSeconds.
struct Adsr {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.1f;
    float At(float t, float noteSeconds) const;
    float TotalSeconds(float noteSeconds) const { return noteSeconds + release; }
};

// Exponential decay from 1 with the given time to fall to 1/e.
float ExpDecay(float t, float tau);
// Exponential glide from one value to another over the given time, then held.
float ExpSweep(float from, float to, float t, float seconds);

// Topology-preserving state-variable filter: low, band and high outputs of one stage.
class Svf {
public:
    struct Out {
        float low, band, high;
    };
    // q about 0.5 (soft) to 10 (ringing); cutoff is clamped below Nyquist.
    Out Process(float in, float cutoffHz, float q);
    float Low(float in, float cutoffHz, float q) { return Process(in, cutoffHz, q).low; }
    float Band(float in, float cutoffHz, float q) { return Process(in, cutoffHz, q).band; }
    float High(float in, float cutoffHz, float q) { return Process(in, cutoffHz, q).high; }

private:
    float ic1 = 0.0f;
    float ic2 = 0.0f;
    // Coefficients of the last cutoff and q, so a steady filter skips the tangent.
    float lastFc = -1.0f;
    float lastQ = -1.0f;
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f, k = 0.0f;
};

// One-pole smoothing filters, cheap enough for noise colouring.
class OnePole {
public:
    float Low(float in, float cutoffHz);
    float High(float in, float cutoffHz);

private:
    float z = 0.0f;
};

// Raised-cosine fade in and out over the given lengths, so a sound starts and ends at rest.
void ApplyFades(Mono& s, double fadeInSeconds, double fadeOutSeconds);
float Peak(const Mono& s);
// Removes any slow offset (a one-pole high-pass at the given corner) so the sound rests
// around zero; starts at rest, so a sound that starts at zero still does.
void BlockDc(Mono& s, float cornerHz);
// Soft saturation for a little warmth and to keep peaks round.
float SoftClip(float x);

}  // namespace audio
}  // namespace assetgen
