// The performance counter and the millisecond timer: CLOCK_MONOTONIC in microseconds, or the
// virtual clock of test mode, which only AdvanceClock and the swap move. Never wall-clock
// time, which can jump back.
#include <time.h>

#include <atomic>
#include <cstdint>

#include "platform/test_mode.h"
#include "platform/test_system.h"
#include "platform/win32_system.h"

namespace {

// Supplies the time behind the performance counter and timeGetTime, both through NowMicroseconds,
// which picks the monotonic clock or, in test mode, an atomic counter. That counter moves when it
// is advanced or set directly, by the frame time on a swap, and by 1 ms after enough reads in a
// row without an advance.
constexpr int64_t kMicrosecondsPerSecond = 1000000;
constexpr uint32_t kDefaultFrameTimeMs = 20;

std::atomic<int64_t> g_virtualMicroseconds{0};
std::atomic<uint32_t> g_frameTimeMs{kDefaultFrameTimeMs};
std::atomic<uint32_t> g_idleReads{0};

int64_t MonotonicMicroseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * kMicrosecondsPerSecond + ts.tv_nsec / 1000;
}

void AdvanceMicroseconds(int64_t us) {
    g_idleReads.store(0);
    g_virtualMicroseconds.fetch_add(us);
}

// The read that reaches the limit moves time itself, so a loop that only polls the clock still
// ends. The advance also resets the count.
int64_t ReadVirtualMicroseconds() {
    if (g_idleReads.fetch_add(1) + 1 >= plat::test::kIdleReadsPerMillisecond)
        AdvanceMicroseconds(1000);
    return g_virtualMicroseconds.load();
}

int64_t NowMicroseconds() {
    if (plat::test::IsEnabled()) return ReadVirtualMicroseconds();
    return MonotonicMicroseconds();
}

}  // namespace

namespace w32 {

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (frequency == nullptr) return FALSE;
    frequency->QuadPart = kMicrosecondsPerSecond;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* counter) {
    if (counter == nullptr) return FALSE;
    counter->QuadPart = NowMicroseconds();
    return TRUE;
}

DWORD timeGetTime() {
    // Keeps the low 32 bits, so the value wraps to 0 after 4294967296 ms, about 49.7 days.
    return static_cast<DWORD>(static_cast<uint64_t>(NowMicroseconds() / 1000));
}

}  // namespace w32

namespace plat::test {

void AdvanceClock(uint32_t ms) {
    AdvanceMicroseconds(static_cast<int64_t>(ms) * 1000);
}

void SetClockMs(uint64_t ms) {
    g_idleReads.store(0);
    g_virtualMicroseconds.store(static_cast<int64_t>(ms) * 1000);
}

// Does not count as an idle read, unlike NowMicroseconds in test mode, so looking never moves the
// clock.
int64_t ClockMicroseconds() {
    return g_virtualMicroseconds.load();
}

void SetFrameTimeMs(uint32_t ms) {
    g_frameTimeMs.store(ms);
}

uint32_t FrameTimeMs() {
    return g_frameTimeMs.load();
}

void OnSwap() {
    if (!IsEnabled()) return;
    AdvanceClock(g_frameTimeMs.load());
}

}  // namespace plat::test
