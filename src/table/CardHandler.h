#pragma once

#include "table/CardPosition.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

class Card;
class Player;

// Base of the table's card-layout controllers: every player's hand as a list of
// display cards, fanned out at the player's seat of the rotated table (the local
// player at the bottom), the selection of the local hand, and its order by suit or by
// number, kept in the local store. It owns no container: the subclasses put the cards
// into theirs before the hands are laid out.
class CardHandler
{
public:
    static inline const QString SORT_SUIT = QStringLiteral("suit");
    static inline const QString SORT_NUMBER = QStringLiteral("number");
    static inline QString currentSortPattern = QStringLiteral("suit");

    CardHandler() = default;
    virtual ~CardHandler() = default;

    // Reads "sortCard"; when absent, uses "suit" and stores it.
    static void loadCurrentSortPattern();

    // Each player's hand in layout order, by user name.
    QHash<QString, QList<Card *>> cards;
    bool expandedHand = false;

    // Appends the cards to the player's hand (jumping them to the origin first, when
    // one is given) and lays the hand out: the local hand sorted by the pattern in use.
    virtual void distributeCardsToPlayer(const std::shared_ptr<Player> &player, const QList<Card *> &newCards,
                                         const CardPosition *originPosition);
    void addCard(const std::shared_ptr<Player> &player, Card *card);
    CardPosition getCardPosition(const std::shared_ptr<Player> &player, int index, int totalCards,
                                 bool selected = false) const;
    int getPlayerIndex(const std::shared_ptr<Player> &player) const;
    void reorganizeCards(const std::shared_ptr<Player> &player);
    void selectCard(Card *card);
    QList<Card *> getMyCards() const;
    QList<Card *> getMySelectedCards() const;
    void sortMyCards(const QString &pattern);
    static bool suitOrderMethod(const Card *a, const Card *b);
    static bool numberOrderMethod(const Card *a, const Card *b);
    int getTotalCardsOfPlayer(const std::shared_ptr<Player> &player) const;

    // The slot of card index of n at a seat index (0 S, 1 L, 2 N, 3 O).
    CardPosition slotAt(int seatIndex, int index, int totalCards, bool selected) const;

protected:
    static QString nameOf(const std::shared_ptr<Player> &player);
    static QString myName();
    static void playSound(const QString &id);
};
