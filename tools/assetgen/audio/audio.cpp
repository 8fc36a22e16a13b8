// The sound side of the asset generator: makes every effect and music track, encodes them as
// Ogg Vorbis and writes them into the sounds folder, printing each file and the totals.
// Writes nothing outside the folder it is given.
#include "tools/assetgen/audio/audio.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "tools/assetgen/audio/effects.h"
#include "tools/assetgen/audio/music.h"
#include "tools/assetgen/audio/vorbis_codec.h"

namespace assetgen {

namespace {

using audio::Pcm;

// Every effect peaks at -3 dBFS as decoded, so the game's volumes alone set loudness.
constexpr float kEffectPeak = 0.7079458f;
// Music aims a little higher (-1.5 dBFS); the codec may lift a long track's peak slightly.
constexpr float kMusicPeak = 0.8413951f;
constexpr float kEffectQuality = 0.6f;
constexpr float kMusicQuality = 0.35f;

struct Output {
    std::string file;
    std::vector<uint8_t> bytes;
    int channels = 0;
    int rate = 0;
    size_t frames = 0;
    float peak = 0.0f;
    bool ok = false;
};

// A fixed stream serial from the file name, so the bytes never change between runs.
uint32_t SerialFor(const std::string& name) {
    uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

float DecodedPeak(const std::vector<uint8_t>& bytes, Pcm& decoded) {
    if (!audio::DecodeVorbis(bytes, decoded)) return 0.0f;
    float p = 0.0f;
    for (float v : decoded.samples) p = std::max(p, std::fabs(v));
    return p;
}

// Encodes, then measures the peak the game will decode and nudges the gain until it hits the
// target: the codec moves a short sound's peak by a few percent, and not smoothly with the
// gain, so the closest of a few nearby gains is kept.
Output EncodeAtPeak(const std::string& file, const Pcm& pcm, float quality, float targetPeak,
                    int tries) {
    Output best;
    best.file = file;
    best.channels = pcm.channels;
    best.rate = pcm.rate;
    best.frames = pcm.Frames();
    float inPeak = 0.0f;
    for (float v : pcm.samples) inPeak = std::max(inPeak, std::fabs(v));
    if (inPeak <= 0.0f) return best;
    float estimate = targetPeak / inPeak;
    float bestError = 1e9f;
    for (int k = 0; k < tries; ++k) {
        // 0, -1, +1, -2, +2, ... small steps around the estimate from the first pass.
        const int step = (k + 1) / 2 * (k % 2 ? -1 : 1);
        const float gain = estimate * (1.0f + 0.006f * step);
        Pcm scaled = pcm;
        for (float& v : scaled.samples) v *= gain;
        std::vector<uint8_t> bytes;
        if (!audio::EncodeVorbis(scaled, quality, SerialFor(file), bytes)) return best;
        Pcm decoded;
        const float peak = DecodedPeak(bytes, decoded);
        if (peak <= 0.0f) return best;
        const float error = std::fabs(std::log10(peak / targetPeak));
        if (error < bestError) {
            bestError = error;
            best.bytes = std::move(bytes);
            best.peak = peak;
            best.ok = true;
        }
        if (k == 0) estimate *= targetPeak / peak;
        if (bestError < 0.0025f) break;  // within 0.05 dB
    }
    return best;
}

std::vector<Output> MakeEffectFiles() {
    std::vector<Output> outs;
    for (audio::Effect& e : audio::MakeEffects()) {
        Pcm pcm;
        pcm.channels = 1;
        pcm.rate = audio::kSampleRate;
        pcm.samples = std::move(e.samples);
        outs.push_back(EncodeAtPeak(e.file, pcm, kEffectQuality, kEffectPeak, 12));
    }
    return outs;
}

Output MakeTrackFile(int track) {
    // One pass: a long track's peak barely moves in the codec, and encoding is the slow part.
    return EncodeAtPeak(audio::TrackFile(track), audio::ComposeTrack(track), kMusicQuality,
                        kMusicPeak, 1);
}

}  // namespace

bool GenerateAudio(const std::string& soundsDir) {
    const auto started = std::chrono::steady_clock::now();
    std::error_code ec;
    std::filesystem::create_directories(soundsDir, ec);
    if (!std::filesystem::is_directory(soundsDir)) {
        std::fprintf(stderr, "assetgen: cannot create %s\n", soundsDir.c_str());
        return false;
    }

    // The tracks take most of the time; each is made on its own thread beside the effects.
    std::vector<Output> tracks(audio::kTrackCount);
    std::vector<std::thread> workers;
    for (int t = 0; t < audio::kTrackCount; ++t) {
        workers.emplace_back([t, &tracks] { tracks[t] = MakeTrackFile(t); });
    }
    std::vector<Output> all = MakeEffectFiles();
    for (std::thread& w : workers) w.join();
    for (Output& t : tracks) all.push_back(std::move(t));

    bool ok = true;
    size_t total = 0;
    for (const Output& o : all) {
        const std::string path = soundsDir + "/" + o.file;
        if (!o.ok || !audio::WriteFileWhole(path, o.bytes)) {
            std::fprintf(stderr, "assetgen: failed to write %s\n", path.c_str());
            ok = false;
            continue;
        }
        total += o.bytes.size();
        std::printf("  sounds/%-24s %s %5d Hz %8.3f s  peak %6.2f dBFS %8zu bytes\n",
                    o.file.c_str(), o.channels == 2 ? "stereo" : "mono  ", o.rate,
                    static_cast<double>(o.frames) / o.rate, 20.0 * std::log10(o.peak),
                    o.bytes.size());
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("assetgen: %zu sound files, %zu bytes, in %.2f s\n", all.size(), total, seconds);
    return ok;
}

}  // namespace assetgen
