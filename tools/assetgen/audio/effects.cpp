// Synthesis of every sound effect: short percussive foley (wood and concrete steps, jumps,
// landings, climbing, digging), weapons and explosions, and the two interface sounds.
// Each sound has its own fixed seed; nothing here depends on the order they are made in.
#include "tools/assetgen/audio/effects.h"

#include <cmath>
#include <utility>

namespace assetgen {
namespace audio {

namespace {

constexpr double kLeadIn = 0.0015;

// Calls f(t) for every sample of a sound of the given length; f returns the sample.
template <typename F>
Mono Render(double seconds, F f) {
    Mono s(SamplesFor(seconds));
    for (size_t i = 0; i < s.size(); ++i) s[i] = f(static_cast<float>(i) / kSampleRate);
    return s;
}

float Sine(float hzTimesT) {
    return static_cast<float>(std::sin(2.0 * kPi * hzTimesT));
}

// A damped resonance as struck wood or stone rings: frequency, decay time, level.
struct Mode {
    float hz, tau, level;
};

// A footstep on wooden planks: a short knock of a few damped modes over a soft heel thump.
Mono WoodStep(uint32_t seed, float pitch, float weight) {
    Rng rng(seed);
    const Mode modes[] = {{430.0f * pitch, 0.018f, 0.55f},
                          {980.0f * pitch, 0.011f, 0.35f},
                          {1730.0f * pitch, 0.007f, 0.22f},
                          {2650.0f * pitch, 0.004f, 0.12f}};
    Svf body;
    Mono s = Render(0.072, [&](float t) {
        float v = 0.0f;
        for (const Mode& m : modes) v += m.level * ExpDecay(t, m.tau) * Sine(m.hz * t);
        const float thump =
            weight * ExpDecay(t, 0.014f) * Sine(ExpSweep(160.0f, 90.0f, t, 0.03f) * t);
        const float scuff = body.Band(rng.Bipolar(), 1400.0f * pitch, 1.2f) * ExpDecay(t, 0.006f);
        return v + thump + 0.8f * scuff;
    });
    ApplyFades(s, 0.0008, 0.012);
    return s;
}

// A footstep on concrete: a hard, bright heel click with a little grit and less ring.
Mono ConcreteStep(uint32_t seed, float pitch, float weight) {
    Rng rng(seed);
    Svf click, grit;
    OnePole thumpLp;
    Mono s = Render(0.070, [&](float t) {
        const float n = rng.Bipolar();
        const float crack = click.High(n, 3200.0f * pitch, 0.8f) * ExpDecay(t, 0.0025f);
        const float sand = grit.Band(n, 2300.0f * pitch, 1.5f) * ExpDecay(t, 0.012f) * 0.7f;
        const float heel =
            weight * ExpDecay(t, 0.011f) * Sine(ExpSweep(140.0f, 75.0f, t, 0.02f) * t);
        const float body = thumpLp.Low(n, 600.0f) * ExpDecay(t, 0.008f) * 2.0f;
        return 1.4f * crack + sand + heel + body;
    });
    ApplyFades(s, 0.0006, 0.012);
    return s;
}

// Jump take-off: a push off the floor and a rising rush of air.
Mono JumpTakeOff() {
    Rng rng(0x1A2B0004u);
    Svf air;
    Mono s = Render(0.150, [&](float t) {
        const float cutoff = ExpSweep(500.0f, 2600.0f, t, 0.12f);
        const float swell = std::sin(static_cast<float>(kPi) * std::min(1.0f, t / 0.15f));
        const float whoosh = air.Band(rng.Bipolar(), cutoff, 2.0f) * swell * 1.6f;
        const float push =
            0.5f * ExpDecay(t, 0.012f) * Sine(ExpSweep(180.0f, 110.0f, t, 0.02f) * t);
        return whoosh + push;
    });
    ApplyFades(s, 0.002, 0.03);
    return s;
}

// Landing: a soft, low thud with a puff of dust.
Mono Landing() {
    Rng rng(0x1A2B0005u);
    OnePole dustLp, dustLp2;
    Mono s = Render(0.150, [&](float t) {
        const float thud = ExpDecay(t, 0.035f) * Sine(ExpSweep(120.0f, 55.0f, t, 0.06f) * t);
        const float dust =
            dustLp2.Low(dustLp.Low(rng.Bipolar(), 900.0f), 900.0f) * ExpDecay(t, 0.03f);
        return thud + 2.2f * dust;
    });
    ApplyFades(s, 0.001, 0.03);
    return s;
}

// One climb step: boots scraping up the edge, then the body's weight settling on it.
Mono ClimbStep() {
    Rng rng(0x1A2B0006u);
    Svf scrape;
    OnePole grain;
    const float thudAt = 0.165f;
    Mono s = Render(0.250, [&](float t) {
        // Rough grains: noise gated by slowly wandering noise.
        const float rough = std::fabs(grain.Low(rng.Bipolar(), 60.0f)) * 6.0f;
        const float scrapeEnv = t < thudAt ? std::sin(static_cast<float>(kPi) * t / thudAt) : 0.0f;
        const float sc = scrape.Band(rng.Bipolar(), 1800.0f + 700.0f * t / thudAt, 1.6f) *
                         scrapeEnv * (0.4f + rough);
        float thud = 0.0f;
        if (t >= thudAt) {
            const float u = t - thudAt;
            thud = ExpDecay(u, 0.028f) * Sine(ExpSweep(150.0f, 65.0f, u, 0.04f) * u) * 1.1f;
        }
        return 0.9f * sc + thud;
    });
    ApplyFades(s, 0.004, 0.03);
    return s;
}

// A rifle shot: a sharp crack, the powder's body and a short echo off the walls.
Mono RifleShot() {
    Rng rng(0x1A2B0007u);
    Svf crackHp, bodyLp, tailLp, echoLp;
    Mono s = Render(0.300, [&](float t) {
        const float n = rng.Bipolar();
        const float crack = crackHp.High(n, 2500.0f, 0.7f) * ExpDecay(t, 0.003f) * 1.6f;
        const float body = bodyLp.Low(n, 1800.0f, 0.7f) * ExpDecay(t, 0.03f) * 1.3f;
        const float boom = ExpDecay(t, 0.05f) * Sine(ExpSweep(110.0f, 45.0f, t, 0.08f) * t) * 0.9f;
        const float tailCut = ExpSweep(2400.0f, 500.0f, t, 0.3f);
        const float tail = tailLp.Low(n, tailCut, 0.7f) * ExpDecay(t, 0.09f) * 0.5f;
        const float echoT = t - 0.055f;
        const float echo =
            echoT > 0.0f ? echoLp.Low(n, 1200.0f, 0.7f) * ExpDecay(echoT, 0.05f) * 0.35f : 0.0f;
        return crack + body + boom + tail + echo;
    });
    ApplyFades(s, 0.0005, 0.06);
    return s;
}

// A pickaxe biting into earth: a hard knock, then crumbs of soil falling away.
Mono AxeChop() {
    Rng rng(0x1A2B0008u);
    Svf knock, crumbs;
    const Mode ring[] = {{820.0f, 0.012f, 0.5f}, {1910.0f, 0.008f, 0.3f}, {3300.0f, 0.005f, 0.2f}};
    float grainEnv = 0.0f;
    Mono s = Render(0.140, [&](float t) {
        const float n = rng.Bipolar();
        float v = knock.Band(n, 1300.0f, 0.9f) * ExpDecay(t, 0.01f) * 1.8f;
        for (const Mode& m : ring) v += m.level * ExpDecay(t, m.tau) * Sine(m.hz * t);
        v += 0.7f * ExpDecay(t, 0.02f) * Sine(ExpSweep(170.0f, 90.0f, t, 0.03f) * t);
        // Soil crumbs: sparse random grains that thin out.
        if (rng.Uniform() < 0.004f * ExpDecay(t, 0.05f) * 10.0f)
            grainEnv = 0.6f + 0.4f * rng.Uniform();
        grainEnv *= 0.992f;
        v += crumbs.Band(n, 2200.0f, 1.5f) * grainEnv * (t > 0.015f ? 1.0f : 0.0f);
        return v;
    });
    ApplyFades(s, 0.0008, 0.025);
    return s;
}

// A rocket in flight: a steady roar and hiss, even from start to end so that back-to-back
// plays run on as one sound.
Mono RocketFlight() {
    Rng rng(0x1A2B0009u);
    Svf roar, hiss;
    OnePole rumble;
    const double seconds = 0.5;
    Mono s = Render(seconds, [&](float t) {
        const float n = rng.Bipolar();
        // The flutter runs exactly 10 cycles in the sound's length, so the end matches the start.
        const float flutter = 1.0f + 0.15f * Sine(20.0f * t);
        const float r = roar.Low(n, 700.0f, 1.1f) * 1.6f;
        const float h = hiss.High(n, 4500.0f, 0.7f) * 0.45f;
        const float low = rumble.Low(n, 120.0f) * 4.0f;
        return (r + low) * flutter + h;
    });
    ApplyFades(s, 0.012, 0.012);
    return s;
}

// An explosion: the blast's crack, a deep falling boom and rumble, debris crackling down.
Mono Explosion(uint32_t seed, double seconds, float pitch, float debris) {
    Rng rng(seed);
    Svf crackHp, rumbleLp, rumbleLp2, debrisBp;
    float grainEnv = 0.0f;
    const float len = static_cast<float>(seconds);
    Mono s = Render(seconds, [&](float t) {
        const float n = rng.Bipolar();
        const float crack = crackHp.High(n, 1800.0f, 0.7f) * ExpDecay(t, 0.012f) * 1.2f;
        const float boom = ExpDecay(t, 0.28f * len) *
                           Sine(ExpSweep(85.0f * pitch, 28.0f * pitch, t, 0.5f * len) * t) * 1.2f;
        const float cut = ExpSweep(3500.0f * pitch, 180.0f * pitch, t, 0.8f * len);
        const float rumble =
            rumbleLp2.Low(rumbleLp.Low(n, cut, 0.8f), cut, 0.7f) * ExpDecay(t, 0.3f * len) * 1.6f;
        if (t > 0.05f && rng.Uniform() < 0.0025f * debris * ExpDecay(t, 0.35f * len)) {
            grainEnv = 0.3f + 0.5f * rng.Uniform();
        }
        grainEnv *= 0.993f;
        const float crackle = debrisBp.Band(n, 2600.0f, 1.4f) * grainEnv;
        return SoftClip(1.3f * (crack + boom + rumble)) + crackle;
    });
    ApplyFades(s, 0.001, 0.15 * seconds);
    return s;
}

// Breaking or crumbling ground: a dull crunch and a shower of small rubble.
Mono BreakRubble() {
    Rng rng(0x1A2B000Cu);
    Svf crunch;
    OnePole lowBody;
    // Each grain is a tiny struck stone: its own pitch, decaying quickly.
    struct Grain {
        float start, hz, tau, level;
    };
    std::vector<Grain> grains;
    for (int i = 0; i < 60; ++i) {
        const float u = rng.Uniform();
        grains.push_back({0.3f * u * u, 600.0f + 3200.0f * rng.Uniform(),
                          0.004f + 0.012f * rng.Uniform(),
                          (0.3f + 0.7f * rng.Uniform()) * (1.0f - u)});
    }
    Mono s = Render(0.400, [&](float t) {
        const float n = rng.Bipolar();
        float v = crunch.Band(n, 900.0f, 0.8f) * ExpDecay(t, 0.05f) * 1.5f;
        v += lowBody.Low(n, 250.0f) * ExpDecay(t, 0.08f) * 3.0f;
        for (const Grain& g : grains) {
            const float u = t - g.start;
            if (u >= 0.0f && u < 8.0f * g.tau) v += g.level * ExpDecay(u, g.tau) * Sine(g.hz * u);
        }
        return v;
    });
    ApplyFades(s, 0.001, 0.08);
    return s;
}

// A boulder coming to rest: a heavy stone thud, one small bounce and a grinding settle.
Mono BoulderThud() {
    Rng rng(0x1A2B000Du);
    OnePole lp1, lp2;
    Svf grind;
    Mono s = Render(0.400, [&](float t) {
        const float n = rng.Bipolar();
        float v = ExpDecay(t, 0.09f) * Sine(ExpSweep(75.0f, 38.0f, t, 0.12f) * t) * 1.2f;
        v += lp2.Low(lp1.Low(n, 500.0f), 500.0f) * ExpDecay(t, 0.05f) * 4.0f;
        const float b = t - 0.13f;
        if (b > 0.0f) v += 0.35f * ExpDecay(b, 0.04f) * Sine(ExpSweep(90.0f, 50.0f, b, 0.05f) * b);
        v += grind.Band(n, 1500.0f, 1.0f) * ExpDecay(t, 0.12f) * 0.25f;
        return v;
    });
    ApplyFades(s, 0.001, 0.08);
    return s;
}

// An item picked up: two bright bell notes rising a fifth, with a sparkle on top.
Mono PickupChime() {
    const float notes[] = {static_cast<float>(MidiToHz(88)), static_cast<float>(MidiToHz(95))};
    const float starts[] = {0.0f, 0.07f};
    Mono s = Render(0.300, [&](float t) {
        float v = 0.0f;
        for (int k = 0; k < 2; ++k) {
            const float u = t - starts[k];
            if (u < 0.0f) continue;
            const float f = notes[k];
            // A touch of frequency modulation gives the bell its shimmer.
            const float mod = 1.4f * ExpDecay(u, 0.05f) * Sine(2.0f * f * u);
            const float bell = static_cast<float>(std::sin(2.0 * kPi * f * u + mod));
            v += ExpDecay(u, 0.09f) * (bell + 0.25f * Sine(3.01f * f * u) * ExpDecay(u, 0.03f));
        }
        return v;
    });
    ApplyFades(s, 0.0015, 0.06);
    return s;
}

// The interface tick: a tiny, clean wooden blip.
Mono UiClick() {
    Rng rng(0x1A2B0014u);
    Svf hp;
    Mono s = Render(0.040, [&](float t) {
        const float blip = ExpDecay(t, 0.006f) * Sine(ExpSweep(2200.0f, 1600.0f, t, 0.01f) * t);
        const float tick = hp.High(rng.Bipolar(), 4000.0f, 0.7f) * ExpDecay(t, 0.0015f);
        return blip + 0.6f * tick;
    });
    ApplyFades(s, 0.0005, 0.01);
    return s;
}

}  // namespace

std::vector<Effect> MakeEffects() {
    std::vector<Effect> out;
    auto add = [&out](const char* file, Mono s) {
        // The thumps' falling sweeps leave a slow offset; take it out, then make sure the
        // filter's settling still ends at rest.
        BlockDc(s, 20.0f);
        ApplyFades(s, 0.0, 0.004);
        // A millisecond of silence before the attack: the codec smears a hit that starts on
        // the very first sample into a click there. Too short to be heard as a delay.
        s.insert(s.begin(), static_cast<size_t>(SamplesFor(kLeadIn)), 0.0f);
        out.push_back({file, std::move(s)});
    };
    add("wood03.ogg", WoodStep(0x1A2B0000u, 1.00f, 0.45f));
    add("wood04.ogg", WoodStep(0x1A2B0001u, 0.92f, 0.50f));
    add("wood15.ogg", WoodStep(0x1A2B0002u, 1.08f, 0.40f));
    add("wood16.ogg", WoodStep(0x1A2B0003u, 0.86f, 0.55f));
    add("jump1.ogg", JumpTakeOff());
    add("jump2.ogg", Landing());
    add("climb1.ogg", ClimbStep());
    add("gun.ogg", RifleShot());
    add("axechop.ogg", AxeChop());
    add("rocket.ogg", RocketFlight());
    add("explode1.ogg", Explosion(0x1A2B000Au, 1.2, 1.0f, 1.0f));
    add("explode2.ogg", Explosion(0x1A2B000Bu, 0.9, 1.25f, 0.6f));
    add("break.ogg", BreakRubble());
    add("ball.ogg", BoulderThud());
    add("concrete1.ogg", ConcreteStep(0x1A2B000Fu, 1.00f, 0.5f));
    add("concrete2.ogg", ConcreteStep(0x1A2B0010u, 0.85f, 0.8f));
    add("concrete3.ogg", ConcreteStep(0x1A2B0011u, 1.10f, 0.45f));
    add("concrete4.ogg", ConcreteStep(0x1A2B0012u, 0.95f, 0.55f));
    add("ammo.ogg", PickupChime());
    add("click.ogg", UiClick());
    return out;
}

}  // namespace audio
}  // namespace assetgen
