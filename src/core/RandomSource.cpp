#include "core/RandomSource.h"

#include <array>
#include <cstdint>

namespace {

// The 64-bit Mersenne Twister, draw for draw the numbers of std::mt19937_64, its state
// turned over one word at a time, each just before it is drawn, rather than all 312 at
// the first draw of a round: a seeded match draws a hundred numbers or so, and the words
// it never reaches are never turned. (A word's new value reads the old value of the word
// after it and, for the words of the second half, the new value of a word before it, so
// turning them in drawing order is the same as turning them all at once.)
class Twister
{
public:
    using result_type = std::uint64_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return ~result_type(0); }

    // Seeded from the system at the first draw, unless seeded before. (Nothing to make
    // at start-up: the generator is there from the first call of any static's making.)
    constexpr Twister() = default;

    void seed(result_type s)
    {
        x[0] = s;
        for (std::size_t i = 1; i < N; ++i)
            x[i] = 6364136223846793005ULL * (x[i - 1] ^ (x[i - 1] >> 62)) + i;
        at = N; // the first draw starts a round
    }

    result_type operator()()
    {
        if (at >= N) {
            if (at > N)
                seed(std::random_device{}());
            at = 0;
        }
        turn(at);
        result_type z = x[at++];
        z ^= (z >> 29) & 0x5555555555555555ULL;
        z ^= (z << 17) & 0x71d67fffeda60000ULL;
        z ^= (z << 37) & 0xfff7eee000000000ULL;
        z ^= z >> 43;
        return z;
    }

private:
    static constexpr std::size_t N = 312, M = 156;
    static constexpr result_type UPPER = ~result_type(0) << 31, LOWER = ~UPPER;
    static constexpr result_type MATRIX = 0xb5026f5aa96619e9ULL;

    void turn(std::size_t i)
    {
        const result_type y = (x[i] & UPPER) | (x[i + 1 < N ? i + 1 : 0] & LOWER);
        x[i] = x[i < N - M ? i + M : i + M - N] ^ (y >> 1) ^ ((y & 1) ? MATRIX : 0);
    }

    std::array<result_type, N> x{};
    std::size_t at = N + 1; // the word drawn next (N: a new round starts; N + 1: not seeded)
};

constinit Twister shared;

Twister &engine()
{
    return shared;
}

} // namespace

double RandomSource::next()
{
    // 53 random bits: exactly representable, strictly below 1.
    return double(engine()() >> 11) * (1.0 / 9007199254740992.0);
}

int RandomSource::nextInt(int bound)
{
    if (bound <= 0)
        return 0;
    std::uniform_int_distribution<int> d(0, bound - 1);
    return d(engine());
}

void RandomSource::seed(quint64 s)
{
    engine().seed(s);
}

void RandomSource::seedFromSystem()
{
    engine().seed(std::random_device{}());
}
