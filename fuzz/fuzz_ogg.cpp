// Fuzz entry for the Ogg Vorbis loaders: any bytes as a sound-effect file and as a music file
// must load or fail cleanly, and a music file that loads must stream on the manual mixer.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/k_sound.h"
#include "platform/test_audio.h"
#include "platform/test_mode.h"
#include "platform/test_system.h"
#include "tests/support/temp_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    // Test mode: message boxes are recorded, the mixer is mixed by hand.
    plat::test::Enable();
    const sqtest::TempFolder folder("sq-fuzz-ogg");
    if (folder.Path().empty()) return 0;
    const std::string path = folder.File("track.ogg");
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file != nullptr) {
        if (size != 0) std::fwrite(data, 1, size, file);
        std::fclose(file);
        {
            KSound effect;
            if (effect.LoadSample(path.c_str(), 80, false, 2)) effect.Play();
            KSound music;
            if (music.LoadStream(path.c_str())) {
                music.PlayStream(true);
                std::vector<int16_t> out(2 * 1024);
                for (int i = 0; i < 12; ++i) plat::test::MixFrames(1024, out.data());
                music.StopStream();
                music.KillThread();
            }
        }
    }
    plat::test::ClearMessageBoxes();
    return 0;
}
