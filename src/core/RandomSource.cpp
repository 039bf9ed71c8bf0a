#include "core/RandomSource.h"

std::mt19937_64 &RandomSource::engine()
{
    static std::mt19937_64 e{std::random_device{}()};
    return e;
}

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
