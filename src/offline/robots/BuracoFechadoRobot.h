#pragma once

#include "offline/robots/CanastaBaseRobot.h"

// The computer player of Buraco Fechado. A pile take must lay its top card at once;
// any canasta lets the side go out.
class BuracoFechadoRobot : public CanastaBaseRobot
{
public:
    using CanastaBaseRobot::CanastaBaseRobot;

    bool requiresCleanCanasta() const override { return false; }
    bool needToJustifyGarbagePurchase() const override { return true; }
    bool verifyToTakeGarbage() override { return false; }
    bool verifyCardGamesToTakeGarbage() override;
    bool verifyHandCardsToTakeGarbage() override;
    bool verifyToTakeGarbageOneCard() override;
    bool improveCardGameWithCardFromGarbage(ICard *card) override { return improveCardGameWithCardFromGarbage2(card, false); }
    void tryToImproveCardGames() override { improveOwnMelds(); }
    void tryToCreateNewCardGames() override { createOwnMelds(); }
    void tryToMakeAnotherCardGames() override { goingOutPlan(); }
    // The card whose code was taken from the pile never goes, whatever exclude says.
    QString getBestCardToDiscard(const QString &cardFromMount, bool) override { return rankedDiscard(cardFromMount); }
    DiscardTable discardTable() const override
    {
        DiscardTable t;
        t.wildStart = 30;
        t.handMeld = t.ownRun = DiscardTable::BySize;
        t.sameRankLow = 3;
        t.threat500 = 1000;
        t.threat300 = 500;
        t.threat100 = 200;
        t.threatLowBySize = true;
        return t;
    }
};
