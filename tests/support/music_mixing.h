// Streamed music played on the manual mixer half by half, as the output device plays it: mixes
// until the music buffer's play cursor has passed a number of half edges, and after each edge
// waits for the feeding thread to write its refill back. The stream tests and the Ogg fuzzer
// use it, so both walk the real refill path. It never waits without a bound.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "engine/k_sound.h"
#include "platform/test_audio.h"

namespace sqtest {

// The output frames that bring the play cursor from its place just past the next half edge
// (the mixer's step is rounded, so a remainder is mixed on the next turn).
inline int FramesToNextHalfEdge(const plat::test::AudioBufferState& state, int deviceRate) {
    const uint32_t align = state.format.nBlockAlign != 0 ? state.format.nBlockAlign : 1;
    const uint32_t rate = state.format.nSamplesPerSec != 0 ? state.format.nSamplesPerSec : 1;
    const uint32_t edge = state.position < kStreamHalfBytes ? kStreamHalfBytes : kStreamBufferBytes;
    const uint64_t sourceFrames = (edge - state.position) / align + 1;
    const uint64_t frames = (sourceFrames * static_cast<uint64_t>(deviceRate) + rate - 1) / rate;
    return frames < 1 ? 1 : static_cast<int>(frames);
}

// What a run of MixMusicHalves did.
struct MusicMix {
    int edges = 0;                   // half edges the play cursor passed
    std::vector<size_t> edgeFrames;  // the output frames mixed when each edge was passed
    bool refillsInTime = true;       // every edge's refill was written back within the wait
};

// Mixes the music until `edges` half edges have passed, its buffer stands still (a track that
// ended or was stopped), or `frameBudget` output frames are mixed; the mixed frames are added to
// *out when given. After each edge the next frame is mixed only once the feeding thread has
// written that edge's refill back (or a wait of some seconds has passed).
inline MusicMix MixMusicHalves(KSound& music, int edges, std::vector<int16_t>* out = nullptr,
                               uint64_t frameBudget = uint64_t{1} << 24) {
    const int deviceRate = plat::test::AudioDeviceRate();
    MusicMix result;
    uint64_t mixed = 0;
    std::vector<int16_t> part;
    while (result.edges < edges && mixed < frameBudget && deviceRate > 0) {
        plat::test::AudioBufferState before;
        if (!plat::test::AudioBufferInfo(music.buffers[0], &before)) break;
        if ((before.status & w32::DSBSTATUS_PLAYING) == 0) break;
        const int frames = FramesToNextHalfEdge(before, deviceRate);
        part.assign(2 * static_cast<size_t>(frames), 0);
        const uint64_t unlocks = plat::test::AudioUnlockCount();
        if (!plat::test::MixFrames(frames, part.data())) break;
        mixed += static_cast<uint64_t>(frames);
        if (out != nullptr) out->insert(out->end(), part.begin(), part.end());
        plat::test::AudioBufferState after;
        if (!plat::test::AudioBufferInfo(music.buffers[0], &after)) break;
        const bool crossed =
            after.position < before.position ||
            (before.position < kStreamHalfBytes && after.position >= kStreamHalfBytes);
        if (!crossed) continue;
        ++result.edges;
        result.edgeFrames.push_back(static_cast<size_t>(mixed));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (plat::test::AudioUnlockCount() == unlocks &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        if (plat::test::AudioUnlockCount() == unlocks) result.refillsInTime = false;
    }
    return result;
}

}  // namespace sqtest
