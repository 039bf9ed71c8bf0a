#include "offline/robots/BuracoSTBLRobot.h"

#include "offline/LocalServer.h"
#include "offline/robots/RobotPile.h"
#include "rules/BuracoSTBLScoreUtils.h"
#include "rules/MeldRules.h"

bool BuracoSTBLRobot::verifyCardGamesToTakeGarbage()
{
    const CardList &pile = server()->getGarbageCards();
    return !pile.isEmpty() && improveCardGameWithCardFromGarbage2(pile.last(), true);
}

bool BuracoSTBLRobot::verifyHandCardsToTakeGarbage()
{
    const CardList &pile = server()->getGarbageCards();
    if (pile.isEmpty())
        return false;
    // The new meld holds the top card and hand cards: none where no such meld exists.
    ICard *top = pile.last();
    return RobotPile::mayOpenMeld(rules(), top, *myCards())
           && createNewCardGameWithCardFromGarbage2(top, canUseJokerToJustifyGarbagePurchase(false), true);
}

bool BuracoSTBLRobot::verifyToTakeGarbageOneCard()
{
    return !server()->mountCards().isEmpty() && oneCardTakeAllowed(BuracoSTBLScoreUtils::CANASTA);
}
