// The platform's test mode: off unless a test (or SQUADLINGS_PLATFORM_TEST=1) switches it on.
// Each service keeps its own test hooks in its own header (test_video.h, test_system.h,
// test_audio.h); this one only holds the switch they all read.
#pragma once

namespace plat::test {

// Switches test mode on for the rest of the process.
void Enable();
// Switches it off again (tests that check the real behaviour after a test-mode case).
void Disable();
// True while test mode is on: from Enable(), or from SQUADLINGS_PLATFORM_TEST=1 at start.
bool IsEnabled();

}  // namespace plat::test
