// Every picture, font picture, sound effect and music track that the build generates into the
// program folder loads through the engine's own loaders, with the size the file declares.
// Skipped when the build has not generated the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/k_graphic.h"
#include "engine/k_sound.h"
#include "platform/imagekit.h"
#include "platform/test_mode.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> FilesIn(const std::string& folder, const std::string& extension) {
    std::vector<fs::path> found;
    const fs::path dir = fs::path(SQ_BINARY_DIR) / folder;
    if (!fs::is_directory(dir)) return found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() == extension) found.push_back(entry.path());
    }
    return found;
}

bool IsMusic(const fs::path& file) {
    return file.filename().string().rfind("squadling", 0) == 0;
}

TEST(GeneratedAssets, EveryPictureLoadsWithItsSize) {
    std::vector<fs::path> pictures = FilesIn("images", ".png");
    const std::vector<fs::path> fonts = FilesIn("images", ".tga");
    if (pictures.empty()) GTEST_SKIP() << "no generated images in " << SQ_BINARY_DIR;
    ASSERT_EQ(fonts.size(), 3u);
    pictures.insert(pictures.end(), fonts.begin(), fonts.end());
    KGraphic::SetScreenSize(640, 480, 32);
    for (const fs::path& file : pictures) {
        const int format =
            file.extension() == ".tga" ? plat::CXIMAGE_FORMAT_TGA : plat::CXIMAGE_FORMAT_PNG;
        const plat::Image image(file.c_str(), format);
        ASSERT_TRUE(image.IsValid()) << file;
        KGraphic picture;
        EXPECT_TRUE(picture.LoadPicture(file.c_str(), 1, 1)) << file;
        EXPECT_EQ(picture.GetWidth(), image.GetWidth()) << file;
        EXPECT_EQ(picture.GetHeight(), image.GetHeight()) << file;
        // Fonts and sprites need their alpha: every generated picture carries a channel.
        EXPECT_EQ(image.GetColorType(), 4) << file;
    }
}

TEST(GeneratedAssets, EverySoundAndTrackLoads) {
    const std::vector<fs::path> sounds = FilesIn("sounds", ".ogg");
    if (sounds.empty()) GTEST_SKIP() << "no generated sounds in " << SQ_BINARY_DIR;
    // The mixer's manual device: loading needs a device, not a sound card.
    plat::test::Enable();
    int tracks = 0;
    for (const fs::path& file : sounds) {
        KSound sound;
        if (IsMusic(file)) {
            ++tracks;
            EXPECT_TRUE(sound.LoadStream(file.c_str())) << file;
        } else {
            EXPECT_TRUE(sound.LoadSample(file.c_str(), 100, false, 1)) << file;
        }
    }
    EXPECT_EQ(tracks, 4);
    EXPECT_EQ(sounds.size(), 24u);
    plat::test::Disable();
}

}  // namespace
