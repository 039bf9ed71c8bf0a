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
    // The new meld holds the top card and hand cards: none where no such meld exists.
    return !pile.isEmpty() && RobotPile::mayOpenMeld(rules(), pile.last(), *myCards())
           && createNewCardGameWithCardFromGarbage2(pile.last(), canUseJokerToJustifyGarbagePurchase(false), true);
}

bool BuracoFechadoRobot::verifyToTakeGarbageOneCard()
{
    return !server()->mountCards().isEmpty() && oneCardTakeAllowed(BuracoFechadoScoreUtils::CANASTA);
}
