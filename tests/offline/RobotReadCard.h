#pragma once

// A card that reads its texts each time (as the table's display card does): no facts,
// so the robots read it through its accessors.
#include "rules/ICard.h"
#include "rules/LocalServerCard.h"

class ReadCard final : public ICard
{
public:
    explicit ReadCard(const QString &code) : _card(code) {}
    QString getSuit() const override { return _card.getSuit(); }
    QString getCardValue() const override { return _card.getCardValue(); }
    int getCardNumberValue() const override { return _card.getCardNumberValue(); }
    QString getAsString() const override { return _card.getAsString(); }
    bool isJoker() const override { return _card.isJoker(); }
    bool isAce() const override { return _card.isAce(); }
    bool isBlack3() const override { return _card.isBlack3(); }
    bool isRed3() const override { return _card.isRed3(); }
    QString cardName() const override { return _card.cardName(); }
    QString id() const override { return _card.id(); }

private:
    LocalServerCard _card;
};
