// Pictures for the asset generator: cairo surfaces, straight-alpha copies and the file writers.
// Files are written to a temporary name and renamed, so a picture is on disk whole or not at all.
#include "tools/assetgen/canvas.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace assetgen {

// Draws through cairo and moves the result between cairo's premultiplied ARGB32 pixels and
// straight-alpha RGBA pictures, which are then patched, cropped or written to disk. ToPicture
// divides the alpha out of the surface and Blit multiplies it back in, so a picture can be painted
// onto another canvas. BleedTransparent and Crop work on plain pictures and need no cairo. The PNG
// and TGA writers both fill a ".tmp" file and hand it to Commit, which closes it and then renames
// or removes it.
Canvas::Canvas(int w, int h) : width(w), height(h) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
}

// The context holds its own reference on the surface, so both calls are needed before the pixels
// can go.
Canvas::~Canvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

Picture Canvas::ToPicture() {
    // Pending drawing must reach the pixel memory before it is read directly.
    cairo_surface_flush(surface);
    Picture pic(width, height);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < width; ++x) {
            uint32_t p = row[x];
            unsigned a = p >> 24;
            uint8_t* out = pic.At(x, y);
            out[3] = uint8_t(a);
            // Skipping here avoids a division by zero and leaves the colour at the zeros the
            // Picture was created with.
            if (a == 0) continue;
            unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Undoes the premultiplication, with half of alpha added to round to nearest: a stored
            // 64 at alpha 128 gives (16320 + 64) / 128 = 128.
            out[0] = uint8_t((r * 255 + a / 2) / a);
            out[1] = uint8_t((g * 255 + a / 2) / a);
            out[2] = uint8_t((b * 255 + a / 2) / a);
        }
    }
    return pic;
}

void Canvas::Blit(const Picture& pic, double x, double y, double scale) {
    if (pic.width == 0 || pic.height == 0) return;
    cairo_surface_t* src = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pic.width, pic.height);
    cairo_surface_flush(src);
    unsigned char* data = cairo_image_surface_get_data(src);
    int stride = cairo_image_surface_get_stride(src);
    for (int py = 0; py < pic.height; ++py) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(py) * stride);
        for (int px = 0; px < pic.width; ++px) {
            const uint8_t* p = pic.At(px, py);
            unsigned a = p[3];
            // Premultiplies with rounding, the reverse of ToPicture: 128 at alpha 128 gives 16511
            // / 255 = 64.
            unsigned r = (p[0] * a + 127) / 255, g = (p[1] * a + 127) / 255,
                     b = (p[2] * a + 127) / 255;
            row[px] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // Cairo has to be told that the pixels were changed behind its back before the surface is used
    // as a source.
    cairo_surface_mark_dirty(src);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    // Set after the translate and scale, so the picture's own (0, 0) lands on (x, y) and its
    // texels grow with the scale.
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, pic.width, pic.height);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(src);
}

void BleedTransparent(Picture& pic) {
    // A few passes of growing the inked colours outwards are enough for bilinear filtering.
    for (int pass = 0; pass < 3; ++pass) {
        // Reads come from pic and writes go to next, so colour spreads exactly one texel per pass
        // whatever the scan order.
        Picture next = pic;
        bool changed = false;
        for (int y = 0; y < pic.height; ++y) {
            for (int x = 0; x < pic.width; ++x) {
                const uint8_t* p = pic.At(x, y);
                // Alpha stays 0 on filled texels, so later passes recognise them by their non-zero
                // colour. The first pass goes by alpha alone.
                if (p[3] != 0 || (pass > 0 && (p[0] | p[1] | p[2]) != 0)) continue;
                unsigned sum[3] = {0, 0, 0}, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= pic.width || ny >= pic.height) continue;
                        const uint8_t* q = pic.At(nx, ny);
                        bool inked = q[3] != 0 || (pass > 0 && (q[0] | q[1] | q[2]) != 0);
                        if (!inked) continue;
                        for (int c = 0; c < 3; ++c) sum[c] += q[c];
                        ++n;
                    }
                }
                if (n == 0) continue;
                uint8_t* o = next.At(x, y);
                // Plain average of the inked neighbours: two with red 200 and 100 give 150. Only
                // colour is written, so the texel stays invisible.
                for (int c = 0; c < 3; ++c) o[c] = uint8_t(sum[c] / n);
                changed = true;
            }
        }
        pic = std::move(next);
        if (!changed) return;
    }
}

Picture Crop(const Picture& pic, int x, int y, int w, int h) {
    Picture out(w, h);
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            int sx = x + px, sy = y + py;
            // Source positions outside the picture are skipped, so with x = -2 the two left
            // columns keep their initial transparent zeros.
            if (sx < 0 || sy < 0 || sx >= pic.width || sy >= pic.height) continue;
            std::memcpy(out.At(px, py), pic.At(sx, sy), 4);
        }
    }
    return out;
}

namespace {

// Takes over f and closes it on every path. Closing flushes buffered bytes, so a failure there
// counts as a failed write. The rename comes last, so a failure before it leaves an existing file
// at path untouched.
bool Commit(FILE* f, const std::string& tmp, const std::string& path, bool ok) {
    if (std::fclose(f) != 0) ok = false;
    if (ok && std::rename(tmp.c_str(), path.c_str()) == 0) return true;
    std::remove(tmp.c_str());
    return false;
}

// Leaves f open on success and failure alike, since Commit closes it.
bool WritePngRows(FILE* f, const Picture& pic) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports write errors by long jump; nothing with a destructor lives past this point.
    if (setjmp(png_jmpbuf(png))) {
        // Reached by the jump from any failing libpng call below, so both structs are released
        // here as well as at the normal end.
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, pic.width, pic.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (int y = 0; y < pic.height; ++y) png_write_row(png, pic.At(0, y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePng(const std::string& path, const Picture& pic) {
    if (pic.width <= 0 || pic.height <= 0) return false;
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = WritePngRows(f, pic);
    return Commit(f, tmp, path, ok);
}

bool WriteTga(const std::string& path, const Picture& pic) {
    // The header holds each dimension in two bytes, so 65535 is the largest that fits.
    if (pic.width <= 0 || pic.height <= 0 || pic.width > 65535 || pic.height > 65535) return false;
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    uint8_t header[18] = {};
    header[2] = 2;  // uncompressed true colour
    // Low byte first: a width of 300 (0x012C) is stored as 0x2C, 0x01.
    header[12] = uint8_t(pic.width & 0xFF);
    header[13] = uint8_t(pic.width >> 8);
    header[14] = uint8_t(pic.height & 0xFF);
    header[15] = uint8_t(pic.height >> 8);
    header[16] = 32;
    header[17] = 0x08;  // 8 alpha bits, rows stored bottom row first
    bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;
    std::vector<uint8_t> row(size_t(pic.width) * 4);
    // Walks from the last row up to match the bottom-first order declared in the header, and stops
    // at the first short write.
    for (int y = pic.height - 1; ok && y >= 0; --y) {
        for (int x = 0; x < pic.width; ++x) {
            const uint8_t* p = pic.At(x, y);
            uint8_t* o = &row[size_t(x) * 4];
            // Red and blue swap places, because the file wants BGRA while Picture holds RGBA.
            o[0] = p[2];
            o[1] = p[1];
            o[2] = p[0];
            o[3] = p[3];
        }
        ok = std::fwrite(row.data(), 1, row.size(), f) == row.size();
    }
    return Commit(f, tmp, path, ok);
}

}  // namespace assetgen
