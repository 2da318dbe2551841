#pragma once

#include <cstdint>
#include <span>

// The demo data's own pseudo-random generator (a PCG32): the same seed and stream give the same
// draws on every machine and with every standard library, so the same seed gives the same
// database. Each part of the generation draws from a stream of its own, so that a change in one
// part does not reshuffle the others.
class DemoRandom {
public:
    DemoRandom(std::uint64_t seed, std::uint64_t stream)
        : increment_((stream << 1u) | 1u)
    {
        next();
        state_ += seed;
        next();
    }

    std::uint32_t next()
    {
        const std::uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + increment_;
        const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rotation = static_cast<std::uint32_t>(old >> 59u);
        return (xorShifted >> rotation) | (xorShifted << ((0u - rotation) & 31u));
    }

    // A whole number from low to high, both included.
    int between(int low, int high)
    {
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low + 1);
        return low + static_cast<int>((static_cast<std::uint64_t>(next()) * span) >> 32u);
    }

    // True with the given probability.
    bool chance(double probability) { return next() < probability * 4294967296.0; }

    template <typename T> const T& pick(std::span<const T> items)
    {
        return items[static_cast<std::size_t>(between(0, static_cast<int>(items.size()) - 1))];
    }

private:
    std::uint64_t state_ = 0;
    std::uint64_t increment_;
};
