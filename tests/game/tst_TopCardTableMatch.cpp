// Whole offline matches of Buraco Fechado, Buraco STBL and Tranca through their table
// screens against the real offline server: a scripted local player takes the pile's top
// card when it makes a meld with two hand cards (and lays it at once), else draws from
// the stock, lays and extends melds and discards, all by taps, under virtual time with
// the server's invariants checked after every timer. At every turn of his the table
// must show the server's pile and his hand as the server holds them.
#include "OfflineInvariantChecker.h"
#include "TableTestEnv.h"

#include "core/RandomSource.h"
#include "core/SharedObjectManager.h"
#include "core/data/GameObjectTO.h"
#include "core/data/Player.h"
#include "core/data/ScoreBoardTO.h"
#include "engine/Quad.h"
#include "game/GameBuracoFechadoScreen.h"
#include "game/GameBuracoSTBLScreen.h"
#include "game/GameTrancaScreen.h"
#include "game/OfflineServerAccess.h"
#include "net/Server.h"
#include "offline/LocalServer.h"
#include "rules/MeldRules.h"
#include "rules/RuleClass.h"
#include "table/Card.h"
#include "table/CardGame.h"
#include "table/GameOverPopup.h"
#include "table/Mount.h"
#include "ui/Button.h"

#include <QGraphicsView>
#include <QImage>
#include <QtTest>

namespace {
// One match with its environment, server checker, screen and scripted player. playToGameOver moves
// the clock and calls playTurn whenever the local player has to take a card; the counters and
// lists filled on the way are judged by the tests afterwards.
struct Match
{
    TableTestEnv env;
    OfflineInvariantChecker checker{nullptr};
    // Becomes null by itself if the screen is deleted elsewhere, so the destructor can delete it
    // either way.
    QPointer<GameTopCardScreen> screen;
    QString letter;
    int turns = 0, topCardsTaken = 0, putBacks = 0, meldsLaid = 0, extensions = 0, discards = 0, handsEnded = 0,
        red3Laid = 0;
    // Refusals are only reported, since the screen may rightly turn a meld down; a mismatch fails
    // the whole-match test.
    QStringList refusals, mismatches;
    // The sheet counted last. A sheet stays open over many clock steps and must count as one hand.
    GameOverPopup *lastHandSheet = nullptr;

    Match(const QString &game, int w, int h, quint64 seed) : env(w, h, 1), letter(game)
    {
        env.loadGeneratedPictures();
        // Seeded before the server and the screen exist, so that whatever they draw at random
        // already follows the row's seed.
        RandomSource::seed(seed);
        Global::APP_KEY = game == "T" ? "T" : "BFS";
        SharedObjectManager::setData("partnerTutorial", true);
        OfflineServerAccess::setInstance(nullptr);
        // Called for its effect: the next line reads the server from Global::localServer.
        LocalServer::getInstance();
        checker.setServer(Global::localServer);
        // The Tranca table declares a red-3 meld with its red-3 bonus (110 or -90), which
        // the score table's meld total leaves out; compareWithServer checks those.
        checker.setCheckDeclaredPoints(game != "T");
        // Runs after every timer. The server is looked up again each time, as it may be gone or
        // replaced since the last one, and the virtual time is passed along to place a failure.
        env.vs->setAfterEachCallback([this] {
            if (Global::localServer) {
                checker.setServer(Global::localServer);
                checker.checkState(QStringLiteral("at %1 ms").arg(env.vs->now()));
            }
        });
        if (game == "F")
            screen = new GameBuracoFechadoScreen;
        else if (game == "S")
            screen = new GameBuracoSTBLScreen;
        else
            screen = new GameTrancaScreen;
        env.root()->addChild(screen);
    }
    ~Match()
    {
        // The callback uses this object and its checker, so it is taken off before anything is
        // torn down. The screen goes next, then the servers, and the globals are put back so that
        // the next match starts without leftovers from this one.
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
        Global::APP_KEY = "BFS";
    }

