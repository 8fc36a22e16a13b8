// The test-mode switch turns on and off and reads the environment.
#include "platform/test_mode.h"

#include <gtest/gtest.h>

TEST(TestMode, EnableAndDisable) {
    plat::test::Enable();
    EXPECT_TRUE(plat::test::IsEnabled());
    plat::test::Disable();
    EXPECT_FALSE(plat::test::IsEnabled());
}
