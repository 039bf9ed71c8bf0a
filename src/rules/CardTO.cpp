/*
 * Fills a card's parsed record from a keyed map, using one table that pairs each key with its
 * setter and getter. The constructor and describe() both go through that table, so a field not
 * registered in it is missed by both.
 */
#include "rules/CardTO.h"

#include "rules/CardCode.h"

CardTO::CardTO(const QVariant &data)
{
    fields().fill(*this, data);
}

int CardTO::getCardNumberValue() const
{
    return CardCode::numberOf(_cardValue);
}

const EntityFields<CardTO> &CardTO::fields()
{
    // Built once, on the first call, and shared by all records.
    static const EntityFields<CardTO> table = [] {
        EntityFields<CardTO> t;
        t.set(QStringLiteral("cardValue"), &CardTO::setCardValue);
        t.set(QStringLiteral("suit"), &CardTO::setSuit);
        t.set(QStringLiteral("suitValue"), &CardTO::setSuitValue);
        t.set(QStringLiteral("value"), &CardTO::setValue);
        t.get(QStringLiteral("cardValue"), &CardTO::getCardValue);
        t.get(QStringLiteral("suit"), &CardTO::getSuit);
        t.get(QStringLiteral("suitValue"), &CardTO::getSuitValue);
        t.get(QStringLiteral("value"), &CardTO::getValue);
        return t;
    }();
    return table;
}
