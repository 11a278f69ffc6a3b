/*
 * Hands out 32-bit random numbers from a block of 624 words: `seed` fills it, `refill` renews it
 * whole once it is used up, and the stream operators save and restore it with the place of the
 * next word, so a restored generator continues the same sequence.
 */
#include "platform/core/MersenneTwister.h"

#include <algorithm>
#include <istream>
#include <ostream>

namespace engine {
namespace {

constexpr int kShift = 397;

// The last xor needs no branch: an odd `y` gives `0u - 1u`, all ones, which lets the constant
// through; an even one gives 0, which drops it.
std::uint32_t twist(std::uint32_t upper, std::uint32_t lower, std::uint32_t far) {
    const std::uint32_t y = (upper & 0x80000000u) | (lower & 0x7fffffffu);
    return far ^ (y >> 1) ^ ((0u - (y & 1u)) & 0x9908b0dfu);
}

}  // namespace

void MersenneTwister::seed(std::uint32_t seed) {
    state_[0] = seed;
    for (int i = 1; i < kWords; ++i)
        state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
    next_ = kWords;
}

// Three loops without a modulo, so that the compiler can work on several words at a time.
void MersenneTwister::refill() {
    int i = 0;
    for (; i < kWords - kShift; ++i) state_[i] = twist(state_[i], state_[i + 1], state_[i + kShift]);
    // From i = 227 the far word wraps round: 227 + 397 - 624 = 0, a word the loop above has
    // already renewed, so the loops must keep this order.
    for (; i < kWords - 1; ++i) state_[i] = twist(state_[i], state_[i + 1], state_[i + kShift - kWords]);
    state_[kWords - 1] = twist(state_[kWords - 1], state_[0], state_[kShift - 1]);
    next_ = 0;
}

bool MersenneTwister::operator==(const MersenneTwister& other) const {
    return next_ == other.next_ && std::equal(state_, state_ + kWords, other.state_);
}

std::ostream& operator<<(std::ostream& out, const MersenneTwister& g) {
    const auto flags = out.flags();
    const auto fill = out.fill();
    // Set here so that a caller's hex or fill settings cannot change the saved text.
    out.flags(std::ios_base::dec | std::ios_base::fixed | std::ios_base::left);
    out.fill(' ');
    for (const std::uint32_t word : g.state_) out << word << ' ';
    out << g.next_;
    out.flags(flags);
    out.fill(fill);
    return out;
}

std::istream& operator>>(std::istream& in, MersenneTwister& g) {
    const auto flags = in.flags();
    in.flags(std::ios_base::dec | std::ios_base::skipws);
    std::uint32_t words[MersenneTwister::kWords];
    unsigned long next = 0;
    for (std::uint32_t& word : words) in >> word;
    in >> next;
    in.flags(flags);
    if (!in) return in;
    std::copy(words, words + MersenneTwister::kWords, g.state_);
    // A place past the end hands out the next refill first, as the standard engine does.
    g.next_ = static_cast<int>(std::min<unsigned long>(next, MersenneTwister::kWords));
    return in;
}

}  // namespace engine
