// The test-mode switch. Reading the environment once keeps end-to-end runs of the real
// program (SQUADLINGS_PLATFORM_TEST=1) in test mode from the first call on.
#include "platform/test_mode.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace plat::test {
namespace {

bool FromEnvironment() {
    const char* v = std::getenv("SQUADLINGS_PLATFORM_TEST");
    return v != nullptr && std::strcmp(v, "1") == 0;
}

std::atomic<bool>& Flag() {
    static std::atomic<bool> flag{FromEnvironment()};
    return flag;
}

}  // namespace

void Enable() {
    Flag().store(true);
}
void Disable() {
    Flag().store(false);
}
bool IsEnabled() {
    return Flag().load();
}

}  // namespace plat::test
