// Ogg Vorbis encoding of generated sounds (libvorbisenc), decoding back (vorbisfile) so the
// generator can measure what the game will really hear, and writing a file whole.
// Works on memory only, apart from the one file writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {
namespace audio {

// Samples of every channel interleaved (left, right, left, ...), each in -1..1.
struct Pcm {
    int channels = 1;
    int rate = 44100;
    std::vector<float> samples;
    size_t Frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

// Encodes at the given variable-bit-rate quality (0..1). The stream serial number is fixed by
// the caller so the same sound always gives the same bytes.
bool EncodeVorbis(const Pcm& pcm, float quality, uint32_t serial, std::vector<uint8_t>& out);

// Decodes a whole Ogg Vorbis stream held in memory, as the game's 16-bit reader sees it.
bool DecodeVorbis(const std::vector<uint8_t>& data, Pcm& out);

// Writes the bytes to a temporary file beside path, then renames it over path.
bool WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace audio
}  // namespace assetgen
