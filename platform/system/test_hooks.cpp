// Puts every test hook of the system services back to its start state, so one test's clock,
// overrides or records never leak into the next.
#include "platform/test_system.h"

namespace plat::test {

void ResetSystem() {
    SetClockMs(0);
    SetFrameTimeMs(20);
    SetModulePath(nullptr);
    SetDocumentsFolder(nullptr);
    ClearMessageBoxes();
    ClearOpenedPages();
}

}  // namespace plat::test
