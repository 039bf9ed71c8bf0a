#pragma once

#include <memory>

#include "offline/robots/CanastaBaseRobot.h"

// The computer player of Tranca. A pile take must lay its top card at once; red
// threes are laid alone as soon as they come (each lay through the going-out guard).
class TrancaRobot : public CanastaBaseRobot
{
public:
    // Stock size below which the pile take asks for more.
    static constexpr int MIN_GARBAGE_AMOUNT_TO_DOUBLE_CHECK = 15;

    TrancaRobot(const QString &name, LocalServer *server);
    ~TrancaRobot() override;

    bool requiresCleanCanasta() const override { return true; }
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
        t.handMeld = DiscardTable::HalfSize;
        t.ownRun = DiscardTable::BySize;
        t.sameRankLow = 4; // threes make no group
        t.groupBySize = true;
        t.threat500 = t.threat300 = t.threat100 = 200;
        t.threatLowBySize = true;
        t.secondTwoInSuit = false;
        return t;
    }

protected:
    void buyCardFromMount() override;
    void buyDead(bool keepPlaying) override;
    void cardBoughtFromGarbage(ICard *card) override;
    int otherCardValue() const override { return 10; }
    // A red three laid alone declares 110 with a canasta on the side, else -90.
    int declaredPoints(CardList &whole) const override;

private:
    void layRedThrees();

    // What the late-stock take read of the side's melds, kept from turn to turn.
    struct SideReach;
    std::unique_ptr<SideReach> _sideReach;
};