    // Asks the rules of the match's own game, so the script proposes only melds those rules
    // accept. The screen can still refuse one for reasons that depend on the state of play.
    bool validMeld(const QList<Card *> &cards) const
    {
        CardList l;
        for (Card *c : cards)
            l << c;
        const RuleClass &r = RuleClass::forGameType(letter);
        return r.verifyGame(l) == r.VERIFY_GAME_RESPONSE_VALID;
    }
    // Returns a list of its own, so a loop over it is not disturbed when a tap changes the hand.
    QList<Card *> hand() const { return screen->cardHandler->getMyCards(); }
    // Emits the signal directly: no pointer position or hit test is involved, and a covered sprite
    // can be tapped too.
    void tap(Sprite *s) { emit s->tapped(); }
    void unselectAll()
    {
        // A tap on a selected card clears its selection, so only selected ones are tapped. Cards
        // left selected would join the next meld or discard.
        for (Card *c : hand())
            if (c->isSelected())
                tap(c);
    }
    bool locked() const
    {
        // The cast gives null for the other two games, whose pile therefore counts as never
        // locked.
        auto *t = qobject_cast<GameTrancaScreen *>(screen.data());
        return t && t->pileLocked();
    }

    // The table's pile and the local hand against the server's.
    void compareWithServer()
    {
        LocalServer *s = Global::localServer;
        QStringList serverPile, tablePile;
        // The piles are compared as text and in order, so the same cards in another order are a
        // mismatch as well.
        for (ICard *c : s->garbageCards())
            serverPile << c->getAsString();
        for (Card *c : screen->cardHandler->garbage)
            tablePile << c->cardName();
        if (serverPile != tablePile)
            mismatches << QStringLiteral("pile %1 vs %2").arg(tablePile.join(','), serverPile.join(','));
        const auto serverHand = s->getPlayerCards(Global::player->getUserObjName());
        // Only the number of cards is compared here, not which cards they are.
        if (serverHand && serverHand->size() != hand().size())
            mismatches << QStringLiteral("hand %1 vs %2").arg(hand().size()).arg(serverHand->size());
        if (letter != "T")
            return;
        if (const auto melds = s->getPlayerCardGames(Global::player->getUserObjName()))
            for (const auto &meld : *melds) {
                if (meld->id().toLongLong() >= 99999)
                    continue; // a robot partner's
                CardList copy = meld->cards();
                const bool red3 = copy.size() == 1 && copy.first()->isRed3();
                const int points = meld->cardGamePoints();
                // A lone red 3 may declare 110 or -90 and nothing else; any other meld must
                // declare exactly what the server's rules add up for its cards.
                if (red3 ? points != 110 && points != -90 : points != s->rules().calculateTotal(copy))
                    mismatches << QStringLiteral("meld %1 declares %2").arg(meld->id()).arg(points);
            }
    }

    // Takes the top card when it makes a meld with two hand cards and lays it so.
    bool takeAndJustify()
    {
        const auto &pile = screen->cardHandler->garbage;
        if (pile.isEmpty() || locked())
            return false;
        // Fetched before any tap, because taking the card changes the pile that the reference
        // above looks at.
        Card *top = pile.last();
        const QList<Card *> h = hand();
        // Starting j after i tries each pair once and never pairs a card with itself.
        for (int i = 0; i < h.size(); ++i)
            for (int j = i + 1; j < h.size(); ++j) {
                if (!validMeld({h[i], h[j], top}))
                    continue;
                unselectAll();
                tap(top);
                // The screen did not hand over the card, so nothing has to be undone and the
                // caller draws from the stock instead.
                if (screen->currentCardBoughtFromGarbage.data() != top)
                    return false;
                ++topCardsTaken;
                tap(h[i]);
                tap(h[j]);
                tap(screen->clickTableQuad);
                // Reaching this step shows that the screen accepted the meld and the taking of the
                // card with it.
                if (screen->currentGameStep() == GameBuracoScreen::GAME_STEP_PUT_GAME_OR_DISCARD) {
                    ++meldsLaid;
                    return true;
                }
                // Refused (going out without a canasta, say): the card goes back.
                refusals << screen->lastMessage;
                // Undoes the attempt: selection cleared, top card selected, pile tapped. The false
                // result then sends the player to the stock, and no other pair is tried this turn.
                unselectAll();
                tap(top);
                tap(screen->clickGarbageQuad);
                ++putBacks;
                return false;
            }
        return false;
    }

