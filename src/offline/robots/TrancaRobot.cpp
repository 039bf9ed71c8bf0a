#include "offline/robots/TrancaRobot.h"

#include "offline/LocalServer.h"

bool TrancaRobot::verifyCardGamesToTakeGarbage()
{
    const CardList &pile = server()->getGarbageCards();
    return !pile.isEmpty() && topExtendsMeld(pile.last());
}

bool TrancaRobot::verifyHandCardsToTakeGarbage()
{
    const CardList &pile = server()->getGarbageCards();
    return !pile.isEmpty() && topMakesMeld(pile.last());
}

bool TrancaRobot::verifyToTakeGarbageOneCard()
{
    return !server()->mountCards().isEmpty();
}

void TrancaRobot::layRedThrees()
{
    // Stops when a lay does not shrink the hand (the guard or the server refused it).
    for (bool laid = true; laid && handRuns();) {
        laid = false;
        for (ICard *c : std::as_const(*myCards()))
            if (c->isRed3()) {
                laid = layMeld(CardList{c}, nullptr);
                break;
            }
    }
}

void TrancaRobot::buyCardFromMount()
{
    CanastaBaseRobot::buyCardFromMount();
    checkStatus();
    layRedThrees();
}

void TrancaRobot::buyDead(bool keepPlaying)
{
    server()->simulateServerSort(11, QStringLiteral("dead1"), false, name());
    checkStatus();
    layRedThrees();
    if (keepPlaying && handRuns())
        makeCardGames();
}

void TrancaRobot::cardBoughtFromGarbage(ICard *)
{
    layRedThrees();
}
