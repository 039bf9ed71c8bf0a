#pragma once

#include <QString>

// The display card. For now it holds the stored card back, loaded once at start
// after the store is open; the card sprite comes with the table view.
class Card
{
public:
    // Current card back number (1..10).
    static inline int currentBack = 1;
    // Reads "cardBackside"; absent or 0 selects back 1, which is stored.
    static void loadShared();
    static void selectBack(int back);
};
