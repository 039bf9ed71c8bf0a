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
    // Every meld here is a run, and the new meld holds the top card and hand cards: a
    // natural top card without the run neighbours a meld needs among them opens none.
    ICard *top = pile.last();
    if (!top->isJoker()) {
        RobotPile::RunNeighbours around(rules());
        for (const ICard *c : std::as_const(*myCards()))
            around.add(c);
        around.add(top);
        if (!around.mayJoin(top))
            return false;
    }
    return createNewCardGameWithCardFromGarbage2(top, canUseJokerToJustifyGarbagePurchase(false), true);
}

bool BuracoSTBLRobot::verifyToTakeGarbageOneCard()
{
    return !server()->mountCards().isEmpty() && oneCardTakeAllowed(BuracoSTBLScoreUtils::CANASTA);
}
