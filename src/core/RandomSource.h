#pragma once

#include <QtGlobal>
#include <random>

// The app's one source of randomness. Seeding it reproduces a whole offline match.
class RandomSource
{
public:
    // Uniform in [0, 1).
    static double next();
    // Uniform whole number in [0, bound); 0 when bound <= 0.
    static int nextInt(int bound);
    // Reseeds the shared generator.
    static void seed(quint64 s);
    // A fresh seed from the system (the default at start).
    static void seedFromSystem();
};
