// The image kit's readers, one per format, each decoding a whole file held in memory into
// RGBA8 pixels, top row first. Internal to platform/image; every reader checks every length
// against the bytes it was given and refuses sizes beyond the kit's limits before allocating.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat::image {

struct Decoded {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first
};

// True when a picture of this size may be decoded (both sides 1..kImageMaxSide and the pixel
// count within kImageMaxPixels).
bool SizeAllowed(int64_t width, int64_t height);
// Sizes out.rgba for width x height pixels, all zero, after checking the size; false if refused.
bool Allocate(Decoded& out, int64_t width, int64_t height);

// Each returns true and fills out when the bytes decode as its format; on false, out is
// left in an unspecified state and the caller drops it.
bool DecodePng(const uint8_t* data, size_t size, Decoded& out);
bool DecodeJpeg(const uint8_t* data, size_t size, Decoded& out);
bool DecodeTiff(const uint8_t* data, size_t size, Decoded& out);
bool DecodeTga(const uint8_t* data, size_t size, Decoded& out);
bool DecodeBmp(const uint8_t* data, size_t size, Decoded& out);
bool DecodePcx(const uint8_t* data, size_t size, Decoded& out);

// Little-endian reads from a buffer whose length the caller has already checked.
inline uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace plat::image
