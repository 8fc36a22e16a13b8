// Fuzz entry for the WAV effect loader: any bytes as a file image must parse without reading
// outside it, and a load of them as a file must succeed or fail cleanly on the manual mixer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/k_sound.h"
#include "platform/test_audio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    plat::test::SetAudioOutput(plat::test::AudioOutput::Manual);
    {
        KSound sound;
        // Exactly the bytes, with no spare room after them, so any read past the end is caught.
        sound.image = new uint8_t[size == 0 ? 1 : size];
        if (size != 0) std::memcpy(sound.image, data, size);
        sound.imageSize = static_cast<uint32_t>(size);
        const int32_t result = sound.ParseWave(sound.image, static_cast<uint32_t>(size));
        if (result > 0) {
            const uint8_t* end = sound.image + size;
            if (sound.pcm < sound.image || sound.pcm + sound.pcmBytes > end) std::abort();
            if (static_cast<uint32_t>(result) != sound.pcmBytes) std::abort();
        }
    }
    char path[] = "/tmp/sq-fuzz-wav-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return 0;
    FILE* file = fdopen(fd, "wb");
    if (file != nullptr) {
        if (size != 0) std::fwrite(data, 1, size, file);
        std::fclose(file);
        KSound sound;
        if (sound.LoadSample(path, 80, false, 3)) {
            sound.Play();
            int16_t out[2 * 64];
            plat::test::MixFrames(64, out);
        }
    }
    unlink(path);
    return 0;
}
