// PNG through libpng's classic interface, from memory: every colour type expanded to 8-bit
// RGBA, transparency chunks turned into alpha, no gamma correction (the game's pictures are
// drawn as stored). A libpng error jumps back here and the picture is refused.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "platform/image/image_decoders.h"
#include "platform/imagekit.h"

namespace plat::image {

namespace {

struct MemoryStream {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* s = static_cast<MemoryStream*>(png_get_io_ptr(png));
    if (length > s->size - s->pos) png_error(png, "truncated");
    std::memcpy(out, s->data + s->pos, length);
    s->pos += length;
}

void OnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// Everything between setjmp and a possible longjmp lives in objects the caller owns, so no
// local of this frame changes after the jump point.
bool ReadPng(png_structp png, png_infop info, MemoryStream& stream, Decoded& out,
             std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &stream, ReadFromMemory);
    png_set_user_limits(png, kImageMaxSide, kImageMaxSide);
    png_read_info(png, info);

    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    const bool alpha =
        (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (!SizeAllowed(w, h)) return false;

    png_set_expand(png);
    png_set_tRNS_to_alpha(png);
    png_set_gray_to_rgb(png);
    png_set_strip_16(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) return false;

    if (!Allocate(out, w, h)) return false;
    out.hasAlpha = alpha;
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = out.rgba.data() + static_cast<size_t>(y) * w * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, Decoded& out) {
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    MemoryStream stream{data, size, 0};
    std::vector<png_bytep> rows;
    const bool ok = ReadPng(png, info, stream, out, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

}  // namespace plat::image
