#pragma once

#include "rules/ICard.h"

// A meld as the offline server keeps it. The cards are not owned (see ICard); the
// offline server and the robots append to cards, and a rule operation that validates
// the list puts it in table order in place.
class LocalServerCardGame
{
public:
    LocalServerCardGame(const QString &id, const QString &locale);

    const QString &id() const { return _id; }
    void setId(const QString &value) { _id = value; }
    // Seat letter ("N", "S", "L", "O") of the player whose call created the meld.
    QString locale() const { return _locale; }
    void setLocale(const QString &value) { _locale = value; }
    // As declared by the latest call that laid cards on the meld.
    int cardGamePoints() const { return _cardGamePoints; }
    void setCardGamePoints(int value) { _cardGamePoints = value; }
    bool canastra() const { return _canastra; }
    void setCanastra(bool value) { _canastra = value; }
    bool cleanCanastra() const { return _cleanCanastra; }
    void setCleanCanastra(bool value) { _cleanCanastra = value; }

    CardList &cards() { return _cards; }
    const CardList &cards() const { return _cards; }
    void setCards(const CardList &value) { _cards = value; }

private:
    QString _id;
    QString _locale;
    int _cardGamePoints = 0;
    bool _canastra = false;
    bool _cleanCanastra = false;
    CardList _cards;
};
