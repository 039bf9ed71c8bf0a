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
    // A wild card on top of a long pile is a gift only when there is still time to use it.
    return !server()->mountCards().isEmpty();
}
