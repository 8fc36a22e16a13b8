// Our own PCX reader: run-length coded (or plain) pictures of 1, 2, 4 or 8 bits in one plane,
// 1-bit pictures in up to four planes, and 8-bit pictures in three (RGB) or four (RGBA) planes.
// 256-colour pictures take the palette at the end of the file. Every run stays in bounds.
#include "platform/image/image_decoders.h"

namespace plat::image {

namespace {

constexpr size_t kHeaderBytes = 128;
constexpr size_t kTailPaletteBytes = 769;  // the 0x0C marker and 256 RGB entries

struct PcxInfo {
    int bits;
    int planes;
    size_t bytesPerLine;
    int64_t width;
    int64_t height;
    bool rle;
};

bool SupportedDepth(int bits, int planes) {
    if (planes == 1) return bits == 1 || bits == 2 || bits == 4 || bits == 8;
    if (bits == 1) return planes >= 2 && planes <= 4;
    return bits == 8 && (planes == 3 || planes == 4);
}

bool ParseHeader(const uint8_t* d, size_t size, PcxInfo& info) {
    if (size < kHeaderBytes || d[0] != 0x0A || d[2] > 1) return false;
    const uint8_t version = d[1];
    if (version != 0 && version != 2 && version != 3 && version != 4 && version != 5) return false;
    const int xmin = Le16(d + 4);
    const int ymin = Le16(d + 6);
    const int xmax = Le16(d + 8);
    const int ymax = Le16(d + 10);
    if (xmax < xmin || ymax < ymin) return false;
    info.rle = d[2] == 1;
    info.bits = d[3];
    info.planes = d[65];
    info.bytesPerLine = Le16(d + 66);
    info.width = xmax - xmin + 1;
    info.height = ymax - ymin + 1;
    if (!SupportedDepth(info.bits, info.planes) || !SizeAllowed(info.width, info.height))
        return false;
    const size_t needed = static_cast<size_t>((info.width * info.bits + 7) / 8);
    return info.bytesPerLine >= needed;
}

// Unpacks the scan lines of every plane into `lines`; false when the data ends too soon.
bool ReadScanLines(const uint8_t* data, size_t end, const PcxInfo& info,
                   std::vector<uint8_t>& lines) {
    const size_t total = static_cast<size_t>(info.height) * info.planes * info.bytesPerLine;
    const size_t avail = end - kHeaderBytes;
    // A run of two bytes gives at most 63: data too short to fill the picture is refused
    // before the lines are allocated.
    if (info.rle ? (avail / 2 + 1) * 63 < total : avail < total) return false;
    lines.assign(total, 0);
    size_t pos = kHeaderBytes;
    if (!info.rle) {
        for (size_t i = 0; i < total; ++i) lines[i] = data[pos + i];
        return true;
    }
    size_t n = 0;
    while (n < total) {
        if (pos >= end) return false;
        const uint8_t b = data[pos++];
        size_t run = 1;
        uint8_t value = b;
        if ((b & 0xC0) == 0xC0) {
            if (pos >= end) return false;
            run = b & 0x3F;
            value = data[pos++];
        }
        if (run > total - n) run = total - n;
        for (size_t i = 0; i < run; ++i) lines[n++] = value;
    }
    return true;
}

void WriteRgb(uint8_t* dst, const uint8_t* rgb) {
    dst[0] = rgb[0];
    dst[1] = rgb[1];
    dst[2] = rgb[2];
    dst[3] = 0xFF;
}

// The colour index of pixel x in a picture of one or more 1-bit planes, or one packed plane.
unsigned IndexAt(const uint8_t* row, const PcxInfo& info, int64_t x) {
    if (info.bits == 8) return row[x];
    if (info.planes == 1) {
        const int perByte = 8 / info.bits;
        const int shift = 8 - info.bits * static_cast<int>(x % perByte + 1);
        return (row[x / perByte] >> shift) & ((1u << info.bits) - 1);
    }
    unsigned index = 0;
    for (int p = 0; p < info.planes; ++p) {
        const uint8_t byte = row[p * info.bytesPerLine + static_cast<size_t>(x / 8)];
        index |= ((byte >> (7 - x % 8)) & 1u) << p;
    }
    return index;
}

}  // namespace

bool DecodePcx(const uint8_t* data, size_t size, Decoded& out) {
    PcxInfo info;
    if (!ParseHeader(data, size, info)) return false;

    // The palette: 256 entries at the end of an 8-bit picture, else the header's 16; a
    // one-bit picture is black and white.
    uint8_t palette[256 * 3] = {};
    size_t end = size;
    const bool indexed = info.planes == 1 || info.bits == 1;
    if (info.bits == 8 && info.planes == 1) {
        if (size >= kHeaderBytes + kTailPaletteBytes && data[size - kTailPaletteBytes] == 0x0C) {
            end = size - kTailPaletteBytes;
            for (size_t i = 0; i < 768; ++i) palette[i] = data[end + 1 + i];
        } else if (data[1] == 5) {
            // Version 5 always ends its 256-colour pictures with the palette: without it the
            // file was cut short.
            return false;
        } else {
            for (int i = 0; i < 256; ++i)
                palette[i * 3] = palette[i * 3 + 1] = palette[i * 3 + 2] = static_cast<uint8_t>(i);
        }
    } else if (info.bits == 1 && info.planes == 1) {
        palette[3] = palette[4] = palette[5] = 0xFF;
    } else if (indexed) {
        for (size_t i = 0; i < 48; ++i) palette[i] = data[16 + i];
    }

    std::vector<uint8_t> lines;
    if (!ReadScanLines(data, end, info, lines)) return false;
    if (!Allocate(out, info.width, info.height)) return false;
    out.hasAlpha = info.bits == 8 && info.planes == 4;
    const size_t rowBytes = info.bytesPerLine * info.planes;
    for (int64_t y = 0; y < info.height; ++y) {
        const uint8_t* row = lines.data() + static_cast<size_t>(y) * rowBytes;
        uint8_t* dst = out.rgba.data() + static_cast<size_t>(y * info.width) * 4;
        for (int64_t x = 0; x < info.width; ++x, dst += 4) {
            if (indexed) {
                WriteRgb(dst, palette + IndexAt(row, info, x) * 3);
                continue;
            }
            const size_t bpl = info.bytesPerLine;
            dst[0] = row[x];
            dst[1] = row[bpl + x];
            dst[2] = row[2 * bpl + x];
            dst[3] = info.planes == 4 ? row[3 * bpl + x] : 0xFF;
        }
    }
    return true;
}

}  // namespace plat::image
