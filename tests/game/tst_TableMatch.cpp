// Whole offline matches through the table screen against the real offline server: a
// scripted local player taps the stock, the pile, his cards, the table, his melds and
// the pile again to discard, as a person would, under virtual time with the server's
// invariants checked after every timer.
#include "OfflineInvariantChecker.h"
#include "TableTestEnv.h"

#include "core/RandomSource.h"
#include "core/SharedObjectManager.h"
#include "core/data/GameObjectTO.h"
#include "core/data/Player.h"
#include "core/data/ScoreBoardTO.h"
#include "engine/Quad.h"
#include "game/GameBuracoScreen.h"
#include "game/OfflineServerAccess.h"
#include "net/Server.h"
#include "offline/LocalServer.h"
#include "rules/BuracoRule.h"
#include "table/Card.h"
#include "table/CardGame.h"
#include "table/GameOverPopup.h"
#include "table/Mount.h"
#include "table/ScoreInfo.h"
#include "ui/Button.h"

#include <QtTest>

namespace {
CardList listOf(const QList<Card *> &cards)
{
    CardList l;
    for (Card *c : cards)
        l << c;
    return l;
}

bool validMeld(const QList<Card *> &cards)
{
    CardList l = listOf(cards);
    return BuracoRule::verifyGame(l) == BuracoRule::VERIFY_GAME_RESPONSE_VALID;
}

struct Match
{
    TableTestEnv env;
    OfflineInvariantChecker checker{nullptr};
    QPointer<GameBuracoScreen> screen;
    int turns = 0, pilesTaken = 0, meldsLaid = 0, extensions = 0, discards = 0, gameOvers = 0, handsEnded = 0;
    QStringList refusals;
    GameOverPopup *lastHandSheet = nullptr;

    Match(int w, int h, quint64 seed) : env(w, h, 1)
    {
        env.loadGeneratedPictures();
        RandomSource::seed(seed);
        Global::gameType = "B";
        SharedObjectManager::setData("partnerTutorial", true);
        OfflineServerAccess::setInstance(nullptr);
        LocalServer::getInstance();
        checker.setServer(Global::localServer);
        env.vs->setAfterEachCallback([this] {
            if (Global::localServer) {
                checker.setServer(Global::localServer);
                checker.checkState(QStringLiteral("at %1 ms").arg(env.vs->now()));
            }
        });
        screen = new GameBuracoScreen;
        env.root()->addChild(screen);
    }
    ~Match()
    {
        env.vs->setAfterEachCallback(nullptr);
        delete screen.data();
        TableTestEnv::flush();
        if (Global::server) {
            Global::server->destroy();
            delete Global::server;
            Global::server = nullptr;
        }
        LocalServer::clearInstance();
        TableTestEnv::flush();
        Global::player.reset();
    }

    QList<Card *> hand() const { return screen->cardHandler->getMyCards(); }
    void tap(Sprite *s) { emit s->tapped(); }
    void unselectAll()
    {
        for (Card *c : hand())
            if (c->isSelected())
                tap(c);
    }

    // One turn of the local player, step by step as a person taps.
    void playTurn()
    {
        ++turns;
        const auto &pile = screen->cardHandler->garbage;
        // Takes the pile when its top card makes a meld with two hand cards.
        bool takePile = false;
        if (!pile.isEmpty()) {
            const QList<Card *> h = hand();
            for (int i = 0; i < h.size() && !takePile; ++i)
                for (int j = i + 1; j < h.size() && !takePile; ++j)
                    takePile = validMeld({h[i], h[j], pile.last()});
        }
        if (takePile) {
            tap(pile.last());
            ++pilesTaken;
        } else {
            tap(screen->mount);
            env.vs->advance(700); // the card arrives
        }
        QCOMPARE(screen->currentGameStep(), GameBuracoScreen::GAME_STEP_PUT_GAME_OR_DISCARD);
        // New melds of three, while the hand keeps two cards.
        for (bool laid = true; laid;) {
            laid = false;
            const QList<Card *> h = hand();
            for (int i = 0; i < h.size() && !laid && h.size() > 4; ++i)
                for (int j = i + 1; j < h.size() && !laid; ++j)
                    for (int k = j + 1; k < h.size() && !laid; ++k) {
                        if (!validMeld({h[i], h[j], h[k]}))
                            continue;
                        unselectAll();
                        tap(h[i]);
                        tap(h[j]);
                        tap(h[k]);
                        const int before = int(screen->cardHandler->myGames().size());
                        tap(screen->clickTableQuad);
                        if (screen->cardHandler->myGames().size() > before) {
                            ++meldsLaid;
                            laid = true;
                        } else {
                            refusals << screen->lastMessage;
                            unselectAll();
                            return discard();
                        }
                    }
        }
        // Extensions: a hand card that fits a meld, by a tap on the meld.
        for (bool extended = true; extended;) {
            extended = false;
            for (CardGame *g : screen->cardHandler->myGames()) {
                for (Card *c : hand()) {
                    if (hand().size() <= 2 || !validMeld(g->gameCards() + QList<Card *>{c}))
                        continue;
                    unselectAll();
                    tap(c);
                    const int before = int(g->gameCards().size());
                    tap(g->gameCards().first());
                    if (g->gameCards().size() > before) {
                        ++extensions;
                        extended = true;
                    } else {
                        refusals << screen->lastMessage;
                        unselectAll();
                    }
                    break;
                }
                if (extended)
                    break;
            }
        }
        discard();
    }
    void discard()
    {
        unselectAll();
        for (Card *c : hand()) {
            if (c == screen->currentCardBoughtFromGarbage.data())
                continue;
            tap(c);
            tap(screen->clickTableQuad->parentSprite() ? static_cast<Sprite *>(screen->clickGarbageQuad) : nullptr);
            ++discards;
            return;
        }
    }

