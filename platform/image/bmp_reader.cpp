// Our own BMP reader: 1, 4, 8, 16, 24 and 32 bits a pixel, run-length coded 4- and 8-bit
// pictures, bit-field masks, and top-down pictures (negative height). Every offset, row and
// palette is checked against the file's length before it is read.
#include "platform/image/image_decoders.h"

namespace plat::image {

namespace {

// Also the offset of the info header, whose first four bytes give its own length.
constexpr size_t kFileHeaderBytes = 14;
// Values of the info header's compression field. The 12-byte header has no such field, so those
// pictures keep the kRgb default.
constexpr uint32_t kRgb = 0;
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kAlphaBitFields = 6;

// Filled by ParseInfo and read by the later steps. Once ParseInfo returns true, the size has
// passed SizeAllowed, bits and compression form a supported pair, and pixelStart is no greater
// than the file size, so `size - pixelStart` can't wrap.
struct BmpInfo {
    int64_t width = 0;
    int64_t height = 0;  // always positive here; topDown says which row comes first
    bool topDown = false;
    int bits = 0;
    uint32_t compression = kRgb;
    uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
    size_t paletteStart = 0;
    size_t paletteEntryBytes = 4;
    size_t paletteCount = 0;
    size_t pixelStart = 0;
};

struct Palette {
    std::vector<uint8_t> rgb;  // three bytes an entry

