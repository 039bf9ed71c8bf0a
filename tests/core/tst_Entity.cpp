/*
 * Checks how records are filled from a plain object, the number conversions behind that, and the
 * records built on both. A record class keeps one static table that ties keys to setters and
 * getters: its constructor hands the data to fill(), which finds the table's keys, skips values
 * that count as empty and calls the setters, while toString() lists what the getters give. Small
 * records defined here make table inheritance and call order visible, and a template runs through
 * the read keys of the application's own records to catch a setter tied to the wrong key. The
 * remaining tests cover nesting, writing back and reading again.
 */
#include "core/data/AppServerConfigParameters.h"
#include "core/data/ClientInformation.h"
#include "core/data/EventObjectTO.h"
#include "core/data/GameObjectTO.h"
#include "core/data/ScoreBoardTO.h"
#include "core/data/SiteUser.h"
#include "core/data/UserAccount.h"
#include "core/data/UserProfileTO.h"

#include <QtTest>
#include <cmath>
#include <limits>

namespace {
// A record derived from another record takes over its base's table.
class BaseRecord : public Entity
{
public:
    // Filling happens in the constructor's body, when the members already have their defaults; a
    // key that is missing or skipped leaves them as they are.
    explicit BaseRecord(const QVariant &data = QVariant()) { fields().fill(*this, data); }
    QString getCode() const { return _code; }
    void setCode(const QString &v) { _code = v; }
    QString className() const override { return QStringLiteral("BaseRecord"); }
    static const EntityFields<BaseRecord> &fields()
    {
        // Built once, on the first call, by a lambda run on the spot, and then shared by all
        // objects of the class. C++ guarantees that a function's static is initialised only once,
        // even with several threads.
        static const EntityFields<BaseRecord> t = [] {
            EntityFields<BaseRecord> f;
            // A field needs both entries: set() lets fill() store the value and get() brings it
            // into the debug text.
            f.set(QStringLiteral("code"), &BaseRecord::setCode).get(QStringLiteral("code"), &BaseRecord::getCode);
            return f;
        }();
        return t;
    }

protected:
    // For derived classes: builds the base without filling it, so the one fill is done later with
    // the derived table. The int only selects this overload and is ignored.
    BaseRecord(int) {}
    QList<QPair<QString, QString>> describe() const override { return fields().describe(*this); }

private:
    QString _code;
};

class DerivedRecord : public BaseRecord
{
public:
    // The derived table holds the inherited entries too, so a single pass sets both code and
    // value. It has to run here and not in the base's constructor, because _value gets its initial
    // 0 only after the base is complete and would overwrite anything stored earlier.
    explicit DerivedRecord(const QVariant &data = QVariant()) : BaseRecord(0) { fields().fill(*this, data); }
    qint32 getValue() const { return _value; }
    void setValue(qint32 v) { _value = v; }
    QString className() const override { return QStringLiteral("DerivedRecord"); }
    static const EntityFields<DerivedRecord> &fields()
    {
        static const EntityFields<DerivedRecord> t = [] {
            EntityFields<DerivedRecord> f;
            // Comes first so that the base's keys stand ahead of the new one, which gives the
            // debug text its order: code, then value.
            f.inherit(BaseRecord::fields());
            f.set(QStringLiteral("value"), &DerivedRecord::setValue).get(QStringLiteral("value"), &DerivedRecord::getValue);
            return f;
        }();
        return t;
    }

protected:
    // Overridden although the body looks the same: fields() here names the derived table, while
    // the base's version would list code alone.
    QList<QPair<QString, QString>> describe() const override { return fields().describe(*this); }

private:
    qint32 _value = 0;
};

// A table out of key order, with two setters on one key (applied in table order, so the
// later one wins) and a data member, to check which values the fill finds.
class OrderRecord : public Entity
{
public:
    explicit OrderRecord(const QVariant &data = QVariant()) { fields().fill(*this, data); }
    // The setters append to this list and store nothing, so a test can compare the order and the
    // number of calls as well as the values.
    QStringList applied;
    QString className() const override { return QStringLiteral("OrderRecord"); }
    void setZeta(const QString &v) { applied << QStringLiteral("zeta=") + v; }
    void setAlpha(const QString &v) { applied << QStringLiteral("alpha=") + v; }
    void setAlphaAgain(const QString &v) { applied << QStringLiteral("alpha again=") + v; }
    void setMid(const QString &v) { applied << QStringLiteral("mid=") + v; }
    static const EntityFields<OrderRecord> &fields()
    {
        static const EntityFields<OrderRecord> t = [] {
            EntityFields<OrderRecord> f;
            f.set(QStringLiteral("zeta"), &OrderRecord::setZeta);
            f.set(QStringLiteral("alpha"), &OrderRecord::setAlpha);
            // A data member's function receives the raw QVariant, where a setter gets a converted
            // value. It is entered ahead of mid's setter on purpose for the order check: it still
            // runs after all the setters.
            f.member(QStringLiteral("mid"), [](OrderRecord &r, const QVariant &v) { r.applied << QStringLiteral("member mid=") + v.toString(); });
            f.set(QStringLiteral("mid"), &OrderRecord::setMid);
            f.set(QStringLiteral("alpha"), &OrderRecord::setAlphaAgain);
            return f;
        }();
        return t;
    }

protected:
    QList<QPair<QString, QString>> describe() const override { return {}; }
};

// Fills a record of type R with a distinct number (as text) under every read key but
// those of nested records, and checks in its debug text that each getter of the same
// name shows its own key's value: a setter registered under another field's key shows
// up as a foreign number. Returns how many getters showed their own value.
template <class R>
int checkEveryReadKeyReachesItsField()
{
    // These keys take a record of their own, for which a number as text would be no usable value.
    static const QStringList nested{"secondEventObject", "winnerScoreBoard", "loserScoreBoard", "userObj",
                                    "clientInformation"};
    const QStringList keys = R::fields().readKeys();
    QVariantMap data;
    for (int i = 0; i < keys.size(); ++i) {
        // The position in the key list makes each number unique, so a value in the wrong field
        // also tells which key it came from. As text it suits text fields directly and number
        // fields after conversion.
        if (!nested.contains(keys[i]))
            data.insert(keys[i], QString::number(i + 1));
    }
    const R record(data);
    const QString text = record.toString();
    int own = 0;
    for (int i = 0; i < keys.size(); ++i) {
        // The key must follow "[" or ", " so that it is not found as the tail of a longer key; the
        // value runs up to the next comma or closing bracket.
        const QRegularExpression pair(QStringLiteral("(?:\\[|, )") + QRegularExpression::escape(keys[i]) + QStringLiteral("=([^,\\]]*)"));
        const auto m = pair.match(text);
        // A key without a getter of the same name has no pair in the text. It is passed over and
        // not counted, which is one reason why some callers ask for a minimum and not for the full
        // number of keys.
        if (!m.hasMatch() || nested.contains(keys[i]))
            continue;
        const QString v = m.captured(1);
        if (v == QString::number(i + 1))
            ++own;
        else if (v != QLatin1String("true") && v != QLatin1String("***") && v != QLatin1String("null"))
            qWarning("%s: %s shows %s, not %d", qPrintable(record.className()), qPrintable(keys[i]), qPrintable(v), i + 1);
        else
            continue;
        // The accepted texts have moved on by now, so a difference here is a foreign number. The
        // -1 fails each caller's check, whether that asks for an exact count or a minimum.
        if (v != QString::number(i + 1))
            return -1;
    }
    return own;
}
} // namespace

