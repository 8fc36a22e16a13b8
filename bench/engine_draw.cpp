// Drawing benchmark: 1,000 blended 32 x 32 blits and 300 glyphs per frame in a 640 x 480
// window, presented without a frame cap; prints milliseconds per frame. Run it under Xvfb
// with Mesa's software renderer. Prints figures only, never fails on speed.
#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/k_graphic.h"
#include "engine/k_text.h"
#include "engine/k_window.h"
#include "platform/test_video.h"

namespace {

// Falls back to /tmp when TMPDIR is not set.
std::string TempName(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp != nullptr ? tmp : "/tmp") + "/" + name;
}

// A 256 x 256 sheet of 64 translucent 32 x 32 tiles.
std::string WriteTileSheet() {
    std::vector<uint8_t> rgba(256 * 256 * 4);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * 256 + x) * 4];
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = static_cast<uint8_t>(x ^ y);
            // Alpha climbs from 0 at a tile's top-left to (31 + 31) * 4 = 248 at its bottom-right,
            // so it fits a byte and no texel is fully opaque.
            p[3] = static_cast<uint8_t>(((x % 32) + (y % 32)) * 4);
        }
    }
    const std::string path = TempName("sq-bench-tiles.png");
    plat::test::WritePng(path, rgba.data(), 256, 256);
    return path;
}

// A font picture with every 8-point glyph rectangle inked.
std::string WriteFont() {
    std::vector<uint8_t> rgba(128 * 128 * 4, 0);
    for (const auto& g : g_glyphs8pt) {
        // Entries 1 to 4 are left, top, right and bottom, with the last two inclusive.
        for (int y = g[2]; y <= g[4]; ++y) {
            for (int x = g[1]; x <= g[3]; ++x) {
                uint8_t* p = &rgba[(static_cast<size_t>(y) * 128 + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(128 + (x * 7 + y * 3) % 128);
            }
        }
    }
    const std::string path = TempName("sq-bench-font.png");
    plat::test::WritePng(path, rgba.data(), 128, 128);
    return path;
}

}  // namespace

int main() {
    KWindow window;
    if (!window.CreateGameWindow(640, 480, -1, 1, "Squadlings drawing benchmark")) {
        std::printf("no window or GL context\n");
        return 1;
    }
    KWindow::SetMaxFrameRate(0);
    // Set before the pictures load, because LoadPicture gives a new texture the filter current at
    // that time.
    KGraphic::SetTextureFilter(1);
    KGraphic tiles;
    tiles.LoadPicture(WriteTileSheet().c_str(), 1, 1);
    KText font(WriteFont().c_str(), g_glyphs8pt);
    // 300 glyphs: six lines of 50 characters.
    const char* line = "Mission Complete! Good job Soldier. Level 23 of 42";
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    auto frame = [&](int n) {
        // Besides painting the frame black, this forgets the bound texture, so the first blit
        // binds the sheet again and the other 999 skip the bind.
        KGraphic::DrawRect(0, 0, 640, 480, 0, 0, 0, 1);
        for (int i = 0; i < 1000; ++i) {
            // Walks the sheet tile by tile, row after row: i = 75 gives column 3, row 1, so sx =
            // 96 and sy = 32.
            const float sx = static_cast<float>((i % 8) * 32);
            const float sy = static_cast<float>(((i / 8) % 8) * 32);
            // 608 is 640 - 32 and 448 is 480 - 32, so a whole tile stays on screen. With i = 20
            // and n = 5, x is 745 % 608 = 137 and y is 1060 % 448 = 164.
            tiles.BlitAlpha(sx, sy, sx + 32, sy + 32, static_cast<int16_t>((i * 37 + n) % 608),
                            static_cast<int16_t>((i * 53) % 448), 0, 0);
        }
        for (int l = 0; l < 6; ++l) font.DrawString(line, 20, 20 + 14 * l, 0);
        KWindow::Flip(0, 1);
    };
    // Ten untimed frames keep first-use costs out of the figure, and glFinish drains their queued
    // work before the clock starts.
    for (int i = 0; i < 10; ++i) frame(i);
    glFinish();
    const int frames = 200;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) frame(i);
    // Without this wait the clock could stop while GL commands are still queued.
    glFinish();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("1000 blended 32x32 blits + 300 glyphs at 640x480: %.2f ms per frame (%d frames)\n",
                ms / frames, frames);
    KWindow::Destroy();
    return 0;
}
