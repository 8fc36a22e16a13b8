// The game's sound effects: one synthesised mono sound per sound slot file, each shaped for
// the event that plays it (footsteps, jumps, shots, explosions, pick-ups, clicks).
// Makes samples only; encoding and writing are the caller's.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/audio/synth.h"

namespace assetgen {
namespace audio {

struct Effect {
    std::string file;  // name inside the sounds folder, lower case
    Mono samples;      // mono at kSampleRate, faded in and out, not yet normalised
};

// Every effect the game loads, in sound-slot order (the empty slot has no file).
std::vector<Effect> MakeEffects();

}  // namespace audio
}  // namespace assetgen