    // An index past a short palette falls back to entry 0 instead of failing the picture: with 10
    // entries, index 12 is drawn as colour 0. This needs at least one entry, which ParseInfo
    // ensures for depths up to 8 bits.
    void Write(size_t index, uint8_t* out) const {
        if (index * 3 + 2 >= rgb.size()) index = 0;
        out[0] = rgb[index * 3];
        out[1] = rgb[index * 3 + 1];
        out[2] = rgb[index * 3 + 2];
        out[3] = 0xFF;
    }
};

// The row readers rest on this check: ReadIndexedRow divides 8 by the depth, and ReadMaskedRow
// expects pixels of exactly two or four bytes.
bool ValidBits(int bits, uint32_t compression) {
    switch (compression) {
        case kRgb:
            return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
        case kRle8:
            return bits == 8;
        case kRle4:
            return bits == 4;
        case kBitFields:
        case kAlphaBitFields:
            return bits == 16 || bits == 32;
        default:
            return false;
    }
}

bool ParseInfo(const uint8_t* data, size_t size, BmpInfo& info) {
    // 26 bytes cover the file header and the smallest info header, so the 12-byte branch needs no
    // further length check.
    if (size < kFileHeaderBytes + 12 || data[0] != 'B' || data[1] != 'M') return false;
    info.pixelStart = Le32(data + 10);
    const uint8_t* h = data + kFileHeaderBytes;
    const uint32_t headerBytes = Le32(h);
    if (headerBytes < 12 || headerBytes > size - kFileHeaderBytes) return false;
    size_t after = kFileHeaderBytes + headerBytes;
    if (headerBytes == 12) {
        // The old OS/2 header: 16-bit sizes and three-byte palette entries.
        info.width = Le16(h + 4);
        info.height = Le16(h + 6);
        info.bits = Le16(h + 10);
        info.paletteEntryBytes = 3;
    } else {
        if (headerBytes < 40) return false;
        info.width = static_cast<int32_t>(Le32(h + 4));
        // Widened to 64 bits before the sign is dropped, because negating the lowest 32-bit value
        // would overflow in 32 bits.
        const int64_t height = static_cast<int32_t>(Le32(h + 8));
        info.topDown = height < 0;
        info.height = height < 0 ? -height : height;
        info.bits = Le16(h + 14);
        info.compression = Le32(h + 16);
        info.paletteCount = Le32(h + 32);
        const bool fields = info.compression == kBitFields || info.compression == kAlphaBitFields;
        if (fields && headerBytes == 40) {
            // The masks follow a plain header.
            const size_t maskCount = info.compression == kAlphaBitFields ? 4 : 3;
            if (maskCount * 4 > size - after) return false;
            for (size_t i = 0; i < maskCount; ++i) info.masks[i] = Le32(data + after + i * 4);
            after += maskCount * 4;
        } else if (fields) {
            // A longer header holds the masks itself, and its length decides how many are there:
            // 52 bytes give red, green and blue, 56 or more add alpha. Masks that don't fit stay
            // zero, which later reads as a channel of 0, or as opaque for alpha.
            for (size_t i = 0; i < 4 && 40 + i * 4 + 4 <= headerBytes; ++i)
                info.masks[i] = Le32(h + 40 + i * 4);
        }
    }
    if (!ValidBits(info.bits, info.compression)) return false;
    if (info.topDown && (info.compression == kRle8 || info.compression == kRle4)) return false;
    info.paletteStart = after;
    if (info.bits <= 8) {
        const size_t full = size_t{1} << info.bits;
        // Zero means a full palette, and a count above what the depth can index is cut to it, so a
        // 4-bit picture claiming 300 colours gets 16. The cap also keeps the size sums in
        // ReadPalette small.
        if (info.paletteCount == 0 || info.paletteCount > full) info.paletteCount = full;
    } else {
        info.paletteCount = 0;
    }
    return SizeAllowed(info.width, info.height) && info.pixelStart <= size;
}

bool ReadPalette(const uint8_t* data, size_t size, const BmpInfo& info, Palette& pal) {
    const size_t bytes = info.paletteCount * info.paletteEntryBytes;
    // Tested in two steps so that neither the subtraction nor a sum of start and length can wrap.
    if (info.paletteStart > size || bytes > size - info.paletteStart) return false;
    pal.rgb.resize(info.paletteCount * 3);
    for (size_t i = 0; i < info.paletteCount; ++i) {
        const uint8_t* e = data + info.paletteStart + i * info.paletteEntryBytes;
        // Entries are stored blue, green, red; a fourth byte, where there is one, is ignored.
        pal.rgb[i * 3] = e[2];
        pal.rgb[i * 3 + 1] = e[1];
        pal.rgb[i * 3 + 2] = e[0];
    }
    return true;
}

// One colour channel through a mask: the masked bits scaled to 0..255.
uint8_t Channel(uint32_t value, uint32_t mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    const uint64_t top = mask >> shift;
    const uint64_t v = (value & mask) >> shift;
    return static_cast<uint8_t>(v * 255 / top);
}

// Maps a row in file order to its place in the top-first output: in a bottom-up picture of height
// 10, file row 0 lands in row 9. Allocate must have sized out.rgba first.
uint8_t* RowOut(Decoded& out, const BmpInfo& info, int64_t fileRow) {
    const int64_t row = info.topDown ? fileRow : info.height - 1 - fileRow;
    return out.rgba.data() + static_cast<size_t>(row) * static_cast<size_t>(info.width) * 4;
}

void ReadIndexedRow(const uint8_t* src, const BmpInfo& info, const Palette& pal, uint8_t* dst) {
    const int bits = info.bits;
    const int perByte = 8 / bits;
    const int mask = (1 << bits) - 1;
    for (int64_t x = 0; x < info.width; ++x, dst += 4) {
        const uint8_t byte = src[x / perByte];
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 reads byte 1 with shift 4,
        // its high half, and x = 3 reads the same byte with shift 0.
        const int shift = 8 - bits * static_cast<int>(x % perByte + 1);
        pal.Write(static_cast<size_t>((byte >> shift) & mask), dst);
    }
}

void ReadMaskedRow(const uint8_t* src, const BmpInfo& info, const uint32_t* masks, uint8_t* dst) {
    const int bytes = info.bits / 8;
    for (int64_t x = 0; x < info.width; ++x, dst += 4, src += bytes) {
        const uint32_t v = bytes == 2 ? Le16(src) : Le32(src);
        dst[0] = Channel(v, masks[0]);
        dst[1] = Channel(v, masks[1]);
        dst[2] = Channel(v, masks[2]);
        dst[3] = masks[3] ? Channel(v, masks[3]) : 0xFF;
    }
}

void ReadBgrRow(const uint8_t* src, const BmpInfo& info, uint8_t* dst) {
    for (int64_t x = 0; x < info.width; ++x, dst += 4, src += 3) {
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = src[0];
        dst[3] = 0xFF;
    }
}

// A 32-bit picture without masks keeps its fourth bytes in reserve; pictures that fill them
// carry their alpha there, so they count as having alpha unless every one is zero.
bool ReservedBytesUsed(const uint8_t* pixels, const BmpInfo& info, size_t stride) {
    for (int64_t y = 0; y < info.height; ++y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * stride;
        for (int64_t x = 0; x < info.width; ++x)
            if (row[x * 4 + 3] != 0) return true;
    }
    return false;
}

bool ReadUncompressed(const uint8_t* data, size_t size, const BmpInfo& info, const Palette& pal,
                      Decoded& out) {
    // Rows are padded to a multiple of four bytes: three pixels of 24 bits make 72 bits, (72 + 31)
    // / 32 = 3 words, so 12 bytes.
    const size_t stride = static_cast<size_t>((info.width * info.bits + 31) / 32) * 4;
    const size_t rows = static_cast<size_t>(info.height);
    // Must come before ReservedBytesUsed and the row loop, which read the pixels with no checks of
    // their own.
    if (stride * rows > size - info.pixelStart) return false;
    const uint8_t* pixels = data + info.pixelStart;
    uint32_t masks[4];
    for (int i = 0; i < 4; ++i) masks[i] = info.masks[i];
    // Plain 16-bit pixels carry five bits a channel with the top bit unused. Setting masks here
    // lets them share ReadMaskedRow with the bit-field pictures.
    if (info.compression == kRgb && info.bits == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
        masks[3] = 0;
    }
    if (info.compression == kRgb && info.bits == 32) {
        const bool alpha = ReservedBytesUsed(pixels, info, stride);
        masks[0] = 0x00FF0000;
        masks[1] = 0x0000FF00;
        masks[2] = 0x000000FF;
        // A zero alpha mask makes ReadMaskedRow write 255, so a picture whose fourth bytes are all
        // zero comes out opaque instead of invisible.
        masks[3] = alpha ? 0xFF000000 : 0;
    }
    if (!Allocate(out, info.width, info.height)) return false;
    out.hasAlpha = info.bits > 8 && masks[3] != 0;
    for (size_t y = 0; y < rows; ++y) {
        const uint8_t* src = pixels + y * stride;
        uint8_t* dst = RowOut(out, info, static_cast<int64_t>(y));
        if (info.bits <= 8) {
            ReadIndexedRow(src, info, pal, dst);
        } else if (info.bits == 24) {
            ReadBgrRow(src, info, dst);
        } else {
            ReadMaskedRow(src, info, masks, dst);
        }
    }
    return true;
}

// Run-length coded 4- and 8-bit pictures, bottom row first. Pixels the codes skip keep the
// first palette colour; pixels past a row's end, or above the top row, are dropped.
bool ReadRunLength(const uint8_t* data, size_t size, const BmpInfo& info, const Palette& pal,
                   Decoded& out) {
    const bool four = info.compression == kRle4;
    const size_t w = static_cast<size_t>(info.width);
    const size_t h = static_cast<size_t>(info.height);
    std::vector<uint8_t> index(w * h, 0);
    size_t x = 0;
    size_t y = 0;
    size_t pos = info.pixelStart;
    // x moves on even when the pixel is dropped, and it doesn't wrap to the next row; a code has
    // to move y.
    auto put = [&](unsigned value) {
        if (x < w && y < h) index[y * w + x] = static_cast<uint8_t>(value);
        ++x;
    };
    // The codes must end with the end-of-picture code: a file without it was cut short.
    bool ended = false;
    while (!ended) {
        if (size - pos < 2) return false;
        const unsigned count = data[pos];
        const unsigned value = data[pos + 1];
        pos += 2;
        if (count > 0) {
            for (unsigned i = 0; i < count; ++i)
                put(four ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
            continue;
        }
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            ended = true;
        } else if (value == 2) {
            // A jump: the next two bytes move the position right and up by that many pixels,
            // writing nothing.
            if (size - pos < 2) return false;
            x += data[pos];
            y += data[pos + 1];
            pos += 2;
        } else {
            // A literal stretch of `value` pixels, at least 3 since 0 to 2 are the codes above. It
            // is padded to an even length: 5 pixels at 4 bits fill 3 bytes, and pos moves by 4.
            const size_t bytes = four ? (value + 1) / 2 : value;
            const size_t padded = bytes + (bytes & 1);
            if (padded > size - pos) return false;
            for (unsigned i = 0; i < value; ++i) {
                const uint8_t b = data[pos + (four ? i / 2 : i)];
                put(four ? ((i & 1) ? (b & 0x0F) : (b >> 4)) : b);
            }
            pos += padded;
        }
    }
    if (!Allocate(out, info.width, info.height)) return false;
    out.hasAlpha = false;
    for (size_t row = 0; row < h; ++row) {
        uint8_t* dst = RowOut(out, info, static_cast<int64_t>(row));
        for (size_t col = 0; col < w; ++col) pal.Write(index[row * w + col], dst + col * 4);
    }
    return true;
}

}  // namespace

// ParseInfo has to run first, as the later steps trust its checks. The palette is read just for
// depths up to 8 bits, since ParseInfo zeroes the count for deeper ones; then the compression
// picks the pixel reader. Both readers call Allocate after their checks on the pixel data, so a
// file cut short is refused before out is sized.
bool DecodeBmp(const uint8_t* data, size_t size, Decoded& out) {
    BmpInfo info;
    if (!ParseInfo(data, size, info)) return false;
    Palette pal;
    if (info.paletteCount > 0 && !ReadPalette(data, size, info, pal)) return false;
    if (info.compression == kRle8 || info.compression == kRle4)
        return ReadRunLength(data, size, info, pal, out);
    return ReadUncompressed(data, size, info, pal, out);
}

}  // namespace plat::image