// The fill rule, the conversions and the table records built on it.
class tst_Entity : public QObject
{
    Q_OBJECT
private slots:
    // Every key of the table is found whatever else the record holds around it (keys
    // sorting before, between and after the table's, other cases of the same letters),
    // and the setters run in table order, the data members after them.
    void fillFindsKeysAmongOthers_data()
    {
        QTest::addColumn<QVariantMap>("data");
        QTest::addColumn<QStringList>("applied");
        QTest::newRow("only the table's keys")
            << QVariantMap{{"alpha", "a"}, {"mid", "m"}, {"zeta", "z"}}
            << QStringList{"zeta=z", "alpha=a", "mid=m", "alpha again=a", "member mid=m"};
        // The map compares keys with case and sorts capitals first, so Alpha and ZETA come before
        // aaa. Longer and shorter neighbours such as alphabet, midd and mi must not be taken for
        // the table's keys.
        QTest::newRow("among others")
            << QVariantMap{{"Alpha", "A"}, {"aaa", "1"}, {"alpha", "a"}, {"alphabet", "2"}, {"mi", "3"}, {"mid", "m"},
                           {"midd", "4"}, {"zeta", "z"}, {"zz", "5"}, {"ZETA", "6"}}
            << QStringList{"zeta=z", "alpha=a", "mid=m", "alpha again=a", "member mid=m"};
        // The empty text under alpha silences both of its setters, and zeta is missing, so mid
        // alone is applied.
        QTest::newRow("some missing, some skipped")
            << QVariantMap{{"alpha", ""}, {"b", "x"}, {"mid", "m"}}
            << QStringList{"mid=m", "member mid=m"};
        QTest::newRow("none of them") << QVariantMap{{"beta", "b"}, {"omega", "o"}} << QStringList{};
        // The empty text is skipped for the setter, but the data member is called because the key
        // is present, hence "member mid=" with nothing after it.
        QTest::newRow("skipped for the setter, not for the member")
            << QVariantMap{{"mid", QString()}, {"zeta", "z"}} << QStringList{"zeta=z", "member mid="};
    }

