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
    // Here it is a run of the top card and the hand's cards of its suit (a wild card of
    // the hand joining only where the pile allows one). Where every meld is a run, the
    // run test (its neighbours among fewer cards) says no wherever the test of any meld
    // does: that one is not read then.
    ICard *top = pile.last();
    const bool useJoker = canUseJokerToJustifyGarbagePurchase(false);
    const MeldVariant &v = rules().variant();
    const bool runsOnly = !v.sameRankMelds && !v.allWildMelds;
    return (runsOnly || RobotPile::mayOpenMeld(rules(), top, *myCards()))
           && RobotPile::mayOpenRun(rules(), top, *myCards(), useJoker)
           && createNewCardGameWithCardFromGarbage2(top, useJoker, true);
}

bool BuracoSTBLRobot::verifyToTakeGarbageOneCard()
{
    return !server()->mountCards().isEmpty() && oneCardTakeAllowed(BuracoSTBLScoreUtils::CANASTA);
}
