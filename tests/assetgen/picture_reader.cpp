// PNG (libpng) and TGA readers for the asset tests. They reject what the game could not load
// the same way (wrong depth, colour-mapped or compressed TGA) by leaving ok false.
#include "tests/assetgen/picture_reader.h"

#include <png.h>

#include <cstdio>

namespace sqtest {

// Turns files on disk into Rgba values or raw bytes, and reports trouble through the result
// instead of throwing its own errors. ReadPng owns the FILE and lends it to DecodePng, which runs
// libpng over it; ReadTga takes the whole file from ReadBytes and parses it by hand. In both, ok
// turns true as the last step, after the pixels are in place. ReadBytes returns an empty vector
// both for an empty file and for one that cannot be opened.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::vector<uint8_t> data;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return data;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
    std::fclose(f);
    return data;
}

namespace {

bool DecodePng(FILE* f, Rgba* out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // With no error callbacks given, libpng reports a fatal error by jumping back here, so this
    // must stand before the reading calls. The branch frees both structs but leaves the file open,
    // since ReadPng closes it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    out->width = int(png_get_image_width(png, info));
    out->height = int(png_get_image_height(png, info));
    out->colorType = png_get_color_type(png, info);
    out->bitDepth = png_get_bit_depth(png, info);
    out->hasColourSpaceChunk = png_get_valid(png, info, PNG_INFO_gAMA) != 0 ||
                               png_get_valid(png, info, PNG_INFO_sRGB) != 0 ||
                               png_get_valid(png, info, PNG_INFO_iCCP) != 0;
    // Past this check a row is exactly width * 4 bytes, which the buffer size and the row pointers
    // below depend on.
    if (out->colorType != PNG_COLOR_TYPE_RGBA || out->bitDepth != 8 ||
        png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
        png_destroy_read_struct(&png, &info, nullptr);
        return true;  // header read; pixels deliberately not decoded
    }
    out->px.resize(size_t(out->width) * out->height * 4);
    for (int y = 0; y < out->height; ++y)
        png_read_row(png, &out->px[size_t(y) * out->width * 4], nullptr);
    // Reads the chunks after the pixels. An error there still jumps to the handler above, so ok
    // stays false for a file damaged at its end.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    out->ok = true;
    return true;
}

}  // namespace

Rgba ReadPng(const std::string& path) {
    Rgba out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    if (!DecodePng(f, &out)) out.ok = false;
    std::fclose(f);
    return out;
}

Rgba ReadTga(const std::string& path) {
    Rgba out;
    std::vector<uint8_t> d = ReadBytes(path);
    if (d.size() < 18) return out;
    int idLen = d[0], mapType = d[1], type = d[2];
    // Sizes are 16-bit with the low byte first: bytes 0x80, 0x01 give 128 + 256 = 384.
    int w = d[12] | (d[13] << 8), h = d[14] | (d[15] << 8), bpp = d[16], desc = d[17];
    // Type 2 is uncompressed true colour, and the low four descriptor bits give the number of
    // alpha bits.
    if (mapType != 0 || type != 2 || bpp != 32 || (desc & 0x0F) != 8 || w == 0 || h == 0)
        return out;
    size_t start = 18 + size_t(idLen);
    // Bytes after the pixels are accepted; too few are not, which keeps the copy loop inside the
    // vector.
    if (d.size() < start + size_t(w) * h * 4) return out;
    bool topDown = (desc & 0x20) != 0;
    out.width = w;
    out.height = h;
    out.px.resize(size_t(w) * h * 4);
    for (int row = 0; row < h; ++row) {
        // In a bottom-up file of height 2, stored row 0 lands in y = 1 and row 1 in y = 0.
        int y = topDown ? row : h - 1 - row;
        for (int x = 0; x < w; ++x) {
            const uint8_t* s = &d[start + (size_t(row) * w + x) * 4];
            uint8_t* o = &out.px[(size_t(y) * w + x) * 4];
            // TGA stores blue first, so red and blue change places.
            o[0] = s[2];
            o[1] = s[1];
            o[2] = s[0];
            o[3] = s[3];
        }
    }
    out.ok = true;
    return out;
}

}  // namespace sqtest
