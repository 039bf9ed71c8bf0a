#include "offline/robots/BuracoSTBLRobot.h"

#include "offline/LocalServer.h"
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
    return !pile.isEmpty() && createNewCardGameWithCardFromGarbage2(pile.last(), canUseJokerToJustifyGarbagePurchase(false), true);
}

bool BuracoSTBLRobot::verifyToTakeGarbageOneCard()
{
    return !server()->mountCards().isEmpty() && oneCardTakeAllowed(BuracoSTBLScoreUtils::CANASTA);
}
