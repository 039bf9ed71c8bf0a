#pragma once

#include "core/data/Entity.h"

// The parsed code that each display card holds: the value text and the suit letter,
// each under two names. Built from a plain record with the keys "cardValue", "suit",
// "suitValue" and "value".
class CardTO : public Entity
{
public:
    explicit CardTO(const QVariant &data = QVariant());

    QString getCardValue() const { return _cardValue; }
    void setCardValue(const QString &value) { _cardValue = value; }
    QString getSuit() const { return _suit; }
    void setSuit(const QString &value) { _suit = value; }
    QString getSuitValue() const { return _suitValue; }
    void setSuitValue(const QString &value) { _suitValue = value; }
    QString getValue() const { return _value; }
    void setValue(const QString &value) { _value = value; }

    // "A" 14, "K" 13, "Q" 12, "J" 11, any other text read as a whole number (0 when
    // it is none, so "X" gives 0).
    int getCardNumberValue() const;

    QString className() const override { return QStringLiteral("CardTO"); }
    static const EntityFields<CardTO> &fields();

protected:
    QList<QPair<QString, QString>> describe() const override { return fields().describe(*this); }

private:
    QString _cardValue;
    QString _suit;
    QString _suitValue;
    QString _value;
};
