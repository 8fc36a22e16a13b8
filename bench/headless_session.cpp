// Headless session set-up: the time from nothing to a game ready to load a level (test mode,
// temporary folders, the game object and its image table over pictures that are not drawn),
// and the time to take it down again. Prints figures; never fails on speed.
#include "game/headless/headless_session.h"

#include <chrono>
#include <cstdio>

#include "platform/test_system.h"

int main() {
    using Clock = std::chrono::steady_clock;
    const int sessions = 500;
    double openSeconds = 0.0;
    double closeSeconds = 0.0;
    for (int i = 0; i < sessions; ++i) {
        const auto start = Clock::now();
        auto* session = new CHeadlessSession();
        if (!session->Open()) {
            std::printf("no temporary folder for a session\n");
            return 1;
        }
        const auto ready = Clock::now();
        delete session;
        const auto gone = Clock::now();
        openSeconds += std::chrono::duration<double>(ready - start).count();
        closeSeconds += std::chrono::duration<double>(gone - ready).count();
    }
    std::printf("headless session ready in %.1f us, taken down in %.1f us (mean of %d)\n",
                1e6 * openSeconds / sessions, 1e6 * closeSeconds / sessions, sessions);
    std::printf("message boxes recorded: %zu\n", plat::test::MessageBoxes().size());
    return 0;
}
