// Message boxes in test mode: recorded with their caption and text, answered OK, never shown.
#include <gtest/gtest.h>

#include <string>

#include "platform/test_mode.h"
#include "platform/test_system.h"
#include "platform/win32_system.h"

namespace {

using namespace w32;

// Both tests read one record kept by the platform layer, so it is emptied before and after each
// test, and test mode is on before the first box is raised.
class MessageBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        plat::test::Enable();
        plat::test::ResetSystem();
    }
    void TearDown() override {
        plat::test::ResetSystem();
        plat::test::Disable();
    }
};

TEST_F(MessageBoxes, AreRecordedInOrderAndAnsweredOk) {
    struct Case {
        HWND owner;
        const char* caption;
        const char* text;
        UINT type;
        // What the record should hold, which differs from the input only for null: a null caption
        // is kept as "Error", a null text as "".
        const char* recordedCaption;
        const char* recordedText;
    };
    // A made-up handle: the checks ask only whether the owner was null.
    HWND someWindow = reinterpret_cast<HWND>(uintptr_t{0x1000});
    const Case cases[] = {
        {someWindow, "Could not make  openGL Context", "OpenGl error", MB_OK,
         "Could not make  openGL Context", "OpenGl error"},
        {nullptr, "error", "error could not detect ogg file", MB_OK, "error",
         "error could not detect ogg file"},
        {nullptr, nullptr, nullptr, MB_ICONERROR, "Error", ""},  // Windows' default caption
    };
    // MessageBoxA takes the text before the caption, the reverse of the order in Case.
    for (const Case& c : cases) EXPECT_EQ(MessageBoxA(c.owner, c.text, c.caption, c.type), IDOK);
    auto boxes = plat::test::MessageBoxes();
    // Ends the test on a wrong count, since the loop indexes cases by the record's size.
    ASSERT_EQ(boxes.size(), std::size(cases));
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].caption, cases[i].recordedCaption) << i;
        EXPECT_EQ(boxes[i].text, cases[i].recordedText) << i;
        EXPECT_EQ(boxes[i].type, cases[i].type) << i;
        EXPECT_EQ(boxes[i].hadOwner, cases[i].owner != nullptr) << i;
    }
    plat::test::ClearMessageBoxes();
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

TEST_F(MessageBoxes, TheRecordKeepsOnlyTheLatestBoxes) {
    for (int i = 0; i < 300; ++i) {
        const std::string text = std::to_string(i);
        EXPECT_EQ(MessageBoxA(nullptr, text.c_str(), "box", MB_OK), IDOK);
    }
    const auto boxes = plat::test::MessageBoxes();
    ASSERT_EQ(boxes.size(), 256u);
    // 300 boxes less the 256 kept drops texts 0 to 43, so the oldest left is 44.
    EXPECT_EQ(boxes.front().text, "44");
    EXPECT_EQ(boxes.back().text, "299");
}

}  // namespace
