// The synthesis kit's building blocks: deterministic noise, band-limited oscillators,
// envelopes, filters and the finishing steps applied to every generated sound.
// Knows nothing about files or about which sound is which.
#include "tools/assetgen/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace audio {

uint32_t Rng::NextU32() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

float Rng::Uniform() {
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f);
}

int Rng::Below(int n) {
    return n <= 1 ? 0 : static_cast<int>(NextU32() % static_cast<uint32_t>(n));
}

int SamplesFor(double seconds) {
    return std::max(0, static_cast<int>(std::lround(seconds * kSampleRate)));
}

double MidiToHz(double midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

namespace {

// Correction that rounds off a step in the waveform spread over one sample either side.
double PolyBlep(double t, double dt) {
    if (dt <= 0.0) return 0.0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Wrap(double phase) {
    return phase - std::floor(phase);
}

// Rational fit of tan on [0, 1.42] (the filter never goes above 0.45 of the rate), within a
// millionth there and several times cheaper than the library's, which swept filters call
// every sample.
float FastTan(float x) {
    const float x2 = x * x;
    const float num = x * (135135.0f - x2 * (17325.0f - x2 * 378.0f));
    const float den = 135135.0f - x2 * (62370.0f - x2 * (3150.0f - x2 * 28.0f));
    return num / den;
}

double PulseWave(double t, double dt, double width) {
    double v = t < width ? 1.0 : -1.0;
    v += PolyBlep(t, dt);
    v -= PolyBlep(Wrap(t + 1.0 - width), dt);
    // Keep the average at zero for narrow pulses.
    return v - (2.0 * width - 1.0);
}

}  // namespace

float Oscillator::Next(double hz) {
    const double dt = std::min(0.5, std::max(0.0, hz / kSampleRate));
    const double t = phase;
    double v = 0.0;
    switch (wave) {
        case Wave::kSine:
            v = std::sin(static_cast<float>(2.0 * kPi * t));
            break;
        case Wave::kTriangle:
            v = 1.0 - 4.0 * std::fabs(t - 0.5);
            break;
        case Wave::kSaw:
            v = 2.0 * t - 1.0 - PolyBlep(t, dt);
            break;
        case Wave::kSquare:
            v = PulseWave(t, dt, 0.5);
            break;
        case Wave::kPulse25:
            v = PulseWave(t, dt, 0.25);
            break;
    }
    phase = Wrap(phase + dt);
    return static_cast<float>(v);
}

float Adsr::At(float t, float noteSeconds) const {
    if (t < 0.0f) return 0.0f;
    auto held = [this](float u) {
        if (u < attack) return attack > 0.0f ? u / attack : 1.0f;
        u -= attack;
        if (u < decay) return 1.0f - (1.0f - sustain) * (u / decay);
        return sustain;
    };
    if (t < noteSeconds) return held(t);
    const float level = held(noteSeconds);
    const float r = t - noteSeconds;
    if (release <= 0.0f || r >= release) return 0.0f;
    // A curved release sounds natural and still reaches zero exactly.
    const float x = 1.0f - r / release;
    return level * x * x;
}

float ExpDecay(float t, float tau) {
    return tau <= 0.0f ? 0.0f : std::exp(-t / tau);
}

float ExpSweep(float from, float to, float t, float seconds) {
    if (t >= seconds || seconds <= 0.0f) return to;
    if (t <= 0.0f) return from;
    return from * std::pow(to / from, t / seconds);
}

Svf::Out Svf::Process(float in, float cutoffHz, float q) {
    const float fc = std::min(std::max(cutoffHz, 10.0f), 0.45f * kSampleRate);
    if (fc != lastFc || q != lastQ) {
        const float g = FastTan(static_cast<float>(kPi * fc / kSampleRate));
        k = 1.0f / std::max(q, 0.1f);
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
        lastFc = fc;
        lastQ = q;
    }
    const float v3 = in - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    return {v2, v1, in - k * v1 - v2};
}

float OnePole::Low(float in, float cutoffHz) {
    const float a = 1.0f - std::exp(static_cast<float>(-2.0 * kPi * cutoffHz / kSampleRate));
    z += a * (in - z);
    return z;
}

float OnePole::High(float in, float cutoffHz) {
    return in - Low(in, cutoffHz);
}

void ApplyFades(Mono& s, double fadeInSeconds, double fadeOutSeconds) {
    const int n = static_cast<int>(s.size());
    const int fin = std::min(n, SamplesFor(fadeInSeconds));
    const int fout = std::min(n, SamplesFor(fadeOutSeconds));
    for (int i = 0; i < fin; ++i) {
        s[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / fin));
    }
    for (int i = 0; i < fout; ++i) {
        // i counts back from the last sample, which ends at exactly zero.
        s[n - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / fout));
    }
}

float Peak(const Mono& s) {
    float p = 0.0f;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

void BlockDc(Mono& s, float cornerHz) {
    const float r = static_cast<float>(1.0 - 2.0 * kPi * cornerHz / kSampleRate);
    float prevIn = 0.0f;
    float prevOut = 0.0f;
    for (float& v : s) {
        const float out = v - prevIn + r * prevOut;
        prevIn = v;
        prevOut = out;
        v = out;
    }
}

float SoftClip(float x) {
    return std::tanh(x);
}

}  // namespace audio
}  // namespace assetgen
