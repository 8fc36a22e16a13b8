// The C run-time random generator the game's sequences (level tracks, glints, sound timings)
// were made with. One seed for the process; glibc's rand is never used.
#include <atomic>
#include <cstdint>

#include "platform/crt.h"

namespace plat {
namespace {

std::atomic<uint32_t> g_seed{1};

uint32_t Step(uint32_t seed) {
    return seed * 214013u + 2531011u;
}

}  // namespace

int crt_rand() {
    uint32_t seed = g_seed.load();
    uint32_t next = Step(seed);
    while (!g_seed.compare_exchange_weak(seed, next)) next = Step(seed);
    return static_cast<int>((next >> 16) & CRT_RAND_MAX);
}

unsigned crt_seed() {
    return g_seed.load();
}

void crt_srand(unsigned seed) {
    g_seed.store(static_cast<uint32_t>(seed));
}

}  // namespace plat
