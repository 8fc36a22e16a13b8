// The level list: the 42 built-in levels (names, sizes, squads, tools), the level pack beside
// the program (line rules, CR LF, the 2,999-character limit), level names and SplitString.
#include <fstream>

#include "game/world/builtin_levels.h"
#include "tests/support/headless_harness.h"

using sqtest::HeadlessGame;

namespace {

// One expected row per built-in level. The fields are filled by position, so their order must
// match the rows below. The soldier count is compared with the loaded squad, and the last four
// with the tool counts the interface holds after loading.
struct BuiltIn {
    const char* name;
    int width, height, soldiers, axes, bullets, rockets, blocks;
};

// Row order matters: the same index picks the row here, the level text and the level name. The
// fixed size rejects a 43rd row at compile time, but a missing one would leave a zeroed entry with
// a null name.
const BuiltIn kBuiltIns[42] = {
    {"Kinetics", 14, 11, 1, 0, 0, 0, 0},        {"Load Out", 14, 11, 1, 0, 0, 0, 0},
    {"Chain Reaction", 14, 11, 1, 0, 1, 0, 0},  {"Cake Walk", 14, 11, 1, 0, 0, 0, 0},
    {"Build", 14, 11, 1, 0, 0, 0, 0},           {"Teamwork", 14, 11, 3, 0, 0, 0, 0},
    {"Rolling Stone", 14, 11, 2, 0, 0, 0, 0},   {"Road Ahead", 30, 13, 1, 0, 1, 0, 0},
    {"One Drop", 14, 11, 2, 0, 0, 0, 0},        {"Team Effort", 25, 20, 2, 0, 0, 0, 0},
    {"Trap Floor", 35, 15, 1, 0, 1, 0, 0},      {"Soft Landings", 20, 25, 2, 0, 0, 0, 2},
    {"One Below", 25, 20, 3, 0, 0, 0, 0},       {"Broken Ladder", 25, 20, 4, 0, 0, 0, 0},
    {"Trouble * 2", 25, 20, 2, 0, 0, 0, 0},     {"Up and Over", 28, 20, 3, 1, 1, 0, 0},
    {"Top Corner", 20, 15, 1, 1, 1, 1, 1},      {"Hunt and Peck", 20, 15, 2, 0, 3, 0, 0},
    {"Workaround", 37, 18, 2, 0, 0, 0, 0},      {"Ladders", 30, 15, 4, 0, 0, 0, 0},
    {"Tumble and Fall", 20, 15, 2, 0, 0, 0, 0}, {"Rollerboulder", 14, 28, 1, 0, 0, 0, 1},
    {"Jack in the Box", 30, 28, 3, 0, 0, 0, 0}, {"Two Chambers", 30, 15, 2, 0, 0, 0, 0},
    {"Bridge of Peril", 30, 15, 2, 0, 2, 0, 0}, {"Build Up", 20, 25, 2, 0, 0, 0, 0},
    {"Push and Drop", 20, 15, 1, 0, 0, 0, 0},   {"High Roller", 25, 18, 3, 0, 0, 0, 0},
    {"Avalanche", 15, 35, 2, 0, 4, 0, 0},       {"One Wrong Move", 28, 21, 2, 0, 2, 0, 0},
    {"Dogpile", 27, 21, 4, 0, 0, 0, 0},         {"River of Gold", 30, 15, 1, 0, 0, 0, 0},
    {"One at a Time", 20, 15, 2, 0, 0, 0, 3},   {"Breather", 25, 25, 4, 0, 0, 0, 0},
    {"Jam Packed", 20, 15, 2, 0, 0, 0, 2},      {"Two Towers", 20, 35, 4, 0, 0, 0, 0},
    {"Abracadabra", 24, 19, 3, 0, 0, 0, 0},     {"Sacrifice", 30, 15, 4, 0, 0, 0, 0},
    {"Spike Me", 20, 15, 2, 0, 0, 0, 0},        {"Careful Release", 40, 15, 2, 0, 0, 0, 0},
    {"Tunnels", 50, 20, 3, 0, 0, 0, 0},         {"Rescue Pyramid", 30, 30, 4, 1, 4, 0, 0},
};

std::string WriteFile(const std::string& folder, const std::string& name,
                      const std::string& bytes) {
    // Binary mode keeps CR LF and bare line feeds exactly as the test wrote them on every
    // platform. The unnamed stream closes at the end of its statement, so the bytes are on disk
    // before the path is returned, and an existing file of that name is replaced.
    const std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::vector<std::string> Pack(const std::string& folder, const std::string& bytes) {
    std::vector<std::string> texts;
    ReadLevelPack(WriteFile(folder, "pack.sq", bytes).c_str(), texts);
    return texts;
}

}  // namespace

TEST(LevelList, BuiltInLevelsLoadWithTheirSizesSquadsAndTools) {
    HeadlessGame game;
    // Stops the test here on a wrong count, since the loop indexes texts and names up to 41.
    ASSERT_EQ(g_game->levelTexts.size(), 42u) << "no level pack beside the program";
    for (int i = 0; i < 42; ++i) {
        const BuiltIn& level = kBuiltIns[i];
        EXPECT_EQ(g_game->levelNames[i], level.name);
        // LoadLevel receives only the text, so the index is set by hand to keep the game's current
        // level in step with it.
        g_game->levelIndex = i;
        g_game->LoadLevel(g_game->levelTexts[i]);
        EXPECT_EQ(g_game->columns, level.width) << level.name;
        EXPECT_EQ(g_game->rows, level.height) << level.name;
        EXPECT_EQ(static_cast<int>(g_game->soldiers.size()), level.soldiers) << level.name;
        // Tool counts live in the global interface and carry over between loads unless LoadLevel
        // sets them: level 2 expects one bullet and level 3 none, so a leftover would show.
        EXPECT_EQ(g_interface.axes, level.axes) << level.name;
        EXPECT_EQ(g_interface.bullets, level.bullets) << level.name;
        EXPECT_EQ(g_interface.rockets, level.rockets) << level.name;
        EXPECT_EQ(g_interface.blocks, level.blocks) << level.name;
        // Each map holds exactly width x height codes.
        std::vector<std::string> fields;
        // SplitString appends, so both vectors are new for each level. The third field holds the
        // map after a four-character prefix; a 14 x 11 level must give 154 codes, and a trailing
        // comma would add an empty one and fail the count.
        SplitString(fields, g_builtinLevelTexts[i], "&");
        std::vector<std::string> codes;
        SplitString(codes, fields[2].substr(4), ",");
        EXPECT_EQ(static_cast<int>(codes.size()), level.width * level.height) << level.name;
        EXPECT_EQ(fields.size(), i == 2 ? 11u : 12u) << level.name;
    }
    // The tunnels' squad starts with the soldier of the selected start code.
    g_game->LoadLevel(g_game->levelTexts[40]);
    // Looks at the raw texts, not the loaded squad: index 40 is "Tunnels" and must contain the
    // code, while its neighbour 39, "Careful Release", must not.
    EXPECT_EQ(std::string(g_builtinLevelTexts[40]).find("5001") != std::string::npos, true);
    EXPECT_EQ(std::string(g_builtinLevelTexts[39]).find("5001"), std::string::npos);
}

TEST(LevelList, PackLinesAreAddedUntilTheFirstEmptyLine) {
    HeadlessGame game;
    struct Case {
        const char* label;
        std::string bytes;
        std::vector<std::string> texts;
    } cases[] = {
        {"three lines, the second empty", "a&name=One\n\nb&name=Two\n", {"a&name=One"}},
        {"CR LF line ends", "a&name=One\r\nb&name=Two\r\n", {"a&name=One", "b&name=Two"}},
        {"last line without an end", "a\nb", {"a", "b"}},
        {"empty file", "", {}},
        {"first line empty", "\na\n", {}},
        {"2,999 characters then more",
         std::string(2999, 'x') + "\nnext\n",
         {std::string(2999, 'x'), "next"}},
        {"3,000 characters ends the pack",
         std::string(3000, 'y') + "\nnext\n",
         {std::string(2999, 'y')}},
    };
    // The two long cases differ by one character: 2,999 fit and reading goes on to "next", while
    // 3,000 yield the first 2,999 and nothing after them.
    for (const Case& c : cases) {
        EXPECT_EQ(Pack(game.folder, c.bytes), c.texts) << c.label;
    }
    // A file that does not exist adds no levels.
    std::vector<std::string> none;
    ReadLevelPack((game.folder + "/missing.sq").c_str(), none);
    EXPECT_TRUE(none.empty());
}

// A pack of more than 64 MB: its levels are read up to the line that would take them past
// 64 MB of text, and a single line that long gives its first 2,999 characters as one level.
TEST(LevelList, HugePackGivesTheLinesThatFit) {
    HeadlessGame game;
    constexpr size_t kLimit = size_t{64} << 20;
    const std::string path = game.folder + "/huge.sq";
    {
        // The inner block closes the stream, so everything is flushed before the pack is read.
        std::ofstream out(path, std::ios::binary);
        const std::string line(2999, 'z');
        out << "first&name=First\r\n";
        // Lines of text past the limit; the first line holds 16 characters.
        for (size_t text = 16; text <= kLimit; text += line.size()) out << line << "\r\n";
    }
    std::vector<std::string> texts;
    ReadLevelPack(path.c_str(), texts);
    // Line ends do not count towards the limit. After the 16 characters of the first line,
    // 67,108,848 remain, room for 22,377 lines of 2,999, so 22,378 levels in all. The loop above
    // writes one line more than that, which must be left out.
    ASSERT_EQ(texts.size(), 1 + (kLimit - 16) / 2999);
    EXPECT_EQ(texts.front(), "first&name=First");
    EXPECT_EQ(texts.back(), std::string(2999, 'z'));

    std::ofstream(path, std::ios::binary) << std::string(kLimit + 100, 'w') << "\nnext\n";
    // Emptied so that no level from the first pack can reach the next comparison.
    texts.clear();
    ReadLevelPack(path.c_str(), texts);
    EXPECT_EQ(texts, std::vector<std::string>{std::string(2999, 'w')});
}

TEST(LevelList, PackBesideTheProgramFollowsTheBuiltInLevels) {
    HeadlessGame game;
    WriteFile(game.folder, "levels.sq",
              "width=1&name=Extra\r\nplain text\n&name=Front\nx&name=A&moves=-1\n");
    // The fixture built its game before the pack existed. The level list is filled during
    // construction, so a new game is needed to pick the file up.
    delete g_game;
    g_game = new CGame();
    // 42 built-in levels plus four pack lines. A line without a name is numbered from one, so
    // index 43 becomes "Level 44".
    ASSERT_EQ(g_game->levelTexts.size(), 46u);
    EXPECT_EQ(g_game->levelTexts[42], "width=1&name=Extra");
    EXPECT_EQ(g_game->levelNames[42], "Extra");
    EXPECT_EQ(g_game->levelNames[43], "Level 44");
    EXPECT_EQ(g_game->levelNames[44], "Level 45");
    EXPECT_EQ(g_game->levelNames[45], "-1");
}

TEST(LevelList, NamesTable) {
    struct Case {
        std::string text;
        int index;
        std::string name;
    } cases[] = {
        {"width=3&name=Bridge", 0, "Bridge"}, {"width=3", 42, "Level 43"},
        {"&name=Front", 5, "Level 6"},        {"&name=Front&name=Back", 5, "Back"},
        {"a&name=X&moves=-1", 1, "-1"},       {"a&name=", 1, ""},
    };
    // A "&name=" at the very start does not count by itself, and the name is what follows the last
    // "=", so a later "&moves=-1" makes it "-1". An empty name stays empty instead of falling back
    // to the number.
    for (const Case& c : cases) EXPECT_EQ(LevelNameFor(c.text, c.index), c.name) << c.text;
}

TEST(LevelList, SplitStringTable) {
    struct Case {
        std::string text;
        std::string delimiters;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a&&b&", "&", {"a", "", "b", ""}},
        {"abc", "&", {"abc"}},
        {"", ",", {""}},
        {"&x", "&", {"", "x"}},
        {"k=v=w", "=", {"k", "v", "w"}},
        {"a,b;c", ",;", {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        // The seeded entry shows that SplitString appends and leaves earlier contents alone. Each
        // delimiter character splits on its own, so three separators in "a&&b&" give four pieces,
        // and an empty text still gives one empty piece.
        std::vector<std::string> pieces = {"kept"};
        SplitString(pieces, c.text, c.delimiters);
        std::vector<std::string> expected = {"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(pieces, expected) << c.text;
    }
}
