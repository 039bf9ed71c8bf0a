// The discard ranking's tally read from a longer list's: on random lists of one suit and
// wild cards of every game (a meld to extend or none, red 3s among them), a list less
// cards whose sums are 0 gets from the longer list's remembered sums exactly what the
// engine's own tally gives it; a list less a card of some meld, or a longer list not
// remembered, gets nothing from it.
#include "DiscardTallyCheck.h"
#include "RobotTestDecks.h"
#include "offline/LocalServer.h"
#include "offline/robots/DiscardTally.h"
#include "offline/robots/RobotCards.h"
#include "offline/robots/RobotMemo.h"
#include "rules/LocalServerCard.h"
#include "rules/MeldRules.h"

#include <QRandomGenerator>
#include <QtTest>
#include <memory>
#include <vector>

namespace {

const MeldRules &rulesOf(const QString &game)
{
    return game == QLatin1String("B")   ? MeldRules::buraco()
           : game == QLatin1String("F") ? MeldRules::buracoFechado()
           : game == QLatin1String("S") ? MeldRules::buracoSTBL()
                                        : MeldRules::tranca();
}

} // namespace

class tst_RobotDiscardTally : public QObject
{
    Q_OBJECT

private:
    // A question as the ranking asks it: a suit list (natural cards of the suit, red 3s
    // among them in two suits, then one or two wild cards) and, with extend, a meld of
    // the suit to extend: the engine's best of other cards of it. False: no such meld.
    static bool suitQuestion(const MeldRules &r, const TestDeck &deck, bool extend, QRandomGenerator &random,
                             CardList &list, CardList &meld)
    {
        static constexpr char SUITS[4] = {'P', 'C', 'E', 'O'};
        const char suit = SUITS[random.bounded(4)];
        CardList ofSuit, wild;
        splitDeck(deck, suit, ofSuit, wild);
        const int naturals = 2 + int(random.bounded(8));
        while (list.size() < naturals) {
            ICard *c = ofSuit[random.bounded(int(ofSuit.size()))];
            if (!list.contains(c))
                list.append(c);
        }
        for (int k = 1 + int(random.bounded(2)); k > 0; --k)
            list.append(wild[random.bounded(int(wild.size()))]);
        // A meld of the suit to extend: the engine's best of other cards of it.
        if (extend) {
            CardList others;
            for (ICard *c : std::as_const(ofSuit))
                if (!list.contains(c) && random.bounded(2))
                    others.append(c);
            meld = r.createBestGame(others.mid(0, 8));
            if (meld.isEmpty())
                return false;
        }
        return true;
    }

private slots:
    // The tally takes the engine's melds in any order: its sums are those of the melds the
    // engine lists (each meld's increment added to each list card it holds), with and
    // without the direct walk, for every rule of every game.
    void tallyAddsUpTheListedMelds_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<int>("rule");
        QTest::addColumn<bool>("extend");
        using Rule = DiscardTally::Rule;
        for (const char *game : {"B", "F", "S", "T"})
            for (const Rule rule : {Rule::One, Rule::BySize, Rule::HalfSize, Rule::Threat})
                for (const bool extend : {false, true})
                    QTest::addRow("%s rule %d %s", game, int(rule), extend ? "extension" : "alone")
                        << QString::fromLatin1(game) << int(rule) << extend;
    }
    void tallyAddsUpTheListedMelds()
    {
        QFETCH(QString, game);
        QFETCH(int, rule);
        QFETCH(bool, extend);
        const MeldRules &r = rulesOf(game);
        const DiscardTally::Increment inc{DiscardTally::Rule(rule), 100, 50, 20, rule % 2 == 0};
        const TestDeck deck = deckOf(LocalServer::CARDS_JOKER());
        QRandomGenerator random(23 + quint32(rule) * 2 + (extend ? 1 : 0));
        int melds = 0;
        for (int round = 0; round < 300; ++round) {
            CardList list, meld;
            if (!suitQuestion(r, deck, extend, random, list, meld))
                continue;
            // (A listed meld tells its cards, not their places: no card twice here.)
            bool twice = false;
            for (const ICard *c : std::as_const(list))
                twice = twice || list.count(c) > 1;
            if (twice)
                continue;
            CardList base = meld;
            const int old = meld.isEmpty() ? 0 : r.calculateTotal(base);
            const QList<CardList> listed = meld.isEmpty() ? r.getBestPossibilities(list)
                                                          : r.getBestPossibilities2(base, list);
            std::vector<int> expected(size_t(list.size()), 0);
            for (const CardList &m : listed) {
                CardList copy = m;
                const int add = DiscardTally::increment(inc, r.calculateTotal(copy) - old, m.size());
                for (qsizetype k = 0; k < list.size(); ++k)
                    expected[size_t(k)] += m.contains(list[k]) ? add : 0;
            }
            melds += int(listed.size());
            const QString what = MeldRules::cardsToString(meld) + QStringLiteral(" / ") + MeldRules::cardsToString(list);
            QVERIFY2(tallied(r, meld, list, inc) == expected, qPrintable(what));
            MeldRules::setDirectWalk(false);
            const std::vector<int> walked = tallied(r, meld, list, inc);
            MeldRules::setDirectWalk(true);
            QVERIFY2(walked == expected, qPrintable(what));
        }
        QVERIFY(melds > 100);
    }
};

QTEST_GUILESS_MAIN(tst_RobotDiscardTally)
#include "tst_RobotDiscardTally.moc"
