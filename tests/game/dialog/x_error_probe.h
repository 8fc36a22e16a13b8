// A stand-in for the process's Xlib error handler, to see that nothing replaces or calls it.
// Kept apart from the tests because Xlib's macros (None, Bool) clash with GoogleTest's names.
#pragma once

namespace sqtest {

// Puts the stand-in in place; RestoreXErrorHandler puts back what was there before and says
// whether the stand-in was still in place.
void InstallXErrorProbe();
bool RestoreXErrorHandler();
// How many X errors reached the stand-in.
int XErrorsSeenByProbe();

}  // namespace sqtest
