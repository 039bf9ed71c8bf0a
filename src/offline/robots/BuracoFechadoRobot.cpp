#include "offline/robots/BuracoFechadoRobot.h"

#include "offline/LocalServer.h"
#include "offline/robots/RobotPile.h"
#include "rules/BuracoFechadoScoreUtils.h"
#include "rules/MeldRules.h"

bool BuracoFechadoRobot::verifyCardGamesToTakeGarbage()
{
    const CardList &pile = server()->getGarbageCards();
    return !pile.isEmpty() && improveCardGameWithCardFromGarbage2(pile.last(), true);
}

bool BuracoFechadoRobot::verifyHandCardsToTakeGarbage()
{
    const CardList &pile = server()->getGarbageCards();
    if (pile.isEmpty())
        return false;
    // The new meld holds the top card and hand cards: none where no such meld exists.
    // Here it is a run of the top card's suit or (with a big pile) a meld of its number,
    // a wild card of the hand joining only where the pile allows one.
    ICard *top = pile.last();
    const bool useJoker = canUseJokerToJustifyGarbagePurchase(false);
    return RobotPile::mayOpenMeld(rules(), top, *myCards()) && RobotPile::mayOpenRunOrRank(top, *myCards(), useJoker)
           && createNewCardGameWithCardFromGarbage2(top, useJoker, true);
}

bool BuracoFechadoRobot::verifyToTakeGarbageOneCard()
{
    return !server()->mountCards().isEmpty() && oneCardTakeAllowed(BuracoFechadoScoreUtils::CANASTA);
}
