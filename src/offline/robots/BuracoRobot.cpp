#include "offline/robots/BuracoRobot.h"

#include "offline/LocalServer.h"

bool BuracoRobot::verifyCardGamesToTakeGarbage()
{
    const CardList &pile = server()->getGarbageCards();
    return !pile.isEmpty() && topExtendsMeld(pile.last());
}

bool BuracoRobot::verifyHandCardsToTakeGarbage()
{
    const CardList &pile = server()->getGarbageCards();
    return !pile.isEmpty() && topMakesMeld(pile.last());
}

bool BuracoRobot::verifyToTakeGarbageOneCard()
{
    // No take once the stock is empty: the hand ends before the pile could be used.
    return !server()->mountCards().isEmpty();
}
