// The discard ranking reads whether a meld on the table is a run from its first two
// natural cards where they tell: on random lists of every game (runs of a suit with a
// wild card now and then, aces low and high, cards of one number of any suits, and
// odd lists), a valid meld whose first two natural cards are of two numbers is a run
// for the rules, and a list whose first two natural cards are of one number below the
// ace is none, valid or not.
#include "RobotTestDecks.h"
#include "offline/robots/RobotCards.h"
#include "rules/MeldRules.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

const QString SUITS[4] = {QStringLiteral("P"), QStringLiteral("C"), QStringLiteral("E"), QStringLiteral("O")};

QString valueOf(int number)
{
    switch (number) {
    case 1:
    case 14: return QStringLiteral("A");
    case 11: return QStringLiteral("J");
    case 12: return QStringLiteral("Q");
    case 13: return QStringLiteral("K");
    default: return QString::number(number);
    }
}

QString wildCode(QRandomGenerator &random)
{
    return random.bounded(3) == 0 ? QStringLiteral("JK") : QStringLiteral("2") + SUITS[random.bounded(4)];
}

// A random list: a run of a suit, cards of one number, or any cards.
QStringList randomCodes(QRandomGenerator &random)
{
    QStringList codes;
    switch (random.bounded(3)) {
    case 0: {
        const QString suit = SUITS[random.bounded(4)];
        const int length = 3 + random.bounded(6);
        const int first = 1 + random.bounded(15 - length);
        for (int n = first; n < first + length; ++n)
            codes.append(valueOf(n) + suit);
        break;
    }
    case 1: {
        const int number = 3 + random.bounded(12);
        for (int k = 3 + random.bounded(4); k > 0; --k)
            codes.append(valueOf(number) + SUITS[random.bounded(4)]);
        break;
    }
    default:
        for (int k = 3 + random.bounded(4); k > 0; --k)
            codes.append(valueOf(1 + random.bounded(13)) + SUITS[random.bounded(4)]);
        break;
    }
    // A wild card in place of a card or beside the others, now and then two.
    for (int k = random.bounded(3); k > 0; --k) {
        if (random.bounded(2))
            codes[random.bounded(int(codes.size()))] = wildCode(random);
        else
            codes.insert(random.bounded(int(codes.size()) + 1), wildCode(random));
    }
    return codes;
}

} // namespace

class tst_RobotDiscardRuns : public QObject
{
    Q_OBJECT

private slots:
    void firstNaturalsTellRuns_data() { addGameRows(); }
    void firstNaturalsTellRuns()
    {
        QFETCH(int, game);
        const MeldRules &r = rulesOfGame(game);
        QRandomGenerator random(71 + quint32(game));
        int runs = 0, ofOneNumber = 0;
        for (int trial = 0; trial < 6000; ++trial) {
            const TestDeck deck = deckOf(randomCodes(random));
            const CardList cards = cardsOf(deck);
            int first = 0, second = 0;
            for (const ICard *c : cards) {
                if (RobotCards::isWild(c))
                    continue;
                (first ? second : first) = RobotCards::numberOf(c);
                if (second)
                    break;
            }
            if (!second)
                continue;
            CardList checked = cards;
            const bool valid = r.verify(checked) == MeldRules::Verdict::Valid;
            CardList asked = cards;
            const bool run = r.isSequenceGame(asked);
            const QString text = MeldRules::cardsToString(cards);
            if (first != second && valid) {
                QVERIFY2(run, qPrintable(text));
                ++runs;
            } else if (first == second && first != 14) {
                QVERIFY2(!run, qPrintable(text));
                ofOneNumber += valid ? 1 : 0;
            }
        }
        // Both readings met on valid melds (where the game has melds of one number).
        QVERIFY(runs > 100);
        QCOMPARE(ofOneNumber > 0, r.variant().sameRankMelds);
    }
};

QTEST_GUILESS_MAIN(tst_RobotDiscardRuns)
#include "tst_RobotDiscardRuns.moc"