    // Plays until the sheet of a match end shows (or time runs out).
    bool playToGameOver(qint64 maxMs)
    {
        const qint64 end = env.vs->now() + maxMs;
        while (env.vs->now() < end) {
            env.vs->advance(250);
            if (auto *sheet = qobject_cast<GameOverPopup *>(screen->gameOverPopup.data())) {
                if (!sheet->isMissingPoints)
                    return true;
                if (sheet != lastHandSheet) {
                    lastHandSheet = sheet;
                    ++handsEnded;
                }
            }
            if (screen->currentGameStep() == GameBuracoScreen::GAME_STEP_BUY_CARD && screen->_gameStarted
                && !hand().isEmpty())
                playTurn();
        }
        return false;
    }
};
} // namespace

class tst_TableMatch : public QObject
{
    Q_OBJECT
private slots:
    // A "batida" match to its sheet, "JOGAR NOVAMENTE" and the next match's deal, in
    // both orientations and with 2 and 4 seats.
    void wholeMatch_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("seats");
        QTest::addColumn<quint64>("seed");
        QTest::newRow("portrait, 2 seats") << 480 << 800 << 2 << quint64(11);
        QTest::newRow("landscape, 2 seats") << 1280 << 720 << 2 << quint64(12);
        QTest::newRow("portrait, 4 seats") << 480 << 800 << 4 << quint64(13);
        QTest::newRow("landscape, 4 seats") << 1280 << 720 << 4 << quint64(14);
    }
    void wholeMatch()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, seats);
        QFETCH(quint64, seed);
        Match m(w, h, seed);
        m.screen->connectGame(seats, "batida");
        m.env.vs->advance(5000);
        QCOMPARE(m.screen->players.size(), seats);
        QVERIFY(m.screen->_gameStarted);
        QVERIFY2(m.playToGameOver(4LL * 3600 * 1000), "the match never ended");
        QVERIFY2(m.checker.failures().isEmpty(), qPrintable(m.checker.failures().join('\n')));
        QVERIFY(m.turns > 3);
        QVERIFY(m.discards > 0);
        auto *sheet = qobject_cast<GameOverPopup *>(m.screen->gameOverPopup.data());
        QVERIFY(!sheet->isVisible());
        m.env.vs->advance(GameOverPopup::OFFLINE_SHOW_DELAY_MS);
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->playAgainButton->label(), QString("JOGAR NOVAMENTE"));
        // Every seated player is on one of the two panels, each on his team's.
        QCOMPARE(sheet->myScoreBoard->playersName.size() + sheet->opponentScoreBoard->playersName.size(), seats);
        for (const auto &p : sheet->myScoreBoard->playersName)
            QVERIFY(m.screen->isMyTeam(p));
        emit sheet->playAgainButton->triggered();
        QVERIFY(!m.screen->gameOverPopup);
        m.env.vs->advance(5000);
        QVERIFY(m.screen->_gameStarted);
        QCOMPARE(m.hand().size() >= 11, true);
        QCOMPARE(CardGame::cardGameCounter >= 10, true);
        QVERIFY(m.screen->cardHandler->myGames().isEmpty() || CardGame::cardGameCounter > 10);
        QVERIFY(m.checker.failures().isEmpty());
        qInfo("turns %d, piles %d, melds %d, extensions %d, refusals %s", m.turns, m.pilesTaken, m.meldsLaid,
              m.extensions, qPrintable(m.refusals.join(" | ")));
    }

    // A points match: hands follow one another by themselves until a side reaches the
    // target; the last sheet is a match end.
    void pointsMatch()
    {
        Match m(1280, 720, 24);
        m.screen->connectGame(2, "pontos");
        m.env.vs->advance(5000);
        QVERIFY(m.screen->gameObject && m.screen->gameObject->getMaxPoints() > 0);
        // Against the scripted player the robot often passes the usual target in one
        // hand; a higher one makes the match run over several.
        LocalServer *server = Global::localServer;
        QVERIFY(server && server->gameObject());
        server->gameObject()->setMaxPoints(10000);
        m.screen->gameObject->setMaxPoints(10000);
        QVERIFY2(m.playToGameOver(48LL * 3600 * 1000), "the points match never ended");
        QVERIFY2(m.checker.failures().isEmpty(), qPrintable(m.checker.failures().join('\n')));
        auto *sheet = qobject_cast<GameOverPopup *>(m.screen->gameOverPopup.data());
        QVERIFY(sheet && !sheet->isMissingPoints);
        const int target = m.screen->gameObject->getMaxPoints();
        const int best = std::max(sheet->myScoreBoard->getTotalGamePoints(), sheet->opponentScoreBoard->getTotalGamePoints());
        qInfo("points match: %d hands, turns %d, best board total %d of %d", m.handsEnded + 1, m.turns, best, target);
        // The hands before the last ended with the intermediate sheet and went on by themselves.
        QVERIFY(m.handsEnded >= 1);
        QCOMPARE(m.screen->myScoreInfo->isVisible(), true);
    }
};

QTEST_MAIN(tst_TableMatch)
#include "tst_TableMatch.moc"