    void fillFindsKeysAmongOthers()
    {
        QFETCH(QVariantMap, data);
        QFETCH(QStringList, applied);
        QCOMPARE(OrderRecord(data).applied, applied);
    }

    void defaultsFromNothing()
    {
        // No value, an empty object and a text where an object belongs all have the same outcome:
        // no failure, just a record with its defaults.
        for (const QVariant &data : {QVariant(), QVariant(QVariantMap()), QVariant(QStringLiteral("not an object"))}) {
            const GameObjectTO g(data);
            QVERIFY(g.getType().isNull());
            QVERIFY(g.getPlayerN().isNull());
            QCOMPARE(g.getMaxPlayers(), 0);
            QVERIFY(!g.isStarted());
            // The unset time is NaN and not 0. NaN differs even from itself, so it can be
            // recognised only by isnan().
            QVERIFY(std::isnan(g.getTimeToIncreaseBlind()));
            const EventObjectTO e(data);
            QVERIFY(!e.getSecondEventObject());
            QVERIFY(!e.getWinnerScoreBoard());
        }
    }

    // What one value under "actualCards" (integer), "playerName" (text), "serverTime"
    // (real) and "started" (boolean) gives.
    void skippedAndConvertedValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("asInt");
        QTest::addColumn<QString>("asText");  // null: the default (none) stays
        QTest::addColumn<double>("asReal");   // NaN: the default stays
        QTest::addColumn<bool>("asBool");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // The rows from here to "empty text" hold values that count as empty, so the fields keep
        // their defaults: 0, a null text, NaN and false.
        QTest::newRow("none") << QVariant() << 0 << QString() << nan << false;
        QTest::newRow("false") << QVariant(false) << 0 << QString() << nan << false;
        QTest::newRow("zero") << QVariant(0) << 0 << QString() << nan << false;
        QTest::newRow("real zero") << QVariant(0.0) << 0 << QString() << nan << false;
        QTest::newRow("nan") << QVariant(nan) << 0 << QString() << nan << false;
        QTest::newRow("empty text") << QVariant(QString("")) << 0 << QString() << nan << false;
        QTest::newRow("true") << QVariant(true) << 1 << "true" << 1.0 << true;
        // The text "false" is not empty, so it is applied: the text field holds it and the flag
        // becomes true. It contains no number, which leaves 0 and NaN.
        QTest::newRow("text false") << QVariant(QStringLiteral("false")) << 0 << "false" << nan << true;
        QTest::newRow("text number") << QVariant(QStringLiteral("7")) << 7 << "7" << 7.0 << true;
        // Conversion to a number ignores the blanks around it and the integer drops the fraction,
        // while the text field keeps the blanks.
        QTest::newRow("text fraction") << QVariant(QStringLiteral(" 7.9 ")) << 7 << " 7.9 " << 7.9 << true;
        QTest::newRow("fraction") << QVariant(7.9) << 7 << "7.9" << 7.9 << true;
        QTest::newRow("negative fraction") << QVariant(-7.9) << -7 << "-7.9" << -7.9 << true;
        QTest::newRow("large whole") << QVariant(1234567.0) << 1234567 << "1234567" << 1234567.0 << true;
        // The integer keeps the low 32 bits: taking 395 times 2^32 from 1700000000123 leaves
        // 3487918203, which reads as -807049093 when signed. The text and the real keep the full
        // value.
        QTest::newRow("epoch ms") << QVariant(1700000000123.0) << int(qint32(quint32(1700000000123ULL))) << "1700000000123"
                                  << 1700000000123.0 << true;
        // This is 2^32 + 1, so the low 32 bits hold just the 1.
        QTest::newRow("wraps to 32 bits") << QVariant(4294967297.0) << 1 << "4294967297" << 4294967297.0 << true;
        // Unlike NaN, infinity is not skipped: it reaches the text and the real, sets the flag,
        // and gives 0 as an integer.
        QTest::newRow("infinite") << QVariant(std::numeric_limits<double>::infinity()) << 0 << "Infinity"
                                  << std::numeric_limits<double>::infinity() << true;
        // The integer is cut to 0, yet the value itself is not zero, so it is applied and the flag
        // is true.
        QTest::newRow("small real") << QVariant(0.000001) << 0 << "0.000001" << 0.000001 << true;
    }
    void skippedAndConvertedValues()
    {
        QFETCH(QVariant, value);
        QFETCH(int, asInt);
        QFETCH(QString, asText);
        QFETCH(double, asReal);
        QFETCH(bool, asBool);
        // One value under three keys, so a single record shows three conversions of it; the flag
        // is read from a second record below.
        const QVariantMap data{{"actualCards", value}, {"playerName", value}, {"serverTime", value}};
        const EventObjectTO e(data);
        QCOMPARE(e.getActualCards(), asInt);
        QCOMPARE(e.getPlayerName(), asText);
        // QString treats a null and an empty text as equal, so the line above cannot tell an
        // untouched default from an empty text that was stored.
        QCOMPARE(e.getPlayerName().isNull(), asText.isNull());
        if (std::isnan(asReal))
            QVERIFY(std::isnan(e.getServerTime()));
        else
            QCOMPARE(e.getServerTime(), asReal);
        const GameObjectTO g(QVariantMap{{"started", value}});
        QCOMPARE(g.isStarted(), asBool);
    }

    void numberTextHasNoExponent_data()
    {
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("million") << 1234567.0 << "1234567";
        QTest::newRow("negative") << -42.0 << "-42";
        QTest::newRow("2^53") << 9007199254740992.0 << "9007199254740992";
        // Written out in full, a 1 and twenty-one zeros, where Qt's usual number formatting would
        // switch to an exponent.
        QTest::newRow("1e21") << 1e21 << "1000000000000000000000";
        QTest::newRow("fraction") << 0.1 << "0.1";
        QTest::newRow("tiny") << 1.5e-7 << "0.00000015";
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "NaN";
    }
    void numberTextHasNoExponent()
    {
        QFETCH(double, number);
        QFETCH(QString, text);
        QCOMPARE(Entity::numberText(number), text);
    }

    // Casting a double that does not fit an int is undefined behaviour in C++, so the function has
    // to give a result of its own for such input: 0 for NaN and the infinities, otherwise the
    // truncated number reduced to its low 32 bits.
    void toInt32IsDefinedEverywhere_data()
    {
        QTest::addColumn<double>("number");
        QTest::addColumn<int>("result");
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 0;
        QTest::newRow("+inf") << std::numeric_limits<double>::infinity() << 0;
        QTest::newRow("-inf") << -std::numeric_limits<double>::infinity() << 0;
        // One past the largest int wraps to the smallest; the next row goes the other way, -2^31 -
        // 1 plus 2^32 being 2^31 - 1.
        QTest::newRow("2^31") << 2147483648.0 << int(std::numeric_limits<qint32>::min());
        QTest::newRow("-2^31-1") << -2147483649.0 << int(std::numeric_limits<qint32>::max());
        // A double this large is a whole multiple of 2^32, so its low 32 bits are all zero.
        QTest::newRow("1e300") << 1e300 << 0;
        // Cut toward zero; flooring would give -2.
        QTest::newRow("-1.5") << -1.5 << -1;
    }
    void toInt32IsDefinedEverywhere()
    {
        QFETCH(double, number);
        QFETCH(int, result);
        QCOMPARE(Entity::toInt32(number), result);
    }

    void trueDefaultStaysTrue()
    {
        // A default can never be cleared through the fill: 0 and false are skipped.
        const ScoreBoardTO s(QVariantMap{{"cardPoints", 0}, {"handPoints", -30}, {"totalGamePoints", QStringLiteral("120")}});
        // The 0 was skipped, and the getter returns 0 because that is also the default.
        QCOMPARE(s.getCardPoints(), 0);
        QCOMPARE(s.getHandPoints(), -30);
        QCOMPARE(s.getTotalGamePoints(), 120);
    }

    void gameObjectWritesItsKeys()
    {
        QVariantMap data;
        // The text "x" serves text fields as it stands and turns flags on, since it is not empty.
        // maxPlayers needs a real number to come through as 4.
        for (const QString &k : GameObjectTO::fields().readKeys())
            data.insert(k, k == QLatin1String("maxPlayers") ? QVariant(4) : QVariant(QStringLiteral("x")));
        data.insert("dynamic", true);
        const GameObjectTO g(data);
        QVERIFY(g.isDynamic());
        const QVariantMap out = g.getAsObject();
        QCOMPARE(GameObjectTO::WRITTEN_KEYS().size(), 32);
        // A QVariantMap lists its keys sorted, while WRITTEN_KEYS() has an order of its own, so
        // the expected list is sorted before the two are compared.
        QCOMPARE(QStringList(out.keys()), [] { QStringList k = GameObjectTO::WRITTEN_KEYS(); k.sort(); return k; }());
        // With 32 keys, mid(29) is the last three, which pins the end of the unsorted order.
        QCOMPARE(GameObjectTO::WRITTEN_KEYS().mid(29), (QStringList{"maxPlayers", "maxPoints", "useMaxPoints"}));
        QCOMPARE(out.value("_dynamic"), QVariant(true));
        QCOMPARE(out.value("playerSReserved"), QVariant(QStringLiteral("x")));
        QCOMPARE(out.value("maxPlayers"), QVariant(4));
        // Written under "_dynamic", read under "dynamic": the copy loses the flag.
        const GameObjectTO copy(out);
        QVERIFY(!copy.isDynamic());
        // The other fields survive the round trip, so the loss is limited to the key whose two
        // names differ.
        QVERIFY(copy.isStarted());
        QCOMPARE(copy.getName(), QStringLiteral("x"));
        // An unset text is written as none.
        QVERIFY(!GameObjectTO().getAsObject().value("playerN").isValid());
    }

    void secondEventsChain()
    {
        // Built from the innermost event outward, because a map stores a copy of what is put in:
        // later changes to third would not reach second.
        const QVariantMap third{{"eventType", "c"}};
        const QVariantMap second{{"eventType", "b"}, {"secondEventObject", third}};
        const QVariantMap first{{"eventType", EventObjectTO::CARD_DISCARTED}, {"secondEventObject", second},
                                {"winnerScoreBoard", QVariantMap{{"beatPoints", 100}}}, {"loserScoreBoard", QVariantMap()}};
        const EventObjectTO e(first);
        QCOMPARE(e.getEventType(), QStringLiteral("cardDiscarted"));
        QVERIFY(e.getSecondEventObject());
        QCOMPARE(e.getSecondEventObject()->getEventType(), QStringLiteral("b"));
        QVERIFY(e.getSecondEventObject()->getSecondEventObject());
        QCOMPARE(e.getSecondEventObject()->getSecondEventObject()->getEventType(), QStringLiteral("c"));
        // The innermost object has no such key, so its pointer is null, and that is how a reader
        // finds the end of the chain.
        QVERIFY(!e.getSecondEventObject()->getSecondEventObject()->getSecondEventObject());
        QCOMPARE(e.getWinnerScoreBoard()->getBeatPoints(), 100);
        // An empty plain object is still a value: a record with its defaults.
        QVERIFY(e.getLoserScoreBoard());
        QCOMPARE(e.getLoserScoreBoard()->getTotalGamePoints(), 0);
    }

    void secondEventsFromTheWireAreDepthLimited()
    {
        QVariantMap chain{{"eventType", "last"}};
        // Each turn wraps the chain so far in a new event, so "last" ends up innermost, 1000
        // levels below the outermost one.
        for (int i = 0; i < 1000; ++i)
            chain = QVariantMap{{"eventType", QString::number(i)}, {"secondEventObject", chain}};
        // The message is required, not just tolerated: the test fails if the cut is made without
        // it.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("nested deeper"));
        const EventObjectTO e(chain);
        int depth = 0;
        // Starts at the first nested event, so the outermost one is not part of the depth compared
        // with the limit.
        for (auto p = e.getSecondEventObject(); p; p = p->getSecondEventObject())
            ++depth;
        QCOMPARE(depth, EventObjectTO::MAX_SECOND_EVENT_DEPTH);
        // The limit is per event: a new event may nest again.
        const EventObjectTO again(QVariantMap{{"secondEventObject", QVariantMap{{"eventType", "x"}}}});
        QVERIFY(again.getSecondEventObject());
    }

    void scoreBoardPlayers()
    {
        QVERIFY(ScoreBoardTO(QVariantMap{{"cardPoints", 5}}).playersName.isEmpty());
        // The third entry is a plain text and no record, so it is dropped and the list ends up
        // with two players.
        const QVariantList plain{QVariantMap{{"name", "ana"}}, QVariantMap{{"name", "bia"}}, QStringLiteral("junk")};
        const ScoreBoardTO s(QVariantMap{{"playersName", plain}});
        QCOMPARE(s.playersName.size(), 2);
        QCOMPARE(s.playersName.at(1)->getName(), QStringLiteral("bia"));
        // The written list holds the records themselves, and reads back.
        const QVariantMap out = s.getAsObject();
        QCOMPARE(out.value("playersName").toList().size(), 2);
        const ScoreBoardTO copy(out);
        QCOMPARE(copy.playersName.size(), 2);
        // Compares addresses: reading the written list takes over the existing player objects and
        // does not build new ones, so both boards share them.
        QCOMPARE(copy.playersName.first().get(), s.playersName.first().get());
        // An empty list replaces the list (no skip for the public member).
        const ScoreBoardTO empty(QVariantMap{{"playersName", QVariantList()}});
        QVERIFY(empty.playersName.isEmpty());
    }

    void derivedRecordsFillInheritedFields()
    {
        // The value is given as text and reaches the integer setter converted, while code goes to
        // a setter inherited from the base's table.
        const DerivedRecord d(QVariantMap{{"code", "QC"}, {"value", "12"}});
        QCOMPARE(d.getCode(), QStringLiteral("QC"));
        QCOMPARE(d.getValue(), 12);
        QCOMPARE(d.toString(), QStringLiteral("DerivedRecord [code=QC, value=12]"));
    }

    // The read keys of every record, in declaration order, and each reaches its own
    // field.
    void readKeysOfEveryRecord()
    {
        QCOMPARE(EventObjectTO::fields().readKeys(),
                 (QStringList{"playerName", "playerLocale", "actualCards", "eventType", "eventMessage", "cardGamePoints",
                              "isBatida", "isEmpate", "totalPlayerPoints", "opponentName", "totalOpponentPoints", "winner",
                              "winnerMsg", "tournamentMsg", "totalCards", "isFirstPlayerToPlay", "secondEventObject",
                              "firstActionPlayerName", "returnCode", "returnMessage", "serverTime", "eventMessageCode",
                              "secondMessageCode", "winnerPartner", "winnerScoreBoard", "loserScoreBoard"}));
        QCOMPARE(ScoreBoardTO::fields().readKeys(),
                 (QStringList{"cardPoints", "handPoints", "beatPoints", "deadBoughtPoints", "royalCanastaPoints",
                              "halfRoyalCanastaPoints", "cleanCanastaPoints", "canastaPoints", "red3Points", "totalGamePoints"}));
        // playersName is written but does not appear in readKeys(), although scoreBoardPlayers()
        // shows that it is read: it is filled as a data member and not through a setter.
        QCOMPARE(ScoreBoardTO::WRITTEN_KEYS(),
                 (QStringList{"cardPoints", "handPoints", "beatPoints", "deadBoughtPoints", "royalCanastaPoints",
                              "halfRoyalCanastaPoints", "cleanCanastaPoints", "canastaPoints", "red3Points", "totalGamePoints",
                              "playersName"}));
        QCOMPARE(UserProfileTO::fields().readKeys(), (QStringList{"gameType", "playedGames", "rank", "score", "wonGames"}));
        QCOMPARE(AppServerConfigParameters::fields().readKeys(),
                 (QStringList{"adTest", "canViewAds", "canSendAnalytics", "chatServer", "analyticsID", "adWordsId",
                              "adWordsLabel", "adWordsValue", "adWordsTrackAndroid", "adWordsTrackIOS",
                              "crossPromotionAvailable", "crossPromotionImage", "crossPromotionImageLink",
                              "crossPromotionCount"}));
        QCOMPARE(ClientInformation::fields().readKeys().size(), 8);

        // The minimums allow for keys that cannot be counted, such as flags, nested records and
        // fields without a getter of the same name. ScoreBoardTO, UserProfileTO and
        // ClientInformation are held to the exact number because each of their 10, 5 and 8 keys
        // shows its value.
        QVERIFY(checkEveryReadKeyReachesItsField<EventObjectTO>() >= 15);
        QVERIFY(checkEveryReadKeyReachesItsField<GameObjectTO>() >= 15);
        QVERIFY(checkEveryReadKeyReachesItsField<ScoreBoardTO>() == 10);
        QVERIFY(checkEveryReadKeyReachesItsField<UserProfileTO>() == 5);
        QVERIFY(checkEveryReadKeyReachesItsField<ClientInformation>() == 8);
        QVERIFY(checkEveryReadKeyReachesItsField<UserAccount>() >= 12);
        QVERIFY(checkEveryReadKeyReachesItsField<Player>() >= 4);
        QVERIFY(checkEveryReadKeyReachesItsField<AppServerConfigParameters>() >= 7);
    }

    void toStringNamesGetters()
    {
        const GameObjectTO g(QVariantMap{{"name", "mesa1"}, {"maxPlayers", 4}});
        const QString s = g.toString();
        QVERIFY2(s.startsWith("GameObjectTO [") && s.endsWith("]"), qPrintable(s));
        QVERIFY(s.contains("name=mesa1"));
        QVERIFY(s.contains("maxPlayers=4"));
        // An unset text is spelled null in the debug text, which keeps it apart from an empty one.
        QVERIFY(s.contains("playerN=null"));
        QVERIFY(!s.endsWith(", ]"));
    }
};

// The records need no window or screen, so a plain core application is enough and the tests can
// run without a display.
QTEST_GUILESS_MAIN(tst_Entity)
#include "tst_Entity.moc"
