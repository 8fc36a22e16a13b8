// The headless session: the game made without a window in a temporary folder of its own,
// which goes again with the session, and no message box for the pictures the game makes.
#include "game/headless/headless_session.h"

#include <filesystem>
#include <string>

#include "tests/support/headless_harness.h"

namespace {

TEST(HeadlessSession, PlaysWithoutMessageBoxesAndRemovesItsFolder) {
    std::string folder;
    {
        CHeadlessSession session;
        ASSERT_TRUE(session.Open());
        folder = session.Folder();
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        ASSERT_NE(g_game, nullptr);
        plat::test::ClearMessageBoxes();
        // Placing soldiers makes their pictures (none of which exists here).
        g_game->LoadLevel(sqtest::LevelText({"S.S.", "####"}));
        ASSERT_EQ(g_game->soldiers.size(), 2u);
        for (const auto& box : plat::test::MessageBoxes()) ADD_FAILURE() << box.caption;
    }
    EXPECT_EQ(g_game, nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
