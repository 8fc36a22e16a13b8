// Without any sound device the game runs silent: loads fail, plays do nothing, nothing breaks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/k_sound.h"
#include "platform/test_audio.h"
#include "platform/test_mode.h"
#include "tests/support/sound_fixtures.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(NoSoundDevice, TwentyOneSoundsAndMusicRunSilent) {
    plat::test::Enable();
    // An output driver that does not exist: the device cannot be opened.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    // Real output is chosen instead of the manual mixer, before the first KSound, since making one
    // opens the device.
    plat::test::SetAudioOutput(plat::test::AudioOutput::Device);
    sqtest::TempFolder folder;
    const std::string wave = folder.Write("a.wav", sqtest::MakeWave(std::vector<uint8_t>(100, 1)));
    const std::string ogg = folder.Write("b.ogg", sqtest::MakeOggTone(4000, 2, 44100));
    {
        KSound sounds[21];
        EXPECT_EQ(g_directSound, nullptr);
        // A sound that finds no device is not counted, so 21 living objects leave the count at 0,
        // and their destruction must not take it below.
        EXPECT_EQ(g_soundInstanceCount, 0);
        for (int i = 0; i < 21; ++i) {
            // Even slots try the Ogg file and odd ones the WAV file; slot 3 asks for looping.
            EXPECT_FALSE(sounds[i].LoadSample((i % 2 ? wave : ogg).c_str(), 80, i == 3, 2));
            sounds[i].Play();
            sounds[i].SetVolume(50);
            sounds[i].SetPan(0);
            EXPECT_FALSE(sounds[i].IsPlaying());
            sounds[i].StopAll();
        }
        KSound music;
        EXPECT_FALSE(music.LoadStream(ogg.c_str()));
        music.PlayStream(true);
        EXPECT_FALSE(music.IsPlaying());
        music.StopStream();
        music.KillThread();
    }
    EXPECT_EQ(g_soundInstanceCount, 0);
    // Puts the choice back, so that later tests in test mode get the manual mixer.
    plat::test::SetAudioOutput(plat::test::AudioOutput::FollowTestMode);
}

}  // namespace
