// Fuzz entry for the Ogg Vorbis loaders: any bytes as a sound-effect file and as a music file
// must load or fail cleanly, and a music file that loads must play on the manual mixer as the
// game plays its music: a looping stream refilled half after half by its feeding thread, past
// the track's end (or a decoding error) and its restart, a stop, a play again, a play while it
// plays, without loop to its end.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/k_sound.h"
#include "platform/test_audio.h"
#include "platform/test_mode.h"
#include "platform/test_system.h"
#include "tests/support/music_mixing.h"
#include "tests/support/temp_folder.h"

namespace {

// Half edges played in each part; the looping part plays the track to its end and on into its
// next pass (up to a bound that keeps a long input fast).
constexpr int kEdgesPerPart = 3;
constexpr int kMaxLoopEdges = 24;
// Output frames mixed in one part at most, whatever the track's rate.
constexpr uint64_t kFrameBudget = uint64_t{1} << 22;

// The half edges a looping track needs to come back to its beginning.
int EdgesForOnePass(KSound& music) {
    const ogg_int64_t frames = ov_pcm_total(&music.oggFile, -1);
    const uint32_t align = music.streamFormat.blockAlign != 0 ? music.streamFormat.blockAlign : 1;
    if (frames <= 0) return kEdgesPerPart;
    const uint64_t halves = static_cast<uint64_t>(frames) * align / kStreamHalfBytes;
    const uint64_t edges = halves + 3;
    return edges > kMaxLoopEdges ? kMaxLoopEdges : static_cast<int>(edges);
}

void PlayAsMusic(const char* path) {
    KSound music;
    if (!music.LoadStream(path)) return;
    const int loopEdges = EdgesForOnePass(music);
    music.PlayStream(true);
    sqtest::MixMusicHalves(music, loopEdges, nullptr, kFrameBudget);
    music.StopStream();
    music.PlayStream(true);
    sqtest::MixMusicHalves(music, kEdgesPerPart, nullptr, kFrameBudget);
    music.PlayStream(false);
    sqtest::MixMusicHalves(music, loopEdges, nullptr, kFrameBudget);
    music.KillThread();
}

}  // namespace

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
            PlayAsMusic(path.c_str());
        }
    }
    plat::test::ClearMessageBoxes();
    return 0;
}
