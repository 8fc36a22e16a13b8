// The level pack read line by line into a character buffer: a line's text ends at its first
// zero byte, and a line whose text is empty ends the pack like an empty line.
#include <fstream>

#include "tests/support/headless_harness.h"

using sqtest::HeadlessGame;

namespace {

std::vector<std::string> ReadPack(const std::string& folder, const std::string& bytes) {
    const std::string path = folder + "/zeros.sq";
    std::ofstream(path, std::ios::binary) << bytes;
    std::vector<std::string> texts;
    ReadLevelPack(path.c_str(), texts);
    return texts;
}

}  // namespace

TEST(LevelPackLines, ALineEndsAtItsFirstZeroByte) {
    using namespace std::string_literals;
    struct Case {
        const char* label;
        std::string bytes;
        std::vector<std::string> texts;
    } cases[] = {
        {"zero inside a line", "a&name=One\0junk\nb&name=Two\n"s, {"a&name=One", "b&name=Two"}},
        {"zero at a line's start ends the pack", "a&name=One\n\0b&name=Two\nc\n"s, {"a&name=One"}},
        {"zero in the last line without a line end", "a\nb&name=B\0\0"s, {"a", "b&name=B"}},
        {"a lone CR before the line end stays", "a\r\r\nb\n"s, {"a\r", "b"}},
        {"CR LF still folds", "a\r\nb\r\n"s, {"a", "b"}},
    };
    HeadlessGame game;
    for (const Case& c : cases) {
        EXPECT_EQ(ReadPack(game.folder, c.bytes), c.texts) << c.label;
    }
}

TEST(LevelPackLines, AZeroByteCountsTowardTheLineLimit) {
    HeadlessGame game;
    // 2,999 characters with a zero at 10 are one whole line: reading goes on.
    std::string whole(2999, 'x');
    whole[10] = '\0';
    EXPECT_EQ(ReadPack(game.folder, whole + "\nnext\n"),
              (std::vector<std::string>{std::string(10, 'x'), "next"}));
    // 3,000 characters are cut at 2,999 and end the pack, whatever the zero does to the text.
    std::string longer(3000, 'y');
    longer[2000] = '\0';
    EXPECT_EQ(ReadPack(game.folder, longer + "\nnext\n"),
              (std::vector<std::string>{std::string(2000, 'y')}));
}
