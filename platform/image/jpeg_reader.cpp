// JPEG through libjpeg, from memory, to opaque RGBA. A libjpeg error jumps back here instead
// of ending the program, and a file that ends before its picture does is refused rather than
// shown half grey. Messages are never printed.
#include <jerror.h>

#include <csetjmp>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "platform/image/image_decoders.h"

namespace plat::image {

namespace {

struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
    bool truncated;
};

void OnErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    longjmp(err->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) err->truncated = true;
}

void OnOutput(j_common_ptr) {}

// Adobe's CMYK files store the inks inverted, so multiplying the stored values gives RGB;
// other CMYK files store the inks themselves.
void CmykRowToRgba(const uint8_t* in, uint8_t* out, int width, bool inverted) {
    for (int x = 0; x < width; ++x, in += 4, out += 4) {
        int c[4];
        for (int i = 0; i < 4; ++i) c[i] = inverted ? in[i] : 255 - in[i];
        out[0] = static_cast<uint8_t>(c[0] * c[3] / 255);
        out[1] = static_cast<uint8_t>(c[1] * c[3] / 255);
        out[2] = static_cast<uint8_t>(c[2] * c[3] / 255);
        out[3] = 0xFF;
    }
}

void RgbRowToRgba(const uint8_t* in, uint8_t* out, int width) {
    for (int x = 0; x < width; ++x, in += 3, out += 4) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out[3] = 0xFF;
    }
}

// All state that must survive a jump lives in the caller's objects.
bool ReadJpeg(jpeg_decompress_struct& cinfo, ErrorManager& err, const uint8_t* data, size_t size,
              Decoded& out, std::vector<uint8_t>& row) {
    if (setjmp(err.jump)) return false;
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) return false;
    if (!SizeAllowed(cinfo.image_width, cinfo.image_height)) return false;
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const int w = static_cast<int>(cinfo.output_width);
    const int comps = cinfo.output_components;
    if (comps != (cmyk ? 4 : 3) || !Allocate(out, w, cinfo.output_height)) return false;
    row.resize(static_cast<size_t>(w) * comps);
    while (cinfo.output_scanline < cinfo.output_height) {
        const size_t y = cinfo.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) return false;
        uint8_t* dst = out.rgba.data() + y * static_cast<size_t>(w) * 4;
        if (cmyk) {
            CmykRowToRgba(row.data(), dst, w, cinfo.saw_Adobe_marker != 0);
        } else {
            RgbRowToRgba(row.data(), dst, w);
        }
        if (err.truncated) return false;
    }
    jpeg_finish_decompress(&cinfo);
    return !err.truncated;
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, Decoded& out) {
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnErrorExit;
    err.pub.emit_message = OnMessage;
    err.pub.output_message = OnOutput;
    std::vector<uint8_t> row;
    const bool ok = ReadJpeg(cinfo, err, data, size, out, row);
    jpeg_destroy_decompress(&cinfo);
    out.hasAlpha = false;
    return ok;
}

}  // namespace plat::image
