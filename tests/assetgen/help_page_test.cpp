// The help page is self-contained: every picture it shows lies beside it, it loads nothing
// from elsewhere, and it covers what a player needs (goal, controls, tools, cells, options,
// level pack).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/assetgen/generated_folder.h"
#include "tests/assetgen/picture_reader.h"

namespace sqtest {
namespace {

std::string Page() {
    std::vector<uint8_t> d = ReadBytes(GeneratedDir() + "/data/help/index.html");
    return std::string(d.begin(), d.end());
}

TEST(HelpPage, EveryPictureItShowsLiesBesideIt) {
    std::string html = Page();
    ASSERT_FALSE(html.empty());
    int pictures = 0;
    for (size_t at = html.find("src=\""); at != std::string::npos;
         at = html.find("src=\"", at + 1)) {
        size_t start = at + 5, end = html.find('"', start);
        ASSERT_NE(end, std::string::npos);
        std::string src = html.substr(start, end - start);
        EXPECT_EQ(src.find('/'), std::string::npos) << "not beside the page: " << src;
        EXPECT_EQ(src.find(':'), std::string::npos) << "not local: " << src;
        Rgba pic = ReadPng(GeneratedDir() + "/data/help/" + src);
        EXPECT_TRUE(pic.ok) << src;
        ++pictures;
    }
    EXPECT_GE(pictures, 25);
    EXPECT_EQ(html.find("<link"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("http"), std::string::npos);
}

TEST(HelpPage, CoversWhatAPlayerNeeds) {
    std::string html = Page();
    for (const char* must :
         {"more than half", "Esc", "F6", "Full Screen", "levels.sq", "Pickaxe", "Rifle", "Rocket",
          "Block", "Exit", "Spikes", "sound", "music", "width=", "name="}) {
        EXPECT_NE(html.find(must), std::string::npos) << must;
    }
}

}  // namespace
}  // namespace sqtest
