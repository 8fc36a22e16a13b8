// The game's four music tracks (the title theme and three level themes), composed by the
// generator's small sequencer and rendered to 44.1 kHz stereo.
// Makes samples only; encoding and writing are the caller's.
#pragma once

#include <string>

#include "tools/assetgen/audio/vorbis_codec.h"

namespace assetgen {
namespace audio {

constexpr int kTrackCount = 4;

// File name of a track inside the sounds folder: 0 is the title theme, 1-3 the level themes.
std::string TrackFile(int track);

// Renders a whole track: stereo at kSampleRate, starting and ending at rest so that the
// game's loop joins its end to its start without a click.
Pcm ComposeTrack(int track);

}  // namespace audio
}  // namespace assetgen
