#include "offline/robots/BuracoFechadoRobot.h"

#include "offline/LocalServer.h"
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
    return !pile.isEmpty() && createNewCardGameWithCardFromGarbage2(pile.last(), canUseJokerToJustifyGarbagePurchase(false), true);
}

bool BuracoFechadoRobot::verifyToTakeGarbageOneCard()
{
    return !server()->mountCards().isEmpty() && oneCardTakeAllowed(BuracoFechadoScoreUtils::CANASTA);
}
