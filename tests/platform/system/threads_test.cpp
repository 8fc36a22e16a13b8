// Threads and events as the music feeder uses them: auto-reset events that release one wait,
// timed waits, manual-reset events, joining a thread by waiting on it, and handles that fail
// cleanly once closed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/win32_system.h"

namespace {

using namespace w32;
using Clock = std::chrono::steady_clock;

// Argument block shared by both waiting threads. The counter lives in the test's frame and is
// atomic because either thread may raise it, so both threads must be joined before that frame
// ends.
struct Waiter {
    HANDLE event;
    std::atomic<int>* woken;
};

// Counts only a wait that the event satisfied. A lost signal lets the thread end after 5000 ms
// without raising the counter, so the test sees a wrong count instead of hanging.
DWORD WaitOnce(LPVOID p) {
    auto* w = static_cast<Waiter*>(p);
    if (WaitForSingleObject(w->event, 5000) == WAIT_OBJECT_0) w->woken->fetch_add(1);
    return 0;
}

TEST(Events, AutoResetReleasesExactlyOneWaitPerSignal) {
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, "ksoundev0");
    ASSERT_NE(event, nullptr);
    std::atomic<int> woken{0};
    Waiter w{event, &woken};
    HANDLE a = CreateThread(nullptr, 0, WaitOnce, &w, 0, nullptr);
    HANDLE b = CreateThread(nullptr, 0, WaitOnce, &w, 0, nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The threads need not be waiting yet: an auto-reset event stays set until some wait takes it,
    // so a signal sent early is not lost.
    ASSERT_EQ(SetEvent(event), TRUE);
    // One waiter takes the signal; the other stays until the second signal.
    HANDLE threads[2] = {a, b};
    // Which waiter wins is not fixed, so both thread handles are polled in turns of 10 ms and the
    // index of the ended one is kept; 1 - ended is then the other thread (1 gives 0, 0 gives 1).
    // The limit of 4 seconds stays below the 5000 ms wait in WaitOnce, so an end seen here comes
    // from the signal and not from a timeout.
    int ended = -1;
    for (auto start = Clock::now(); ended < 0 && Clock::now() - start < std::chrono::seconds(4);) {
        for (int i = 0; i < 2; ++i) {
            if (WaitForSingleObject(threads[i], 10) == WAIT_OBJECT_0) ended = i;
        }
    }
    ASSERT_GE(ended, 0);
    EXPECT_EQ(woken.load(), 1);
    EXPECT_EQ(WaitForSingleObject(threads[1 - ended], 50), WAIT_TIMEOUT);
    ASSERT_EQ(SetEvent(event), TRUE);
    // Waiting without a limit still returns, because WaitOnce gives up by itself; the count
    // checked next tells a wake-up from a timeout.
    EXPECT_EQ(WaitForSingleObject(threads[1 - ended], INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(woken.load(), 2);
    // Both signals were consumed.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    EXPECT_EQ(CloseHandle(a), TRUE);
    EXPECT_EQ(CloseHandle(b), TRUE);
    EXPECT_EQ(CloseHandle(event), TRUE);
}

TEST(Events, SignalStatesAndTimeouts) {
    struct Case {
        BOOL manualReset;
        BOOL initial;
        DWORD firstWait;
        DWORD secondWait;
    };
    const Case cases[] = {
        {FALSE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
        {FALSE, TRUE, WAIT_OBJECT_0, WAIT_TIMEOUT},  // auto-reset: one wait takes it
        {TRUE, TRUE, WAIT_OBJECT_0, WAIT_OBJECT_0},  // manual: stays signalled
        {TRUE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
    };
    for (const Case& c : cases) {
        HANDLE e = CreateEventA(nullptr, c.manualReset, c.initial, nullptr);
        // The two polls must stay in this order and use a zero timeout: the first may consume the
        // signal, and the second shows whether it did.
        EXPECT_EQ(WaitForSingleObject(e, 0), c.firstWait) << c.manualReset << c.initial;
        EXPECT_EQ(WaitForSingleObject(e, 0), c.secondWait) << c.manualReset << c.initial;
        // With no wait between set and reset, the signal has to be erased by the reset alone, for
        // both kinds of event.
        SetEvent(e);
        ResetEvent(e);
        EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT) << "reset clears";
        CloseHandle(e);
    }
    HANDLE e = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    auto start = Clock::now();
    EXPECT_EQ(WaitForSingleObject(e, 50), WAIT_TIMEOUT);
    // Only the lower bound is checked, since a busy machine may return later than 50 ms but a
    // timed wait must not return early.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(50));
    CloseHandle(e);
}

// The feeder's loop: wait up to 50 ms on each half's event in turn, refill on a signal,
// end when asked. Every signal is seen once.
struct Feeder {
    // The index ties each event to its counter in refills.
    HANDLE halves[2];
    std::atomic<bool> stop{false};
    std::atomic<int> refills[2] = {0, 0};
    // Set by the thread on entry, so the test can tell that the loop is about to run before it
    // changes the priority and sends signals.
    std::atomic<bool> ready{false};
};

DWORD FeedLoop(LPVOID p) {
    auto* f = static_cast<Feeder*>(p);
    f->ready = true;
    // The stop flag is read only between passes over both halves, so the thread may need about two
    // waits of 50 ms, some 100 ms, to end after it is set.
    while (!f->stop) {
        for (int half = 0; half < 2; ++half) {
            if (WaitForSingleObject(f->halves[half], 50) == WAIT_OBJECT_0) f->refills[half]++;
        }
    }
    return 0;
}

TEST(Threads, FeederSeesEverySignalAndJoinsOnWait) {
    Feeder f;
    f.halves[0] = CreateEventA(nullptr, FALSE, FALSE, "ksoundev0");
    f.halves[1] = CreateEventA(nullptr, FALSE, FALSE, "ksoundev02");
    DWORD id = 0;
    HANDLE t = CreateThread(nullptr, 0, FeedLoop, &f, 0, &id);
    ASSERT_NE(t, nullptr);
    EXPECT_NE(id, 0u);
    while (!f.ready) Sleep(0);
    EXPECT_EQ(SetThreadPriority(t, THREAD_PRIORITY_ABOVE_NORMAL), TRUE);
    for (int round = 0; round < 5; ++round) {
        for (int half = 0; half < 2; ++half) {
            // An event holds one signal at most, so setting it twice before the feeder waits would
            // count once. The test therefore waits until the half's counter passes the round
            // number: in round 0 it must reach 1, in round 4 it must reach 5.
            SetEvent(f.halves[half]);
            // Wait for the feeder to take it before the next signal.
            for (auto start = Clock::now(); f.refills[half] <= round;) {
                ASSERT_LT(Clock::now() - start, std::chrono::seconds(5));
                Sleep(1);
            }
        }
    }
    EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_TIMEOUT);  // still running
    // The feeder reads f through a pointer, so it is stopped and joined before the events are
    // closed and f goes out of scope.
    f.stop = true;
    EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(f.refills[0].load(), 5);
    EXPECT_EQ(f.refills[1].load(), 5);
    EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_OBJECT_0);  // an ended thread stays signalled
    EXPECT_EQ(CloseHandle(t), TRUE);
    EXPECT_EQ(CloseHandle(f.halves[0]), TRUE);
    EXPECT_EQ(CloseHandle(f.halves[1]), TRUE);
}

// The delay gives the test time to close the thread handle while the thread is still running.
DWORD SignalLater(LPVOID p) {
    Sleep(30);
    SetEvent(static_cast<HANDLE>(p));
    return 0;
}

TEST(Threads, ClosingARunningThreadLetsItFinish) {
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE t = CreateThread(nullptr, 0, SignalLater, done, 0, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(CloseHandle(t), TRUE);
    // With the thread handle closed, this event is the only evidence that the thread went on.
    // Waiting here also keeps the event open until it has been signalled.
    EXPECT_EQ(WaitForSingleObject(done, 5000), WAIT_OBJECT_0);
    CloseHandle(done);
}

DWORD Nothing(LPVOID) {
    return 0;
}

TEST(Threads, BadAndClosedHandlesFailCleanly) {
    HANDLE e = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE t = CreateThread(nullptr, 0, Nothing, nullptr, 0, nullptr);
    EXPECT_EQ(SetEvent(t), FALSE);  // a thread is not an event
    EXPECT_EQ(ResetEvent(t), FALSE);
    EXPECT_EQ(SetThreadPriority(e, THREAD_PRIORITY_ABOVE_NORMAL), FALSE);
    EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(CloseHandle(t), TRUE);
    EXPECT_EQ(CloseHandle(e), TRUE);
    // No handle is created between the two closes, so a reused value cannot make the second one
    // succeed.
    EXPECT_EQ(CloseHandle(e), FALSE);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_FAILED);
    EXPECT_EQ(SetEvent(e), FALSE);
    EXPECT_EQ(CloseHandle(nullptr), FALSE);
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
    // A suspended start is refused with null rather than ignored, so a caller never gets a running
    // thread where it asked for a paused one.
    EXPECT_EQ(CreateThread(nullptr, 0, Nothing, nullptr, CREATE_SUSPENDED, nullptr), nullptr);
}

// An event closed while another thread waits on it stays alive until that wait returns.
DWORD WaitLong(LPVOID p) {
    return WaitForSingleObject(static_cast<HANDLE>(p), 100);
}

TEST(Threads, ClosingAnEventDuringAWaitIsSafe) {
    HANDLE e = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE t = CreateThread(nullptr, 0, WaitLong, e, 0, nullptr);
    // Gives the thread time to enter its 100 ms wait, so that the close falls inside it.
    Sleep(20);
    EXPECT_EQ(CloseHandle(e), TRUE);
    // Nothing signals the event, so the thread ends by itself once its wait gives up; the join
    // checks that the close neither hung nor lost it.
    EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
    CloseHandle(t);
}

TEST(Threads, SleepZeroYieldsAndSleepWaits) {
    Sleep(0);
    auto start = Clock::now();
    Sleep(20);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(20));
}

}  // namespace
