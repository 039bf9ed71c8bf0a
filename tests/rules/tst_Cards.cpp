/*
 * Pins how card codes are accepted, split and written back, and how offline cards, display cards,
 * the card record and an offline meld read them. A slot ending in _data fills a table, and Qt Test
 * then runs the slot of the matching name once per row, which picks up its columns with QFETCH.
 * Slots run in declaration order in one process, and that matters here because offline cards draw
 * their serials from one shared counter. The later slots build their own cards and expect no exact
 * serial, so they can be reordered freely.
 */
#include "RulesFixture.h"

#include "rules/BuracoRule.h"
#include "rules/CardCode.h"
#include "rules/CardFace.h"
#include "rules/CardTO.h"
#include "rules/LocalServerCardGame.h"

#include <QtTest>

// Card codes, the two card kinds and the card list texts.
class tst_Cards : public QObject
{
    Q_OBJECT

private slots:
    // Reading nextSerial() takes nothing: it answers 1 and the first card still gets 1. Three
    // cards then use 1, 2 and 3, which leaves 4. A slot placed above this one that makes an
    // offline card would shift all of these numbers.
    void serialsCountUpPerObject()
    {
        // Runs first: nothing in this executable has made an offline card before.
        QCOMPARE(LocalServerCard::nextSerial(), quint64(1));
        LocalServerCard first(QStringLiteral("7C"));
        LocalServerCard second(QStringLiteral("7C"));
        QCOMPARE(first.id(), QStringLiteral("7C:1"));
        QCOMPARE(second.id(), QStringLiteral("7C:2"));
        // The factory draws from the same counter as the constructor, so the third card of the
        // same code still gets an id of its own.
        QVERIFY(LocalServerCard::fromCode(QStringLiteral("7C"))->id() == QStringLiteral("7C:3"));
        // A refused code takes no serial.
        QVERIFY(!LocalServerCard::fromCode(QStringLiteral("1C")));
        QCOMPARE(LocalServerCard::nextSerial(), quint64(4));
        // A whole number of 64 bits: no wrap however long the app runs.
        static_assert(std::is_same_v<decltype(LocalServerCard::nextSerial()), quint64>);
    }

