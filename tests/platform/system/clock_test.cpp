// The performance counter and millisecond timer: real monotonic microseconds outside test
// mode, the virtual clock inside it, and millisecond differences that survive a 32-bit wrap.
#include <gtest/gtest.h>
#include <time.h>

#include <cstdint>
#include <thread>

#include "platform/test_mode.h"
#include "platform/test_system.h"
#include "platform/win32_system.h"

namespace {

using namespace w32;

// The engine's millisecond clock: counter * 1000 / frequency in signed 64 bits, cut to 32.
uint32_t EngineMilliseconds() {
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return static_cast<uint32_t>(c.QuadPart * 1000 / f.QuadPart);
}

class RealClock : public ::testing::Test {
protected:
    void SetUp() override { plat::test::Disable(); }
};

class VirtualClock : public ::testing::Test {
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

TEST(Clock, FrequencyIsMicrosecondsAndNullIsRefused) {
    LARGE_INTEGER f{};
    ASSERT_EQ(QueryPerformanceFrequency(&f), TRUE);
    EXPECT_EQ(f.QuadPart, 1000000);
    EXPECT_EQ(QueryPerformanceFrequency(nullptr), FALSE);
    EXPECT_EQ(QueryPerformanceCounter(nullptr), FALSE);
}

TEST_F(RealClock, CounterFollowsTheMonotonicClockInMicroseconds) {
    timespec before{}, after{};
    LARGE_INTEGER c{};
    clock_gettime(CLOCK_MONOTONIC, &before);
    ASSERT_EQ(QueryPerformanceCounter(&c), TRUE);
    clock_gettime(CLOCK_MONOTONIC, &after);
    int64_t lo = static_cast<int64_t>(before.tv_sec) * 1000000 + before.tv_nsec / 1000;
    int64_t hi = static_cast<int64_t>(after.tv_sec) * 1000000 + after.tv_nsec / 1000;
    EXPECT_GE(c.QuadPart, lo);
    EXPECT_LE(c.QuadPart, hi);
}

TEST_F(RealClock, CounterAndTimerNeverGoBackAndMoveWithRealTime) {
    LARGE_INTEGER previous{};
    QueryPerformanceCounter(&previous);
    uint32_t startMs = timeGetTime();
    for (int i = 0; i < 100000; ++i) {
        LARGE_INTEGER now{};
        QueryPerformanceCounter(&now);
        ASSERT_GE(now.QuadPart, previous.QuadPart);
        previous = now;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Unsigned 32-bit differences, as the engine takes them.
    EXPECT_GE(static_cast<uint32_t>(timeGetTime() - startMs), 30u);
    LARGE_INTEGER later{};
    QueryPerformanceCounter(&later);
    EXPECT_GE(later.QuadPart - previous.QuadPart, 30000);
}

TEST_F(RealClock, TimerAgreesWithTheCounter) {
    uint32_t fromCounter = EngineMilliseconds();
    uint32_t fromTimer = timeGetTime();
    EXPECT_LE(static_cast<uint32_t>(fromTimer - fromCounter), 5u);
}

TEST_F(VirtualClock, StandsStillInRealTimeAndMovesOnlyWhenAdvanced) {
    uint32_t t0 = timeGetTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(timeGetTime(), t0);
    plat::test::AdvanceClock(7);
    EXPECT_EQ(timeGetTime() - t0, 7u);
    LARGE_INTEGER c{};
    QueryPerformanceCounter(&c);
    EXPECT_EQ(c.QuadPart, plat::test::ClockMicroseconds());
    EXPECT_EQ(c.QuadPart, 7000);
}

TEST_F(VirtualClock, EachSwapAdvancesOneFrameTime) {
    EXPECT_EQ(plat::test::FrameTimeMs(), 20u);
    for (int frame = 1; frame <= 5; ++frame) {
        plat::test::OnSwap();
        EXPECT_EQ(EngineMilliseconds(), static_cast<uint32_t>(frame * 20));
    }
    plat::test::SetFrameTimeMs(35);
    plat::test::OnSwap();
    EXPECT_EQ(timeGetTime(), 135u);
}

TEST_F(VirtualClock, SwapOutsideTestModeLeavesItAlone) {
    plat::test::Disable();
    plat::test::OnSwap();
    plat::test::Enable();
    EXPECT_EQ(plat::test::ClockMicroseconds(), 0);
}

// Differences of the cut 32-bit values stay right across a wrap of the millisecond count.
TEST_F(VirtualClock, DifferencesSurviveTheThirtyTwoBitWrap) {
    struct Case {
        uint64_t startMs;
        uint32_t stepMs;
    };
    const Case cases[] = {
        {0, 20},
        {0xFFFFFFFFull - 5, 20},
        {0xFFFFFFFFull, 1},
        {(uint64_t{7} << 32) - 1, 35},
        {uint64_t{1} << 40, 1000},
    };
    for (const Case& c : cases) {
        plat::test::SetClockMs(c.startMs);
        uint32_t a = EngineMilliseconds();
        uint32_t ta = timeGetTime();
        plat::test::AdvanceClock(c.stepMs);
        EXPECT_EQ(static_cast<uint32_t>(EngineMilliseconds() - a), c.stepMs) << c.startMs;
        EXPECT_EQ(static_cast<uint32_t>(timeGetTime() - ta), c.stepMs) << c.startMs;
        EXPECT_EQ(a, static_cast<uint32_t>(c.startMs)) << c.startMs;
    }
}

// A wait loop with nothing advancing the clock (a frame time below the engine's pacing)
// must still end: the clock creeps forward by 1 ms after a long run of idle reads.
TEST_F(VirtualClock, IdleReadsCannotHangAWaitLoop) {
    uint32_t t0 = timeGetTime();
    uint64_t reads = 0;
    while (timeGetTime() == t0) {
        ++reads;
        ASSERT_LT(reads, uint64_t{4} * plat::test::kIdleReadsPerMillisecond);
    }
    EXPECT_EQ(timeGetTime() - t0, 1u);
    // The first read and the one that saw the advance are not counted.
    EXPECT_EQ(reads, uint64_t{plat::test::kIdleReadsPerMillisecond} - 2);
}

}  // namespace
