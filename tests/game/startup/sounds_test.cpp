// The game's sound slots and music tracks as the start-up loads them: the 21 slots with their
// volumes and copies (with the generated sounds when the build made them), the empty slot 14,
// and the music switching between tracks without restarting the one that plays.
#include <vector>

#include "engine/k_sound.h"
#include "game/world/game.h"
#include "platform/test_audio.h"
#include "tests/game/startup/startup_fixture.h"

using sqtest::ProgramFolder;

namespace {

struct SlotCase {
    int volume;  // the volume every play applies
    int copies;
    bool loaded;  // a file is named for the slot
};

const SlotCase kSlots[kSoundSlotCount] = {
    {60, 1, true}, {60, 1, true}, {60, 1, true},  {60, 1, true}, {60, 1, true}, {60, 1, true},
    {60, 4, true}, {90, 1, true}, {90, 3, true},  {90, 2, true}, {90, 2, true}, {90, 4, true},
    {45, 5, true}, {90, 5, true}, {80, 1, false}, {60, 1, true}, {65, 1, true}, {60, 1, true},
    {60, 1, true}, {90, 1, true}, {55, 1, true},
};

std::string GeneratedSound(const char* name) {
    return std::string(SQ_BINARY_DIR) + "/sounds/" + name;
}

bool GeneratedSoundsExist() {
    for (const char* name : {"wood03.ogg", "click.ogg", "squadling.ogg", "squadling_level1.ogg",
                             "squadling_level2.ogg"}) {
        if (!std::filesystem::exists(GeneratedSound(name))) return false;
    }
    return true;
}

// The game object over a program folder; the build's own folder when its sounds are used.
class GameOver {
public:
    explicit GameOver(bool buildFolder) {
        if (buildFolder) {
            plat::test::SetModulePath((std::string(SQ_BINARY_DIR) + "/squadlings").c_str());
            KMiscTools::InitModuleFolder();
        }
        g_game = new CGame();
    }
    ~GameOver() {
        delete g_game;
        g_game = nullptr;
    }
};

}  // namespace

TEST(GameSounds, EverySlotHasItsVolumeAndCopiesAndSlot14StaysEmpty) {
    ProgramFolder program;
    GameOver game(false);
    ASSERT_TRUE(g_game->LoadSounds());
    ASSERT_EQ(g_game->sounds.size(), static_cast<size_t>(kSoundSlotCount));
    for (int k = 0; k < kSoundSlotCount; ++k) {
        const KSound* sound = g_game->sounds[k];
        ASSERT_NE(sound, nullptr) << k;
        EXPECT_EQ(sound->volume.load(), kSlots[k].volume) << "slot " << k;
        EXPECT_EQ(sound->copies, kSlots[k].copies) << "slot " << k;
        EXPECT_EQ(sound->playFlags.load(), 0u) << "slot " << k;
    }
    // Slot 14 loads nothing, so playing it does nothing.
    g_game->PlaySoundSlot(14);
    EXPECT_FALSE(g_game->IsSoundSlotPlaying(14));
    EXPECT_EQ(g_game->sounds[14]->buffers[0], nullptr);
}

TEST(GameSounds, GeneratedFilesFillEveryNamedSlot) {
    if (!GeneratedSoundsExist()) GTEST_SKIP() << "the build has not generated its sounds";
    ProgramFolder program;
    GameOver game(true);
    g_game->LoadSounds();
    for (int k = 0; k < kSoundSlotCount; ++k) {
        const KSound* sound = g_game->sounds[k];
        if (!kSlots[k].loaded) {
            EXPECT_EQ(sound->buffers[0], nullptr) << "slot " << k;
            continue;
        }
        for (int c = 0; c < kSlots[k].copies; ++c) {
            EXPECT_NE(sound->buffers[c], nullptr) << "slot " << k << " copy " << c;
        }
        // A play hands the device the slot's volume.
        g_game->PlaySoundSlot(k);
        EXPECT_TRUE(g_game->IsSoundSlotPlaying(k)) << "slot " << k;
        plat::test::AudioBufferState state;
        ASSERT_TRUE(plat::test::AudioBufferInfo(sound->buffers[0], &state)) << k;
        EXPECT_EQ(state.volume, g_volumeTable[kSlots[k].volume]) << "slot " << k;
        g_game->StopSoundSlot(k);
        EXPECT_FALSE(g_game->IsSoundSlotPlaying(k)) << "slot " << k;
    }
}

TEST(GameSounds, AskingForThePlayingTrackDoesNotRestartIt) {
    if (!GeneratedSoundsExist()) GTEST_SKIP() << "the build has not generated its music";
    ProgramFolder program;
    GameOver game(true);
    g_game->PlayMusic(2);
    ASSERT_NE(g_game->music, nullptr);
    EXPECT_EQ(g_game->musicTrack, 2);
    EXPECT_TRUE(g_game->music->IsPlaying());
    std::vector<int16_t> mixed(2 * 4410);
    plat::test::MixFrames(4410, mixed.data());
    plat::test::AudioBufferState before;
    ASSERT_TRUE(plat::test::AudioBufferInfo(g_game->music->buffers[0], &before));
    ASSERT_GT(before.position, 0u);

    const KSound* playing = g_game->music;
    g_game->PlayMusic(2);
    EXPECT_EQ(g_game->music, playing);
    plat::test::AudioBufferState after;
    ASSERT_TRUE(plat::test::AudioBufferInfo(g_game->music->buffers[0], &after));
    EXPECT_EQ(after.position, before.position);

    // Another track: the old one goes, the new one starts from its beginning, looping.
    g_game->PlayMusic(1);
    EXPECT_EQ(g_game->musicTrack, 1);
    ASSERT_NE(g_game->music, nullptr);
    EXPECT_TRUE(g_game->music->IsPlaying());
    EXPECT_EQ(g_game->music->playFlags.load(), 1u);
    plat::test::AudioBufferState fresh;
    ASSERT_TRUE(plat::test::AudioBufferInfo(g_game->music->buffers[0], &fresh));
    EXPECT_EQ(fresh.position, 0u);
}

TEST(GameSounds, AMissingTrackIsSilentButRemembered) {
    ProgramFolder program;
    GameOver game(false);
    g_game->PlayMusic(3);
    EXPECT_EQ(g_game->musicTrack, 3);
    ASSERT_NE(g_game->music, nullptr);
    EXPECT_FALSE(g_game->music->IsPlaying());
    const KSound* silent = g_game->music;
    g_game->PlayMusic(3);
    EXPECT_EQ(g_game->music, silent);
    g_game->StopMusic();
    EXPECT_EQ(g_game->musicTrack, 3);
}
