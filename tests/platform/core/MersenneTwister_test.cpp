#include "platform/core/MersenneTwister.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

namespace {

using engine::MersenneTwister;

template <class G>
std::string textOf(const G& g) {
    std::ostringstream out;
    out << g;
    return out.str();
}

// The run's numbers must be the standard engine's, refill after refill, whatever the seed.
TEST(MersenneTwisterTest, DrawsTheStandardEnginesNumbers) {
    for (const std::uint32_t seed : {0u, 1u, 5489u, 20261223u, 0xffffffffu}) {
        std::mt19937 standard(seed);
        MersenneTwister ours(seed);
        for (int i = 0; i < 3 * MersenneTwister::kWords + 7; ++i)
            ASSERT_EQ(ours(), standard()) << "seed " << seed << ", draw " << i;
    }
    std::mt19937 standard(7);
    MersenneTwister ours(7);
    ours.seed(11);  // seeding again starts over
    standard.seed(11);
    for (int i = 0; i < 1000000; ++i) ASSERT_EQ(ours(), standard()) << "draw " << i;
}

// A replay keeps the state as text: each engine reads the other's, on either side of a refill.
TEST(MersenneTwisterTest, WritesAndReadsTheStandardEnginesText) {
    std::mt19937 standard(42);
    MersenneTwister ours(42);
    for (const int draws : {0, 1, MersenneTwister::kWords - 1, 1, 300}) {
        for (int i = 0; i < draws; ++i) {
            standard();
            ours();
        }
        SCOPED_TRACE(draws);
        ASSERT_EQ(textOf(ours), textOf(standard));
        MersenneTwister read;
        std::istringstream in(textOf(standard));
        ASSERT_TRUE(in >> read);
        EXPECT_EQ(read, ours);
        std::mt19937 back;
        std::istringstream again(textOf(ours));
        ASSERT_TRUE(again >> back);
        EXPECT_EQ(back, standard);
    }
}

// Damaged text is refused and leaves the state as it was; a place past the end refills first, as the
// standard engine does with it.
TEST(MersenneTwisterTest, DamagedTextIsRefused) {
    const MersenneTwister before(3);
    std::string full = textOf(before);
    for (const std::string& damaged : {std::string(), full.substr(0, full.size() / 2), "x" + full}) {
        MersenneTwister g(3);
        std::istringstream in(damaged);
        EXPECT_FALSE(in >> g) << damaged.substr(0, 20);
        EXPECT_EQ(g, before);
    }
    const std::string pastTheEnd = full.substr(0, full.rfind(' ')) + " 700";
    MersenneTwister ours;
    std::mt19937 standard;
    std::istringstream a(pastTheEnd), b(pastTheEnd);
    ASSERT_TRUE(a >> ours);
    ASSERT_TRUE(b >> standard);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(ours(), standard());
}

}  // namespace