    // Plays one turn in the order the game asks for: take a card, lay melds, extend melds,
    // discard. It leaves early if the hand ends on the way.
    void playTurn()
    {
        ++turns;
        // Compared before the first tap, while the table is still as the others' moves left it.
        compareWithServer();
        if (!takeAndJustify()) {
            tap(screen->mount);
            // Gives the drawn card time to arrive before the step is read.
            env.vs->advance(700);
        }
        if (screen->currentGameStep() != GameBuracoScreen::GAME_STEP_PUT_GAME_OR_DISCARD)
            return; // the hand ended meanwhile
        // The red 3s that came are laid and replaced by themselves.
        if (letter == "T") {
            // Counts the red 3s on the table, each lying as a meld of a single card.
            auto red3Melds = [this] {
                int n = 0;
                for (CardGame *g : screen->cardHandler->myGames())
                    n += g->gameCards().size() == 1 && g->gameCards().first()->isRed3() ? 1 : 0;
                return n;
            };
            const int before = red3Melds();
            // Time for the red 3s to be laid and replaced. Counting before and after gives those
            // of this turn: one before and three after adds two.
            env.vs->advance(3000);
            red3Laid += red3Melds() - before;
            if (screen->currentGameStep() != GameBuracoScreen::GAME_STEP_PUT_GAME_OR_DISCARD)
                return;
        }
        // Starts over after each meld, because the hand list taken below is then out of date.
        for (bool laid = true; laid;) {
            laid = false;
            const QList<Card *> h = hand();
            // At least five cards are needed, so that a meld of three leaves two: one to discard
            // and one to keep. Setting laid ends all three loops at once.
            for (int i = 0; i < h.size() && !laid && h.size() > 4; ++i)
                for (int j = i + 1; j < h.size() && !laid; ++j)
                    for (int k = j + 1; k < h.size() && !laid; ++k) {
                        if (!validMeld({h[i], h[j], h[k]}))
                            continue;
                        unselectAll();
                        tap(h[i]);
                        tap(h[j]);
                        tap(h[k]);
                        // The screen gives no direct answer to the tap, so success is read from
                        // the number of melds going up.
                        const int before = int(screen->cardHandler->myGames().size());
                        tap(screen->clickTableQuad);
                        if (screen->cardHandler->myGames().size() > before) {
                            ++meldsLaid;
                            laid = true;
                        } else {
                            refusals << screen->lastMessage;
                            unselectAll();
                            // After a refusal the turn goes straight to the discard; going on
                            // would offer one trio after another that may be refused for the same
                            // reason.
                            return discard();
                        }
                    }
        }
        // Adds one card per round and then starts over, since both the hand and the meld have
        // changed. It ends with a round in which no meld took a card.
        for (bool extended = true; extended;) {
            extended = false;
            for (CardGame *g : screen->cardHandler->myGames()) {
                for (Card *c : hand()) {
                    // With two cards or fewer nothing is added: from three, one extension leaves
                    // two, enough for the discard and a card in hand.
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
                    // Leaves this meld after its first fitting card, whether taken or refused.
                    // After a refusal the next meld is tried.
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
        // A copy, so that the reordering below does not touch the order of the hand on the table.
        QList<Card *> h = hand();
        // A red 3 is laid by itself; another card goes if there is one.
        std::stable_partition(h.begin(), h.end(), [](Card *c) { return !c->isRed3(); });
        // The loop body ends with a return, so just the first card is discarded: red 3, 7, king is
        // reordered to 7, king, red 3 and the 7 goes. An empty hand discards nothing.
        for (Card *c : h) {
            tap(c);
            tap(screen->clickGarbageQuad);
            ++discards;
            return;
        }
    }

    // Moves the clock in steps of 250 ms and plays whenever it is the local player's turn. Returns
    // true at the sheet that ends the match and false once the virtual time is used up.
    bool playToGameOver(qint64 maxMs)
    {
        const qint64 end = env.vs->now() + maxMs;
        while (env.vs->now() < end) {
            env.vs->advance(250);
            if (auto *sheet = qobject_cast<GameOverPopup *>(screen->gameOverPopup.data())) {
                // A sheet with points still missing ends just one hand; the loop goes on and the
                // next hand follows.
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

class tst_TopCardTableMatch : public QObject
{
    Q_OBJECT
private slots:
    void wholeMatch_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("seats");
        QTest::addColumn<QString>("beat");
        QTest::addColumn<quint64>("seed");
        // Raised before each use, so the twelve rows get the seeds 101 to 112, four for each game.
        int seed = 100;
        for (const QString g : {"F", "S", "T"}) {
            QTest::newRow(qPrintable(g + ", batida, 2 seats")) << g << 480 << 800 << 2 << "batida" << quint64(++seed);
            QTest::newRow(qPrintable(g + ", batida, 4 seats")) << g << 1280 << 720 << 4 << "batida" << quint64(++seed);
            QTest::newRow(qPrintable(g + ", pontos, 2 seats")) << g << 1280 << 720 << 2 << "pontos" << quint64(++seed);
            QTest::newRow(qPrintable(g + ", pontos, 4 seats")) << g << 480 << 800 << 4 << "pontos" << quint64(++seed);
        }
    }
    void wholeMatch()
    {
        QFETCH(QString, game);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, seats);
        QFETCH(QString, beat);
        QFETCH(quint64, seed);
        Match m(game, w, h, seed);
        m.screen->connectGame(seats, beat);
        m.env.vs->advance(5000);
        QCOMPARE(m.screen->players.size(), seats);
        QVERIFY(m.screen->_gameStarted);
        if (beat == "pontos") {
            // Against the scripted player the robots often pass the usual target in one
            // hand; a higher one makes the match run over several.
            QVERIFY(Global::localServer && Global::localServer->gameObject() && m.screen->gameObject);
            // Set through the server's game object and the screen's, so that both sides work with
            // the same target.
            Global::localServer->gameObject()->setMaxPoints(6000);
            m.screen->gameObject->setMaxPoints(6000);
        }
        // Two days of virtual time, meant as a limit for a match that hangs and not as an expected
        // length.
        QVERIFY2(m.playToGameOver(48LL * 3600 * 1000), "the match never ended");
        QVERIFY2(m.checker.failures().isEmpty(), qPrintable(m.checker.failures().join('\n')));
        QVERIFY2(m.mismatches.isEmpty(), qPrintable(m.mismatches.join('\n')));
        // The checks above would also pass in a match where the script hardly acted, so a few
        // turns and a discard are required.
        QVERIFY(m.turns > 3);
        QVERIFY(m.discards > 0);
        if (beat == "pontos")
            QVERIFY(m.handsEnded >= 1);
        auto *sheet = qobject_cast<GameOverPopup *>(m.screen->gameOverPopup.data());
        QVERIFY(sheet && !sheet->isMissingPoints);
        // Every seat must appear on the two score boards together, neither missing nor listed
        // twice.
        QCOMPARE(sheet->myScoreBoard->playersName.size() + sheet->opponentScoreBoard->playersName.size(), seats);
        // Waits out the sheet's delay before its button is used.
        m.env.vs->advance(GameOverPopup::OFFLINE_SHOW_DELAY_MS);
        emit sheet->playAgainButton->triggered();
        m.env.vs->advance(5000);
        QVERIFY(m.screen->_gameStarted);
        // The second match must start without a card held over from the first, and with a full
        // deal in the hand.
        QVERIFY(!m.screen->currentCardBoughtFromGarbage);
        QVERIFY(m.hand().size() >= 11);
        QVERIFY(m.checker.failures().isEmpty());
        // The last hand ends with the final sheet, which handsEnded does not count, hence the one
        // added.
        qInfo("%s: turns %d, hands %d, top cards %d (put back %d), melds %d, extensions %d, red 3s %d, refusals %s",
              qPrintable(game), m.turns, m.handsEnded + 1, m.topCardsTaken, m.putBacks, m.meldsLaid, m.extensions,
              m.red3Laid, qPrintable(m.refusals.join(" | ")));
    }
    // Pictures of each game's table in the middle of a hand, at the start of a turn of
    // the local player: STBL's and Fechado's stacked pile with melds on the table (the
    // Fechado player holding the top card he just took),
    // Tranca's red 3s laid and, where the robots locked it, the pile's lock. The PNGs
    // go to LUMPAVETA_SHOTS_DIR when it is set.
    void midHandPictures_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<quint64>("seed");
        for (const QString g : {"F", "S", "T"}) {
            QTest::newRow(qPrintable(g + " 480x800")) << g << 480 << 800 << quint64(7);
            QTest::newRow(qPrintable(g + " 1280x720")) << g << 1280 << 720 << quint64(8);
        }
    }
    void midHandPictures()
    {
        QFETCH(QString, game);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(quint64, seed);
        // Seeds are tried in turn until a hand reaches the wanted picture.
        std::unique_ptr<Match> match;
        bool found = false;
        for (quint64 s = seed; s < seed + 8 && !found; ++s) {
            // The old match must be gone before the new one is built: its destructor clears the
            // global servers, and run later it would take away those of the new match.
            match.reset();
            match = std::make_unique<Match>(game, w, h, s);
            Match &m = *match;
            m.env.stage->show();
            m.screen->connectGame(4, "batida");
            m.env.vs->advance(5000);
            // Tells whether the table shows what the picture is for: a pile of four and two melds,
            // or for Tranca a laid red 3, a locked pile and three cards in it.
            auto wanted = [&] {
                const auto *handler = m.screen->cardHandler.get();
                if (game != "T")
                    return handler->garbage.size() >= 4 && handler->myGames().size() + handler->opponentGames().size() >= 2;
                int red3 = 0;
                for (CardGame *g : handler->myGames() + handler->opponentGames())
                    red3 += g->gameCards().size() == 1 && g->gameCards().first()->isRed3() ? 1 : 0;
                return red3 >= 1 && m.locked() && handler->garbage.size() >= 3;
            };
            // Gives up on a seed when a game-over sheet appears or after 4000 steps, and the next
            // seed is tried.
            for (int i = 0; i < 4000 && !found && !m.screen->gameOverPopup; ++i) {
                m.env.vs->advance(250);
                if (m.screen->currentGameStep() != GameBuracoScreen::GAME_STEP_BUY_CARD || !m.screen->_gameStarted)
                    continue;
                // Checked before playing, so a match stops at the start of a turn with no card
                // taken yet.
                if (wanted())
                    found = true;
                else
                    m.playTurn();
            }
        }
        Match &m = *match;
        QVERIFY(found);
        // Fechado's picture shows the top card held: in the hand, raised and framed.
        if (game == "F") {
            // Here the pile's own area is tapped and not the card; the card must then be held.
            m.tap(m.screen->clickGarbageQuad);
            QVERIFY(m.screen->currentCardBoughtFromGarbage);
        }
        m.env.vs->advance(3200); // the cards come to rest and the turn message closes
        QCoreApplication::processEvents();
        const QImage shot = m.env.stage->view()->grab().toImage();
        QSet<QRgb> colours;
        // Samples every seventh pixel both ways. An empty or single-coloured picture has too few
        // colours to pass.
        for (int y = 0; y < shot.height(); y += 7)
            for (int x = 0; x < shot.width(); x += 7)
                colours.insert(shot.pixel(x, y));
        QVERIFY(colours.size() > 8);
        qInfo("%s %dx%d: pile %lld, melds %lld/%lld, locked %d, turns %d", qPrintable(game), w, h,
              qlonglong(m.screen->cardHandler->garbage.size()), qlonglong(m.screen->cardHandler->myGames().size()),
              qlonglong(m.screen->cardHandler->opponentGames().size()), int(m.locked()), m.turns);
        const QString dir = qEnvironmentVariable("LUMPAVETA_SHOTS_DIR");
        if (!dir.isEmpty())
            QVERIFY(shot.save(QStringLiteral("%1/%2-%3x%4.png").arg(dir, game).arg(w).arg(h)));
        QVERIFY(m.checker.failures().isEmpty());
    }
};

// The table is drawn in a graphics view, which needs a full application object, unlike the tests
// that run without a GUI.
QTEST_MAIN(tst_TopCardTableMatch)
#include "tst_TopCardTableMatch.moc"
