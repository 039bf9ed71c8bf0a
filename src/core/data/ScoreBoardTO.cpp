/*
 * Moves a score sheet between keyed values and typed members. The ten point values go through
 * plain setters and getters, while the player list has its own pair of converters,
 * playersFromList() for reading and playersNameAsList() for writing. Nothing here adds points up:
 * totalGamePoints is stored as given, like the other nine.
 */
#include "core/data/ScoreBoardTO.h"

#include <limits>

ScoreBoardTO::ScoreBoardTO(const QVariant &data)
{
    fields().fill(*this, data);
}

// Built once on first use and shared by all score sheets. The strings are the keys looked for in
// incoming data, so changing one changes what can be read, not just a label.
const EntityFields<ScoreBoardTO> &ScoreBoardTO::fields()
{
    static const EntityFields<ScoreBoardTO> table = [] {
        EntityFields<ScoreBoardTO> t;
        t.set(QStringLiteral("cardPoints"), &ScoreBoardTO::setCardPoints);
        t.set(QStringLiteral("handPoints"), &ScoreBoardTO::setHandPoints);
        t.set(QStringLiteral("beatPoints"), &ScoreBoardTO::setBeatPoints);
        t.set(QStringLiteral("deadBoughtPoints"), &ScoreBoardTO::setDeadBoughtPoints);
        t.set(QStringLiteral("royalCanastaPoints"), &ScoreBoardTO::setRoyalCanastaPoints);
        t.set(QStringLiteral("halfRoyalCanastaPoints"), &ScoreBoardTO::setHalfRoyalCanastaPoints);
        t.set(QStringLiteral("cleanCanastaPoints"), &ScoreBoardTO::setCleanCanastaPoints);
        t.set(QStringLiteral("canastaPoints"), &ScoreBoardTO::setCanastaPoints);
        t.set(QStringLiteral("red3Points"), &ScoreBoardTO::setRed3Points);
        t.set(QStringLiteral("totalGamePoints"), &ScoreBoardTO::setTotalGamePoints);
        t.get(QStringLiteral("cardPoints"), &ScoreBoardTO::getCardPoints);
        t.get(QStringLiteral("handPoints"), &ScoreBoardTO::getHandPoints);
        t.get(QStringLiteral("beatPoints"), &ScoreBoardTO::getBeatPoints);
        t.get(QStringLiteral("deadBoughtPoints"), &ScoreBoardTO::getDeadBoughtPoints);
        t.get(QStringLiteral("royalCanastaPoints"), &ScoreBoardTO::getRoyalCanastaPoints);
        t.get(QStringLiteral("halfRoyalCanastaPoints"), &ScoreBoardTO::getHalfRoyalCanastaPoints);
        t.get(QStringLiteral("cleanCanastaPoints"), &ScoreBoardTO::getCleanCanastaPoints);
        t.get(QStringLiteral("canastaPoints"), &ScoreBoardTO::getCanastaPoints);
        t.get(QStringLiteral("red3Points"), &ScoreBoardTO::getRed3Points);
        t.get(QStringLiteral("totalGamePoints"), &ScoreBoardTO::getTotalGamePoints);
        // playersName is a public member without a setter, so a lambda does the assignment. It
        // replaces the whole list rather than adding to it, and a value that yields no players
        // leaves the list empty.
        t.member(QStringLiteral("playersName"), [](ScoreBoardTO &r, const QVariant &v) { r.playersName = playersFromList(v); });
        return t;
    }();
    return table;
}

// These keys and the inserts in getAsObject() are two separate lists that must be kept in step by
// hand.
const QStringList &ScoreBoardTO::WRITTEN_KEYS()
{
    static const QStringList keys = {
        QStringLiteral("cardPoints"),
        QStringLiteral("handPoints"),
        QStringLiteral("beatPoints"),
        QStringLiteral("deadBoughtPoints"),
        QStringLiteral("royalCanastaPoints"),
        QStringLiteral("halfRoyalCanastaPoints"),
        QStringLiteral("cleanCanastaPoints"),
        QStringLiteral("canastaPoints"),
        QStringLiteral("red3Points"),
        QStringLiteral("totalGamePoints"),
        QStringLiteral("playersName")};
    return keys;
}

QVariantMap ScoreBoardTO::getAsObject() const
{
    QVariantMap o;
    o.insert(QStringLiteral("cardPoints"), QVariant(_cardPoints));
    o.insert(QStringLiteral("handPoints"), QVariant(_handPoints));
    o.insert(QStringLiteral("beatPoints"), QVariant(_beatPoints));
    o.insert(QStringLiteral("deadBoughtPoints"), QVariant(_deadBoughtPoints));
    o.insert(QStringLiteral("royalCanastaPoints"), QVariant(_royalCanastaPoints));
    o.insert(QStringLiteral("halfRoyalCanastaPoints"), QVariant(_halfRoyalCanastaPoints));
    o.insert(QStringLiteral("cleanCanastaPoints"), QVariant(_cleanCanastaPoints));
    o.insert(QStringLiteral("canastaPoints"), QVariant(_canastaPoints));
    o.insert(QStringLiteral("red3Points"), QVariant(_red3Points));
    o.insert(QStringLiteral("totalGamePoints"), QVariant(_totalGamePoints));
    // The players go in as shared Player pointers, not as nested maps, so code that needs plain
    // data throughout has to convert them itself.
    o.insert(QStringLiteral("playersName"), playersNameAsList());
    return o;
}

QVariantList ScoreBoardTO::playersNameAsList() const
{
    QVariantList list;
    // Each QVariant shares ownership of the same Player, so a later change to that player shows
    // through both lists. A null pointer is passed on here, and playersFromList() drops it when
    // reading.
    for (const auto &p : playersName)
        list.append(QVariant::fromValue(p));
    return list;
}

QList<std::shared_ptr<Player>> ScoreBoardTO::playersFromList(const QVariant &value)
{
    QList<std::shared_ptr<Player>> out;
    // toList() gives an empty list for a value that cannot become one, so the result is then empty
    // too. From a list of a Player pointer, a null Player pointer, a map and a number, two players
    // come out, in their original order.
    for (const QVariant &e : value.toList()) {
        // The exact type comparison keeps out values that could merely be converted to a Player
        // pointer.
        if (e.canConvert<std::shared_ptr<Player>>() && e.metaType() == QMetaType::fromType<std::shared_ptr<Player>>()) {
            if (auto p = e.value<std::shared_ptr<Player>>())
                out.append(p);
        } else if (e.typeId() == QMetaType::QVariantMap) {
            // A map becomes a new Player owned by the result, whereas a pointer taken in the
            // branch above still refers to the caller's object.
            out.append(std::make_shared<Player>(e));
        }
    }
    return out;
}
