#pragma once

#include <QString>

// The hand sort pattern in use, loaded once at start.
class CardHandler
{
public:
    static inline QString currentSortPattern = QStringLiteral("suit");
    // Reads "sortCard"; when absent, uses "suit" and stores it.
    static void loadCurrentSortPattern();
};
