// Our own TGA reader: colour-mapped, true-colour and grey pictures, plain or run-length coded
// (types 1, 2, 3, 9, 10, 11), 8/15/16/24/32 bits a pixel, either origin. Every read is checked
// against the file's length, and a run never writes past the picture's last pixel.
#include <cstring>

#include "platform/image/image_decoders.h"

namespace plat::image {

namespace {

// Turns a TGA picture held in memory into RGBA pixels with the top row first. DecodeTga parses the
// header, and CheckLayout reduces it to a pixel kind, a packing flag and a stored pixel size that
// the later steps take as valid. A colour map, if there is one, is loaded next; then the output is
// allocated and ReadPlain or ReadRle walks the pixel bytes. Both ask PixelDecoder for the colour
// and Put for the place, so packing, colour and origin stay separate.
constexpr size_t kHeaderBytes = 18;

enum class PixelKind { Mapped, True, Grey };

struct TgaHeader {
    uint8_t idLength;
    uint8_t colorMapType;
    uint8_t imageType;
    uint16_t mapFirst;
    uint16_t mapLength;
    uint8_t mapEntryBits;
    uint16_t width;
    uint16_t height;
    uint8_t pixelBits;
    uint8_t descriptor;
};

// Needs kHeaderBytes readable at p. Fields are picked by byte offset because the file packs them
// without padding, with 16-bit values at odd offsets such as 3. Bytes 8 to 11 are not read.
TgaHeader ParseHeader(const uint8_t* p) {
    TgaHeader h;
    h.idLength = p[0];
    h.colorMapType = p[1];
    h.imageType = p[2];
    h.mapFirst = Le16(p + 3);
    h.mapLength = Le16(p + 5);
    h.mapEntryBits = p[7];
    h.width = Le16(p + 12);
    h.height = Le16(p + 14);
    h.pixelBits = p[16];
    h.descriptor = p[17];
    return h;
}

struct Rgba {
    uint8_t r, g, b, a;
};

// A true-colour value of 15, 16, 24 or 32 bits, stored blue first. The attribute bit of
// 16-bit pixels is left alone: writers disagree on it, so those pictures count as opaque.
Rgba ColorValue(const uint8_t* p, int bits) {
    if (bits == 15 || bits == 16) {
        const uint16_t v = Le16(p);
        // Widens 5 bits to 8 by repeating the top bits at the bottom, so 31 gives 248 | 7 = 255
        // and 16 gives 128 | 4 = 132. A plain shift would turn white into 248.
        auto five = [](int c) { return static_cast<uint8_t>((c << 3) | (c >> 2)); };
        return {five((v >> 10) & 31), five((v >> 5) & 31), five(v & 31), 0xFF};
    }
    if (bits == 24) return {p[2], p[1], p[0], 0xFF};
    return {p[2], p[1], p[0], p[3]};
}

int BytesFor(int bits) {
    return (bits + 7) / 8;
}

bool ValidTrueBits(int bits) {
    return bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

struct Layout {
    PixelKind kind;
    bool rle;
    int pixelBytes;
};

bool CheckLayout(const TgaHeader& h, Layout& layout) {
    if (h.colorMapType > 1) return false;
    const int base = h.imageType & 7;
    layout.rle = (h.imageType & 8) != 0;
    // The mask refuses types with a bit outside 0x0B, such as 4 or 16. Type 8 passes the mask but
    // has base 0, so the range test refuses it.
    if ((h.imageType & ~0x0B) != 0 || base < 1 || base > 3) return false;
    // Applies to true-colour and grey pictures too: DecodeTga must step over a map they carry and
    // needs its entry size.
    if (h.colorMapType == 1 && (!ValidTrueBits(h.mapEntryBits) || h.mapLength == 0)) return false;
    layout.pixelBytes = BytesFor(h.pixelBits);
    if (base == 1) {
        layout.kind = PixelKind::Mapped;
        return h.colorMapType == 1 && (h.pixelBits == 8 || h.pixelBits == 16);
    }
    if (base == 2) {
        layout.kind = PixelKind::True;
        return ValidTrueBits(h.pixelBits);
    }
    layout.kind = PixelKind::Grey;
    return h.pixelBits == 8 || h.pixelBits == 16;
}

class PixelDecoder {
public:
    PixelDecoder(const TgaHeader& h, const Layout& l, std::vector<Rgba>&& palette)
        : header(h), layout(l), map(std::move(palette)) {}

    // Converts one stored pixel; false for a colour index outside the map.
    bool Convert(const uint8_t* p, Rgba& out) const {
        switch (layout.kind) {
            case PixelKind::True:
                out = ColorValue(p, header.pixelBits);
                return true;
            case PixelKind::Grey:
                out = {p[0], p[0], p[0], header.pixelBits == 16 ? p[1] : uint8_t{0xFF}};
                return true;
            case PixelKind::Mapped: {
                // Stored indices count from mapFirst while map starts at 0. With mapFirst 16, a
                // stored 20 picks entry 4 and a stored 10 gives -6, which is refused; hence the
                // signed type.
                const int index = (header.pixelBits == 8 ? p[0] : Le16(p)) - header.mapFirst;
                if (index < 0 || index >= static_cast<int>(map.size())) return false;
                out = map[static_cast<size_t>(index)];
                return true;
            }
        }
        return false;
    }

private:
    TgaHeader header;
    Layout layout;
    std::vector<Rgba> map;
};

// Places the n-th pixel of the file's order where the origin bits say it belongs.
void Put(Decoded& out, const TgaHeader& h, size_t n, Rgba c) {
    const size_t w = h.width;
    size_t row = n / w;
    size_t col = n % w;
    // Output rows run top down, so a file without the 0x20 bit, whose first row is the bottom one,
    // is flipped. In a 4 x 3 picture n = 1 is row 0, column 1; the flip gives row 2 and byte
    // offset (2 * 4 + 1) * 4 = 36.
    if ((h.descriptor & 0x20) == 0) row = h.height - 1 - row;
    if ((h.descriptor & 0x10) != 0) col = w - 1 - col;
    uint8_t* p = out.rgba.data() + (row * w + col) * 4;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

bool ReadPlain(const uint8_t* p, size_t avail, const TgaHeader& h, const Layout& l,
               const PixelDecoder& dec, Decoded& out) {
    const size_t count = static_cast<size_t>(h.width) * h.height;
    // Dividing avoids an overflowing product, and passing this test keeps every read of the loop
    // inside avail.
    if (avail / static_cast<size_t>(l.pixelBytes) < count) return false;
    for (size_t n = 0; n < count; ++n, p += l.pixelBytes) {
        Rgba c{0, 0, 0, 0};
        if (!dec.Convert(p, c)) return false;
        Put(out, h, n, c);
    }
    return true;
}

bool ReadRle(const uint8_t* p, size_t avail, const TgaHeader& h, const Layout& l,
             const PixelDecoder& dec, Decoded& out) {
    const size_t count = static_cast<size_t>(h.width) * h.height;
    const size_t pb = static_cast<size_t>(l.pixelBytes);
    size_t n = 0;
    size_t pos = 0;
    while (n < count) {
        if (pos >= avail) return false;
        const uint8_t packet = p[pos++];
        // The low seven bits hold the run less one: 0x83 repeats one stored pixel 4 times, 0x02 is
        // followed by 3 separate pixels.
        size_t run = (packet & 0x7F) + 1u;
        // The last packet may claim more pixels than are left. Clipping before need is computed
        // means only the bytes actually used must be present. Runs may cross row ends, as n counts
        // over the whole picture.
        if (run > count - n) run = count - n;
        const bool repeat = (packet & 0x80) != 0;
        const size_t need = repeat ? pb : run * pb;
        if (need > avail - pos) return false;
        Rgba c{0, 0, 0, 0};
        for (size_t i = 0; i < run; ++i) {
            if ((i == 0 || !repeat) && !dec.Convert(p + pos + (repeat ? 0 : i * pb), c))
                return false;
            Put(out, h, n++, c);
        }
        pos += need;
    }
    return true;
}

}  // namespace

bool DecodeTga(const uint8_t* data, size_t size, Decoded& out) {
    if (size < kHeaderBytes) return false;
    const TgaHeader h = ParseHeader(data);
    Layout layout;
    if (!CheckLayout(h, layout) || !SizeAllowed(h.width, h.height)) return false;

    // idLength can push pos past the end of the data, so pos > size is tested before each size -
    // pos, which would otherwise wrap.
    size_t pos = kHeaderBytes + h.idLength;
    std::vector<Rgba> palette;
    bool mapAlpha = false;
    if (h.colorMapType == 1) {
        const size_t entryBytes = static_cast<size_t>(BytesFor(h.mapEntryBits));
        const size_t mapBytes = entryBytes * h.mapLength;
        if (pos > size || mapBytes > size - pos) return false;
        palette.resize(h.mapLength);
        for (size_t i = 0; i < h.mapLength; ++i)
            palette[i] = ColorValue(data + pos + i * entryBytes, h.mapEntryBits);
        mapAlpha = h.mapEntryBits == 32;
        pos += mapBytes;
    }
    if (pos > size) return false;
    const size_t avail = size - pos;
    const size_t count = static_cast<size_t>(h.width) * h.height;
    // Each packet of (1 + pixel) bytes gives at most 128 pixels: a picture its bytes cannot
    // fill is refused before its pixels are allocated.
    if (layout.rle && (avail / (1u + layout.pixelBytes) + 1) * 128 < count) return false;
    if (!layout.rle && avail / static_cast<size_t>(layout.pixelBytes) < count) return false;

    switch (layout.kind) {
        case PixelKind::Mapped:
            // Alpha comes from the map's entries here, so a picture with 8-bit pixels can still
            // have it.
            out.hasAlpha = mapAlpha;
            break;
        case PixelKind::True:
            out.hasAlpha = h.pixelBits == 32;
            break;
        case PixelKind::Grey:
            out.hasAlpha = h.pixelBits == 16;
            break;
    }
    // After this point a false return can leave the output partly filled, since pixels are written
    // as they are read.
    if (!Allocate(out, h.width, h.height)) return false;
    const PixelDecoder dec(h, layout, std::move(palette));
    if (layout.rle) return ReadRle(data + pos, avail, h, layout, dec, out);
    return ReadPlain(data + pos, avail, h, layout, dec, out);
}

}  // namespace plat::image
