// The interface's fixed text buffers: tool counts, the level title and the level-select
// labels stay inside their buffers with long names and big counts, and say so when cut.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "game/ui/interface_layout.h"

namespace {

// A buffer with guard bytes behind it, so a write past its end shows.
template <size_t N>
struct Guarded {
    char text[N];
    char guard[16];
    Guarded() {
        std::memset(text, '#', N);
        std::memset(guard, 'G', sizeof guard);
    }
    bool GuardIntact() const {
        for (char c : guard)
            if (c != 'G') return false;
        return true;
    }
};

TEST(TextBuffers, ToolCountsFitFiveCharacters) {
    struct Case {
        int count;
        const char* text;
    };
    const Case cases[] = {{0, "x0"},      {7, "x7"},        {42, "x42"},       {999, "x999"},
                          {1000, "x999"}, {123456, "x999"}, {INT_MAX, "x999"}, {-1, "x-1"},
                          {-99, "x-99"},  {-100, "x-99"},   {INT_MIN, "x-99"}};
    for (const Case& c : cases) {
        Guarded<kToolCountBuffer> b;
        FormatToolCount(b.text, c.count);
        EXPECT_STREQ(b.text, c.text) << c.count;
        EXPECT_TRUE(b.GuardIntact()) << c.count;
    }
}

TEST(TextBuffers, LevelTitleFitsThirtyTwoCharacters) {
    struct Case {
        int number;
        std::string name;
        std::string text;
    };
    const std::string longName(300, 'N');
    const Case cases[] = {
        {7, "Rolling Stone", "7. Rolling Stone"},
        {43, "Level 43", "43. Level 43"},
        {1, "", "1. "},
        // 31 characters exactly still fit whole.
        {10, std::string(27, 'a'), "10. " + std::string(27, 'a')},
        // One more and the title is cut, ending in "...".
        {10, std::string(28, 'a'), "10. " + std::string(24, 'a') + "..."},
        {12, longName, "12. " + std::string(24, 'N') + "..."},
        {INT_MAX, longName, "2147483647. " + std::string(16, 'N') + "..."},
        {INT_MIN, "x", "-2147483648. x"},
    };
    for (const Case& c : cases) {
        Guarded<kLevelTitleBuffer> b;
        FormatLevelTitle(b.text, c.number, c.name);
        EXPECT_EQ(std::string(b.text), c.text) << c.number;
        EXPECT_LE(std::strlen(b.text), kLevelTitleBuffer - 1);
        EXPECT_TRUE(b.GuardIntact());
    }
}

TEST(TextBuffers, ButtonLabelsShowFifteenCharacters) {
    struct Case {
        std::string label;
        std::string text;
    };
    const Case cases[] = {
        {"Careful Release", "Careful Release"},
        {"Jack in the Box", "Jack in the Box"},
        {"", ""},
        {"Careful Releases", "Careful Rele..."},
        {std::string(500, 'z'), std::string(12, 'z') + "..."},
    };
    for (const Case& c : cases) {
        Guarded<kButtonLabelBuffer> b;
        FormatButtonLabel(b.text, c.label);
        EXPECT_EQ(std::string(b.text), c.text);
        EXPECT_TRUE(b.GuardIntact());
    }
}

TEST(TextBuffers, CreditLinesFitTheirBufferAndTheWindowedScreen) {
    for (int line = 0; line < 2; ++line) {
        const size_t length = std::strlen(CreditLine(line));
        EXPECT_GT(length, 0u);
        EXPECT_LT(length, kCreditBuffer);
        // 8-point glyphs advance at most 8 pixels; the notice starts at x 346 windowed.
        EXPECT_LT(8 + 8 * length, 346u);
    }
    EXPECT_STRNE(CreditLine(0), CreditLine(1));
}

}  // namespace
