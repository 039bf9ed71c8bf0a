#pragma once

#include "game/GameBuracoScreen.h"
#include "rules/ICard.h"

struct RuleClass;

// The table screen of the games whose discard pile is taken by its top card first
// (Buraco Fechado, Buraco STBL and Tranca): on his drawing step the local player
// takes only the top card, which he holds (in his hand, selected, framed in red) until
// he either lays it in a meld, when the rest of the pile comes to his hand, or puts it
// back on the pile and draws from the stock. The pile lies as a stack.
//
// The held card is currentCardBoughtFromGarbage; it is set only inside the drawing
// step and forgotten at every new hand.
class GameTopCardScreen : public GameBuracoScreen
{
    Q_OBJECT
public:
    explicit GameTopCardScreen(QGraphicsItem *parent = nullptr);

    // The named player took the pile's top card alone.
    void clearGarbageFirstCard(const QString &playerName) override;
    void insertCardToGarbage(const QString &cardCode, const QString &seat, const QString &playerName,
                             bool isReturnCard) override;
    void insertNewCardGame(const QString &cardCodes, const QString &cardGameId, const QString &seat) override;
    void clearGarbage(const QString &playerName) override;

    void mountClicked() override;
    void tableClicked() override;
    void garbageClicked() override;
    void discartCard() override;
    void verifyPutGame() override;
    void gameClicked(const QString &cardGameId) override;
    bool canPlayGame(QList<Card *> &cards, const QString &cardGameId) override;
    bool myLastDiscardIsFromGarbage() override;
    // After a local meld the hand counts as empty only when, with a card held, the
    // pile is empty too (the rest of the pile is about to come to the hand).
    void verifyBuyDead(bool fromNewCardGame = false) override;
    // A held card goes back on the pile before the stock draw.
    void automaticBuyCard() override;
    // A new hand also forgets a held card.
    void clearTable() override;

    // The refusal texts of these tables (the text resource, else the built-in text).
    static QString text(const QString &key);

protected:
    void newCardHandler() override;
    void settleBeforeTakeover() override;
    // The rule set of this screen's game.
    const RuleClass &rules() const;

    // A card is held and the play leaves it out, or extends a laid meld with it and
    // other cards (the held card extends a meld only alone).
    bool verifyGarbageFirstCardUnused(const QList<Card *> &cards, const QString &cardGameId) const;
    // The going-out refusal of the game: its message key, or empty when allowed.
    virtual QString beatRefusal(const QList<Card *> &cards, const QString &cardGameId) = 0;
    // A play that passes here skips the checks after the held-card one (Tranca's lone
    // red 3).
    virtual bool passesEarly(const QList<Card *> &) const { return false; }
    // Points and red-3 flag sent with a meld, from the whole resulting meld.
    virtual int meldPoints(const QList<Card *> &result) const;
    virtual bool meldIsRed3(const QList<Card *> &) const { return false; }
    // After a new meld of the local player has been sent and placed.
    virtual void newMeldPlaced(const QList<Card *> &) {}

    // The going-out test of the open table with the game's canasta test: the play
    // would leave at most one card with no dead pile for the side, and neither the
    // resulting meld nor another meld of the side passes the test.
    bool goesOutWithout(const QList<Card *> &cards, const QString &cardGameId, bool (*canasta)(CardList &)) const;
    // A card is held while cards are left on the pile under it.
    bool holdingOverPile() const;

    void takeGarbageFirstCard();
    void putBackHeldCard();
    // The held card was laid: the rest of the pile comes to the hand.
    void heldCardJustified();
    void sendMeld(const QList<Card *> &cards, const QList<Card *> &result, const QString &cardGameId);

private:
    // The top card another player took alone in his turn, until he puts it back,
    // discards or takes the rest of the pile; laid once a meld of his showed it.
    struct OtherHeld {
        QString player;
        QString code;
        bool laid = false;
    };
    OtherHeld m_otherHeld;
};