    // The expected split puts the last character in the suit and whatever precedes it in the
    // value: "ZZZZZ" gives "ZZZZ" and "Z", while "C" is all suit with an empty value. QString
    // compares null and empty as equal, so the empty row holds for either.
    void offGrammarTextsMakeCardsWithoutAborting_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("suit");
        QTest::newRow("empty") << QString() << QString() << QString();
        QTest::newRow("one letter") << QStringLiteral("C") << QString() << QStringLiteral("C");
        QTest::newRow("no value") << QStringLiteral("1C") << QStringLiteral("1") << QStringLiteral("C");
        QTest::newRow("long junk") << QStringLiteral("ZZZZZ") << QStringLiteral("ZZZZ") << QStringLiteral("Z");
    }

    void offGrammarTextsMakeCardsWithoutAborting()
    {
        // A code from outside is refused where it is read; a card made from any text
        // (a debug build included) reads it with the display card's split, no assert.
        QFETCH(QString, code);
        QFETCH(QString, value);
        QFETCH(QString, suit);
        LocalServerCard offline(code);
        QCOMPARE(offline.cardName(), code);
        QCOMPARE(offline.getCardValue(), value);
        QCOMPARE(offline.getSuit(), suit);
        QVERIFY(!offline.isRed3());
        CardFace face(code);
        QCOMPARE(face.cardName(), code);
        QCOMPARE(face.getSuit(), suit);
        // A face that began with an unreadable code must recover fully: after the change its
        // number comes from the new code, with nothing kept from the old one.
        face.changeCode(QStringLiteral("7C"));
        QCOMPARE(face.getCardNumberValue(), 7);
    }

    // The two flags differ in the "XX" row alone, which passes as a face but not as a card code.
    // "AK" and "KK" show that K as a suit letter belongs to "JK" only, though K is a good value in
    // "KE".
    void grammar_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("face");
        for (const char *ok : {"AP", "2C", "9E", "10O", "JC", "QP", "KE", "JK"})
            QTest::newRow(ok) << QString::fromLatin1(ok) << true << true;
        QTest::newRow("XX") << QStringLiteral("XX") << false << true;
        // The empty code gets a row name of its own so that a failure there can be told apart in
        // the output.
        for (const char *bad : {"", "C", "1C", "11C", "0P", "AX", "AK", "ac", "10", "J K", "10OO", "X", "KK", " 7C"})
            QTest::newRow(bad[0] ? bad : "empty") << QString::fromLatin1(bad) << false << false;
    }

    void grammar()
    {
        QFETCH(QString, code);
        QFETCH(bool, valid);
        QFETCH(bool, face);
        QCOMPARE(CardCode::isValid(code), valid);
        QCOMPARE(CardCode::isValidFace(code), face);
        // The factory follows the strict grammar, so "XX" yields no offline card even though it is
        // a valid face.
        QCOMPARE(bool(LocalServerCard::fromCode(code)), valid);
    }

    void listTexts()
    {
        QStringList codes{QStringLiteral("old")};
        // Success replaces what the output held: "old" is gone rather than kept in front of the
        // new codes.
        QVERIFY(CardCode::parseList(QStringLiteral("10O,JK,AP"), &codes));
        QCOMPARE(codes, (QStringList{"10O", "JK", "AP"}));
        // An empty text is a good list of no cards, not a list of one empty code, which the
        // grammar would refuse.
        QVERIFY(CardCode::parseList(QString(), &codes));
        QVERIFY(codes.isEmpty());
        // One bad element refuses the whole list and leaves the output alone.
        codes = QStringList{QStringLiteral("old")};
        // In turn: an empty element, a trailing comma, a blank that is not trimmed, a face code
        // without the flag that admits it, and a semicolon, which does not separate and so leaves
        // one long bad code.
        for (const char *bad : {"10O,,AP", "10O,", "10O, AP", "XX,AP", "7C;8C"})
            QVERIFY2(!CardCode::parseList(QString::fromLatin1(bad), &codes), bad);
        QCOMPARE(codes, QStringList{"old"});
        QVERIFY(CardCode::parseList(QStringLiteral("XX,AP"), &codes, true));

        Hand hand(QStringLiteral("10O JK"));
        QCOMPARE(BuracoRule::cardsToString(hand.cards), QStringLiteral("10O,JK"));
        QCOMPARE(BuracoRule::convertCardListToString(hand.cards), QStringLiteral("10O,JK"));
        QCOMPARE(BuracoRule::cardsToString({}), QString());
        QCOMPARE(BuracoRule::convertCardListToString({}), QString());
        // The first card object listed twice is written once by the second form.
        CardList twice{hand.cards[0], hand.cards[1], hand.cards[0]};
        QCOMPARE(BuracoRule::cardsToString(twice), QStringLiteral("10O,JK,10O"));
        QCOMPARE(BuracoRule::convertCardListToString(twice), QStringLiteral("10O,JK"));
    }

    // How each kind reads a code: value, suit, number, and the tests.
    void readings_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("display");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("suit");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("flags"); // w wild, a ace, b black 3, r red 3

        // The same code is read differently by the two kinds, value "X" and number 1 offline
        // against "J" and 11 on display, yet both count it as wild.
        QTest::newRow("offline JK") << "JK" << false << "X" << "K" << 1 << "w";
        QTest::newRow("display JK") << "JK" << true << "J" << "K" << 11 << "w";
        QTest::newRow("display XX") << "XX" << true << "X" << "X" << 0 << "";
        for (bool display : {false, true}) {
            const QByteArray k = display ? "display " : "offline ";
            QTest::newRow(k + "10O") << "10O" << display << "10" << "O" << 10 << "";
            QTest::newRow(k + "AP") << "AP" << display << "A" << "P" << 14 << "a";
            QTest::newRow(k + "KE") << "KE" << display << "K" << "E" << 13 << "";
            QTest::newRow(k + "2P") << "2P" << display << "2" << "P" << 2 << "w";
            QTest::newRow(k + "3C") << "3C" << display << "3" << "C" << 3 << "r";
            QTest::newRow(k + "3O") << "3O" << display << "3" << "O" << 3 << "r";
            QTest::newRow(k + "3P") << "3P" << display << "3" << "P" << 3 << "b";
            QTest::newRow(k + "3E") << "3E" << display << "3" << "E" << 3 << "b";
        }
    }

    void readings()
    {
        QFETCH(QString, code);
        QFETCH(bool, display);
        QFETCH(QString, value);
        QFETCH(QString, suit);
        QFETCH(int, number);
        QFETCH(QString, flags);
        // The hand splits its text at blanks and drops empty parts, so a row with an empty code
        // would leave no first card to take. The hand also owns the card, so the pointer below is
        // good only while it lives.
        Hand hand(code, display);
        const ICard *c = hand.cards.first();
        QCOMPARE(c->getCardValue(), value);
        QCOMPARE(c->getSuit(), suit);
        QCOMPARE(c->getCardNumberValue(), number);
        QCOMPARE(c->getAsString(), code);
        QCOMPARE(c->cardName(), code);
        // A letter missing from the flags demands false, so each row checks all four tests. The
        // "2P" rows carry "w": isJoker() answers for wild cards in general, not just the joker
        // card.
        QCOMPARE(c->isJoker(), flags.contains(QLatin1Char('w')));
        QCOMPARE(c->isAce(), flags.contains(QLatin1Char('a')));
        QCOMPARE(c->isBlack3(), flags.contains(QLatin1Char('b')));
        QCOMPARE(c->isRed3(), flags.contains(QLatin1Char('r')));
    }

    void offlineCardText()
    {
        LocalServerCard c(QStringLiteral("JK"));
        QCOMPARE(c.toString(), QStringLiteral("[JK]"));
        // Only the prefix is checked, because the serial depends on how many offline cards were
        // made earlier in the run.
        QVERIFY(c.id().startsWith(QStringLiteral("JK:")));
        QCOMPARE(LocalServerCard::getCardNumber(QStringLiteral("X")), 1);
        QCOMPARE(LocalServerCard::getCardNumber(QStringLiteral("Z")), 0);
    }

    void cardRecordAndFace()
    {
        const CardTO to(QVariantMap{{"cardValue", "Q"}, {"suit", "E"}, {"suitValue", "E"}, {"value", "Q"}});
        QCOMPARE(to.getCardValue(), QStringLiteral("Q"));
        QCOMPARE(to.getSuitValue(), QStringLiteral("E"));
        QCOMPARE(to.getValue(), QStringLiteral("Q"));
        QCOMPARE(to.getCardNumberValue(), 12);
        // The record gives 0 for "X", where the offline card's own number lookup gives 1, so the
        // two lookups are not interchangeable.
        QCOMPARE(CardTO(QVariantMap{{"cardValue", "X"}}).getCardNumberValue(), 0);
        // isNull() is stricter than a comparison with an empty text, which would also accept an
        // empty string that is not null.
        QVERIFY(CardTO().getCardValue().isNull());

        CardFace face(QStringLiteral("XX"));
        // Changing the code must refresh the record inside the face along with the number. A
        // two-digit value shows that the split is made before the last character, not after the
        // first.
        face.changeCode(QStringLiteral("10P"));
        QCOMPARE(face.cardName(), QStringLiteral("10P"));
        QCOMPARE(face.cardTO().getSuit(), QStringLiteral("P"));
        QCOMPARE(face.cardTO().getSuitValue(), QStringLiteral("P"));
        QCOMPARE(face.cardTO().getValue(), QStringLiteral("10"));
        QCOMPARE(face.getCardNumberValue(), 10);
    }

    void offlineMeld()
    {
        LocalServerCardGame meld(QStringLiteral("g1"), QStringLiteral("N"));
        QCOMPARE(meld.id(), QStringLiteral("g1"));
        QCOMPARE(meld.locale(), QStringLiteral("N"));
        QVERIFY(meld.cards().isEmpty());
        QCOMPARE(meld.cardGamePoints(), 0);
        QVERIFY(!meld.canastra() && !meld.cleanCanastra());
        Hand hand(QStringLiteral("5C 4C 3C"));
        // cards() hands out the meld's own list, so the append changes the meld. The card objects
        // stay owned by the hand.
        meld.cards().append(hand.cards);
        // Verifying also puts the list in table order, from 5C 4C 3C to 3C 4C 5C, so the order
        // check below depends on this call coming first.
        QCOMPARE(BuracoRule::verifyGame(meld.cards()), QStringLiteral("validGame"));
        QCOMPARE(codesOf(meld.cards()), QStringLiteral("3C 4C 5C"));
    }
};

QTEST_GUILESS_MAIN(tst_Cards)
#include "tst_Cards.moc"
