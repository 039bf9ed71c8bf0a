#pragma once

#include <QString>

// The table felt in use, loaded once at start.
class TableBackground
{
public:
    static inline int currentBackground = 1;
    // Reads "tableBackground"; absent or 0 gives 1 (nothing is stored then).
    static void loadShared();
};
