// TIFF through libtiff, from memory, to RGBA with the top row first. libtiff's warning and
// error handlers are silenced, so a bad file only fails the load. The file is never written.
#include <tiffio.h>

#include <cstring>
#include <mutex>

#include "platform/image/image_decoders.h"

namespace plat::image {

namespace {

struct MemoryFile {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

tmsize_t ReadProc(thandle_t h, void* buf, tmsize_t n) {
    auto* f = static_cast<MemoryFile*>(h);
    if (n <= 0 || f->pos >= f->size) return 0;
    size_t count = static_cast<size_t>(n);
    if (count > f->size - f->pos) count = f->size - f->pos;
    std::memcpy(buf, f->data + f->pos, count);
    f->pos += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t WriteProc(thandle_t, void*, tmsize_t) {
    return -1;
}

toff_t SeekProc(thandle_t h, toff_t off, int whence) {
    auto* f = static_cast<MemoryFile*>(h);
    uint64_t base = 0;
    if (whence == SEEK_CUR) base = f->pos;
    if (whence == SEEK_END) base = f->size;
    // A seek beyond the end is allowed (reads there return nothing); one that wraps is not.
    if (off > UINT64_MAX - base) return static_cast<toff_t>(-1);
    const uint64_t target = base + off;
    if (target > SIZE_MAX) return static_cast<toff_t>(-1);
    f->pos = static_cast<size_t>(target);
    return target;
}

int CloseProc(thandle_t) {
    return 0;
}
toff_t SizeProc(thandle_t h) {
    return static_cast<MemoryFile*>(h)->size;
}
int MapProc(thandle_t, void**, toff_t*) {
    return 0;
}
void UnmapProc(thandle_t, void*, toff_t) {}

void SilenceLibtiff() {
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetWarningHandler(nullptr);
        TIFFSetErrorHandler(nullptr);
    });
}

bool ReadOpenTiff(TIFF* tif, Decoded& out) {
    uint32_t w = 0;
    uint32_t h = 0;
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h))
        return false;
    if (!SizeAllowed(w, h)) return false;
    char message[1024];
    if (!TIFFRGBAImageOK(tif, message)) return false;
    uint16_t extraCount = 0;
    uint16_t* extraTypes = nullptr;
    const bool alpha =
        TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes) && extraCount > 0;
    std::vector<uint32_t> raster(static_cast<size_t>(w) * h);
    if (!TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 1)) return false;
    if (!Allocate(out, w, h)) return false;
    out.hasAlpha = alpha;
    // libtiff hands out colours multiplied by their alpha; the engine blends straight alpha,
    // so the multiplication is undone (exactly where alpha is 255, to the nearest step elsewhere).
    uint8_t* dst = out.rgba.data();
    for (uint32_t p : raster) {
        const unsigned a = alpha ? TIFFGetA(p) : 0xFF;
        const unsigned rgb[3] = {TIFFGetR(p), TIFFGetG(p), TIFFGetB(p)};
        for (int i = 0; i < 3; ++i) {
            const unsigned v = a == 0 ? 0 : (rgb[i] * 255 + a / 2) / a;
            dst[i] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
        dst[3] = static_cast<uint8_t>(a);
        dst += 4;
    }
    return true;
}

}  // namespace

bool DecodeTiff(const uint8_t* data, size_t size, Decoded& out) {
    if (size < 8) return false;
    const bool little = data[0] == 'I' && data[1] == 'I';
    const bool big = data[0] == 'M' && data[1] == 'M';
    if (!little && !big) return false;
    SilenceLibtiff();
    MemoryFile file{data, size, 0};
    // "m" keeps libtiff from trying to map the handle as a file.
    TIFF* tif = TIFFClientOpen("memory", "rm", &file, ReadProc, WriteProc, SeekProc, CloseProc,
                               SizeProc, MapProc, UnmapProc);
    if (!tif) return false;
    const bool ok = ReadOpenTiff(tif, out);
    TIFFClose(tif);
    return ok;
}

}  // namespace plat::image
