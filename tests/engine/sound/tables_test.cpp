// The volume and pan tables and the global volumes.
#include <gtest/gtest.h>

#include "engine/k_sound.h"

namespace {

// Fills the volume and pan tables with KSound::BuildTables and checks fixed entries, then the
// shape of the whole index range, and last the two global volumes that SetGlobalVolumes stores.
TEST(SoundTables, VolumeTableValues) {
    KSound::BuildTables();
    const int cases[][2] = {{0, -10000}, {1, -5523}, {50, -831}, {80, -267}, {99, -12}, {100, 0}};
    for (const auto& c : cases) EXPECT_EQ(g_volumeTable[c[0]], c[1]) << "index " << c[0];
    for (int i = 1; i <= 100; ++i) EXPECT_GT(g_volumeTable[i], g_volumeTable[i - 1]) << i;
}

TEST(SoundTables, PanTableValues) {
    KSound::BuildTables();
    const int cases[][2] = {{0, -10000}, {1, -10001},  {99, -21},   {100, 0},
                            {101, 21},   {199, 10001}, {200, 10000}};
    for (const auto& c : cases) EXPECT_EQ(g_panTable[c[0]], c[1]) << "index " << c[0];
    // Mirrored indices carry opposite signs: 1 holds -10001 and 199 holds 10001. The centre, 100,
    // is its own mirror.
    for (int i = 1; i < 100; ++i) EXPECT_EQ(g_panTable[200 - i], -g_panTable[i]) << i;
}

TEST(SoundTables, GlobalVolumesIgnoreNegativeArguments) {
    KSound::SetGlobalVolumes(40, 70);
    EXPECT_EQ(g_musicVolume.load(), 40);
    EXPECT_EQ(g_soundVolume.load(), 70);
    KSound::SetGlobalVolumes(-1, 0);
    EXPECT_EQ(g_musicVolume.load(), 40);
    EXPECT_EQ(g_soundVolume.load(), 0);
    KSound::SetGlobalVolumes(100, -5);
    EXPECT_EQ(g_musicVolume.load(), 100);
    EXPECT_EQ(g_soundVolume.load(), 0);
    // The volumes are globals and outlive the test, so both end at 100.
    KSound::SetGlobalVolumes(100, 100);
}

}  // namespace
