// The C run-time generator the game's sequences depend on: its known first values, reseeding,
// its range, and that concurrent callers never repeat a step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include "platform/crt.h"

namespace {

TEST(CrtRand, KnownSequences) {
    struct Case {
        unsigned seed;
        std::vector<int> first;
    };
    const Case cases[] = {
        {1, {41, 18467, 6334, 26500, 19169}},
        {0, {38, 7719, 21238, 2437, 8855}},
        {0xFFFFFFFFu, {35, 29739, 3374, 11141, 31308}},
    };
    for (const Case& c : cases) {
        plat::crt_srand(c.seed);
        for (size_t i = 0; i < c.first.size(); ++i) {
            EXPECT_EQ(plat::crt_rand(), c.first[i]) << "seed " << c.seed << " value " << i;
        }
    }
}

TEST(CrtRand, ReseedingRestartsAndValuesStayInRange) {
    plat::crt_srand(12345);
    std::vector<int> a;
    for (int i = 0; i < 1000; ++i) a.push_back(plat::crt_rand());
    plat::crt_srand(12345);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(plat::crt_rand(), a[i]) << i;
    EXPECT_TRUE(std::all_of(a.begin(), a.end(), [](int v) { return v >= 0 && v <= 0x7FFF; }));
    EXPECT_GT(*std::max_element(a.begin(), a.end()), 0x7000);  // uses the whole range
    EXPECT_EQ(plat::CRT_RAND_MAX, 0x7FFF);
}

// Two threads drawing at once take distinct steps: together they see exactly the values of
// one thread drawing them all, in some interleaving.
TEST(CrtRand, ConcurrentCallersShareOneSequence) {
    constexpr int kPerThread = 20000;
    plat::crt_srand(7);
    std::multiset<int> expected;
    for (int i = 0; i < 2 * kPerThread; ++i) expected.insert(plat::crt_rand());
    plat::crt_srand(7);
    std::vector<int> a, b;
    std::thread ta([&] {
        for (int i = 0; i < kPerThread; ++i) a.push_back(plat::crt_rand());
    });
    std::thread tb([&] {
        for (int i = 0; i < kPerThread; ++i) b.push_back(plat::crt_rand());
    });
    ta.join();
    tb.join();
    std::multiset<int> seen(a.begin(), a.end());
    seen.insert(b.begin(), b.end());
    EXPECT_EQ(seen, expected);
}

}  // namespace
