#pragma once

#include <cstdint>

// The pseudo-random generator of the classic runtime: a 32-bit linear congruential sequence,
// state := state * 134775813 + 1 (mod 2^32). A draw below n advances the state and takes the
// high 32 bits of state * n. Seeding sets the state to the bits of the integer, so the same seed
// always gives the same draws, as they were on the platform where values such as schedule lock
// values were made.
//
// Use an instance of its own wherever a fixed seed is set: seeding a shared generator would make
// the draws of every other user (temporary names among them) predictable.
class ClassicRandom {
public:
    explicit ClassicRandom(std::int32_t seed = 0)
        : state_(static_cast<std::uint32_t>(seed))
    {
    }

    void seed(std::int32_t seed) { state_ = static_cast<std::uint32_t>(seed); }
    std::uint32_t state() const { return state_; }

    // A whole number from 0 to bound - 1 (0 when bound is 0).
    std::uint32_t below(std::uint32_t bound)
    {
        state_ = state_ * 134775813u + 1u;
        return static_cast<std::uint32_t>((std::uint64_t(state_) * bound) >> 32u);
    }

private:
    std::uint32_t state_;
};
