// The allocator as the engine tunes it once a GL window exists: the software renderer's 68 KB
// working blocks, taken and freed many times a frame, come from the heap (no mapping made and
// unmade each frame), a picture upload's half megabyte is mapped on its own and so goes back
// when freed, and ReleaseFreedMemory gives the pages of freed heap blocks back.
#include <gtest/gtest.h>

#include "tests/engine/gl/gl_test_support.h"
#include "tests/support/heap_pages.h"

namespace {

class AllocatorInAWindow : public sqtest::WindowTest {
protected:
    void SetUp() override {
        if (!sqtest::kSystemAllocator) GTEST_SKIP() << "the sanitizer's allocator is in use";
        sqtest::WindowTest::SetUp();
    }
};

TEST_F(AllocatorInAWindow, RendererBlocksComeFromTheHeapAndPictureUploadsAreMapped) {
    // More than the heap could hold free: at 68 KB, 14 MB; at 520 KB, 21 MB.
    EXPECT_EQ(sqtest::MappedOnTheirOwn(68 * 1024, 200), 0);
    EXPECT_EQ(sqtest::MappedOnTheirOwn(100 * 1024, 140), 0);
    EXPECT_GE(sqtest::MappedOnTheirOwn(520 * 1024, 40), 20);
}

TEST_F(AllocatorInAWindow, ReleaseFreedMemoryGivesFreedHeapPagesBack) {
    // Smaller than any mapping limit, so these are heap blocks whatever the limit.
    const sqtest::FreedHeapBlocks freed(8, 24 * 1024);
    ASSERT_GE(freed.Resident(), 8 * freed.PagesEach());
    KGraphic::ReleaseFreedMemory();
    EXPECT_EQ(freed.Resident(), 0);
}

}  // namespace
