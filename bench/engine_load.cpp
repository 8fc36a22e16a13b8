// Loading benchmark: a 256 x 256 RGBA PNG into a texture, and a 1-second Ogg Vorbis effect
// loaded and decoded into its buffers (on the mixer's manual output, so no sound card is
// needed). Prints milliseconds per load; never fails on speed. Needs a display for GL.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/k_graphic.h"
#include "engine/k_sound.h"
#include "engine/k_window.h"
#include "platform/test_audio.h"
#include "platform/test_video.h"
#include "tests/support/sound_fixtures.h"

namespace {

std::string TempName(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp != nullptr ? tmp : "/tmp") + "/" + name;
}

template <typename Work>
double MillisecondsPerRun(int runs, Work work) {
    work();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
               .count() /
           runs;
}

}  // namespace

int main() {
    KWindow window;
    if (window.CreateGameWindow(640, 480, -1, 1, "Squadlings load benchmark")) {
        std::vector<uint8_t> rgba(256 * 256 * 4);
        for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 31 + i / 977);
        const std::string png = TempName("sq-bench-256.png");
        plat::test::WritePng(png, rgba.data(), 256, 256);
        KGraphic picture;
        const double ms = MillisecondsPerRun(50, [&] { picture.LoadPicture(png.c_str(), 1, 1); });
        std::printf("256x256 RGBA PNG into a texture: %.3f ms per load\n", ms);
        std::remove(png.c_str());
    } else {
        std::printf("no window or GL context: picture load not measured\n");
    }
    KWindow::Destroy();

    plat::test::SetAudioOutput(plat::test::AudioOutput::Manual);
    const std::vector<uint8_t> ogg = sqtest::MakeOggTone(44100, 2, 44100);
    const std::string path = TempName("sq-bench-effect.ogg");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(ogg.data()), static_cast<std::streamsize>(ogg.size()));
    KSound effect;
    bool loaded = true;
    const double ms =
        MillisecondsPerRun(20, [&] { loaded &= effect.LoadSample(path.c_str(), 80, false, 1); });
    std::printf("1-second 44.1 kHz stereo Ogg effect (%zu bytes), load and decode: %.3f ms%s\n",
                ogg.size(), ms, loaded ? "" : " (load failed)");
    std::remove(path.c_str());
    return 0;
}
