#pragma once

#include "offline/robots/CanastaBaseRobot.h"

// The computer player of Buraco. It takes the whole pile when it is big, when every card
// of a short hand would feed the opponents, when the pile alone holds a meld, when pile
// cards raise a side meld, or when a suit's best meld of hand and pile uses a pile card;
// then it melds without laying the top card.
class BuracoRobot : public CanastaBaseRobot
{
public:
    using CanastaBaseRobot::CanastaBaseRobot;

    bool requiresCleanCanasta() const override { return true; }
    bool needToJustifyGarbagePurchase() const override { return false; }
    bool verifyToTakeGarbage() override;
    bool verifyCardGamesToTakeGarbage() override;
    bool verifyHandCardsToTakeGarbage() override;
    bool verifyToTakeGarbageOneCard() override;
    void tryToImproveCardGames() override { improveOwnMelds(); }
    void tryToCreateNewCardGames() override { createOwnMelds(); }
    void tryToMakeAnotherCardGames() override { goingOutPlan(); }
    // The card whose code was taken from the pile never goes, whatever exclude says.
    QString getBestCardToDiscard(const QString &cardFromMount, bool) override { return rankedDiscard(cardFromMount); }
    // Wild cards start at 3; 1 for each meld a card is in; threats of 100, 50, 20, 1.
    DiscardTable discardTable() const override { return {}; }

private:
    // The hand question read through the suit filters, for cards the quick read
    // leaves to them.
    bool handCardsTakeGarbage(const CardList &pile, qsizetype maxSize);
};
