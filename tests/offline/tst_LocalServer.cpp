// The offline server's cases: seating, the deal, draws and the refill from a dead pile,
// takes and returns, melds, score boards, ties and winners, and every refused move.
// Each runs on an OfflineTestBed: the invariant checker runs after every scheduler
// callback and after each step, and must hold at the end.
#include "OfflineTestBed.h"
#include "ScriptedRobot.h"
#include "core/Config.h"
#include "core/Global.h"
#include "core/data/GameObjectTO.h"
#include "core/data/ScoreBoardTO.h"
#include "net/Server.h"
#include "offline/LocalServer.h"
#include "offline/TrancaLocalServer.h"
#include "offline/robots/CanastaBaseRobot.h"
#include "rules/MeldRules.h"

#include <QtTest>
#include <memory>

namespace {

// A record without a name, such as the empty map returned for a missing partner, gives an empty
// string.
QString name(const QVariantMap &p)
{
    return p.value(QStringLiteral("name")).toString();
}

// A dealt table whose first player is the human, robots idle (the test moves them).
std::unique_ptr<OfflineTestBed> dealtTable(const QString &game, int seats, const QString &beat = QStringLiteral("batida"),
                                           bool scripted = true)
{
    // The seed decides who starts, so beds are built with seeds 1, 2, 3 and so on until the human
    // is first. The result is the same table on each run of the test.
    for (quint64 seed = 1;; ++seed) {
        auto bed = std::make_unique<OfflineTestBed>(seed, game == u"T" ? QStringLiteral("T") : QStringLiteral("BFS"), scripted);
        bed->script().setEnabled(false);
        // The factory has to be in place before join(), which seats the robots.
        if (!scripted) // the plain robot: draw and discard the first card
            bed->server()->setRobotFactory([](GameType, const QString &n, LocalServer *s) {
                return std::make_shared<CanastaBaseRobot>(n, s);
            });
        bed->join(*GameTypes::parse(game), seats, beat);
        bed->startHand();
        if (bed->server()->playerInTurn() == bed->humanName()) {
            // Lets the deal's pending events play out, so that the case starts at a quiet table.
            // It is the human's turn and the test moves him, so nothing else is played.
            bed->run();
            return bed;
        }
    }
}

// Puts exactly these codes in the player's hand (the hand's cards go back to the
// stock first; the cards come from the stock, then the dead piles): cards are moved,
// never made, so the deck stays whole.
void giveHand(LocalServer *s, const QString &player, const QStringList &codes)
{
    // The hand ends up in the order of the codes, which cases rely on when they compare places.
    // Dead piles are topped up at the end: if two cards came out of them, 20 are left and two
    // stock cards make them 22 again. The stock must therefore still hold cards when this is
    // called.
    CardList &hand = *s->getPlayerCards(player);
    s->mountCards().append(hand);
    hand.clear();
    // The search order matters: the stock first, then the dead piles, and the other players' hands
    // as a last resort. The pointers are to the server's own lists, so taking a card here changes
    // the table itself.
    QList<CardList *> piles{&s->mountCards(), &s->deadCards()};
    for (auto it = s->playersCards().begin(); it != s->playersCards().end(); ++it)
        if (it.key() != player)
            piles << it.value().get();
    for (const QString &code : codes) {
        bool found = false;
        for (CardList *pile : piles) {
            // The loop also stops on found, because takeAt() shifts the list and one code must
            // move one card even when the pile holds its twin.
            for (qsizetype i = 0; i < pile->size() && !found; ++i)
                if (pile->at(i)->getAsString() == code) {
                    hand.append(pile->takeAt(i));
                    // Another hand keeps its size: it gets a card of the stock instead.
                    if (pile != &s->mountCards() && pile != &s->deadCards())
                        pile->append(s->mountCards().takeLast());
                    found = true;
                }
            if (found)
                break;
        }
        // A code found nowhere fails the case. QVERIFY2 returns from this helper alone, so the
        // caller's next lines still run.
        QVERIFY2(found, qPrintable(code));
    }
    // Whatever the dead piles gave stays whole: they are refilled from the stock.
    while (s->deadCards().size() % 11 != 0)
        s->deadCards().append(s->mountCards().takeLast());
}

// A board without this entry reads as 0.
int total(const QVariantMap &board)
{
    return board.value(QStringLiteral("totalGamePoints")).toInt();
}

// Keeps the order of the list, so two equal texts mean the same codes in the same places. The
// comma form is also the one that createCardGame() takes.
QString codesOf(const CardList &cards)
{
    QStringList out;
    for (const ICard *c : cards)
        out << c->getAsString();
    return out.join(QLatin1Char(','));
}

} // namespace

// Two server calls recur in most cases. simulateServerSort() draws when its type is empty, deals
// with "all" and takes a dead pile with "dead1" or "dead2". createCardGame() lays the given codes
// under a meld id: a new id starts a meld, a known one extends it. The player is the last argument
// of the move calls, and without it they act for the human here.
class tst_LocalServer : public QObject
{
    Q_OBJECT

private:
    // One last check after the final step, then everything the checker gathered during the whole
    // case is reported at once, one failure per line.
    void expectClean(OfflineTestBed &bed)
    {
        bed.check(QStringLiteral("end of the case"));
        QVERIFY2(bed.failures().isEmpty(), qPrintable(bed.failures().join(QLatin1Char('\n'))));
    }

private slots:
    // --- Seating -----------------------------------------------------------------------

    void seating_data()
    {
        QTest::addColumn<int>("seats");
        QTest::addColumn<QString>("beat");
        QTest::addColumn<QStringList>("robotSeats");
        QTest::addColumn<int>("target");
        // The target is 0 for "batida", which plays without a points limit; "pontos" plays to
        // 2000. The test derives isUseMaxPoints() from the same number.
        QTest::newRow("two seats, batida") << 2 << "batida" << QStringList{"S"} << 0;
        QTest::newRow("four seats, pontos") << 4 << "pontos" << QStringList{"S", "L", "O"} << 2000;
    }

    void seating()
    {
        QFETCH(int, seats);
        QFETCH(QString, beat);
        QFETCH(QStringList, robotSeats);
        QFETCH(int, target);
        OfflineTestBed bed(7);
        bed.join(GameType::Buraco, seats, beat);
        LocalServer *s = bed.server();
        QCOMPARE(s->gameObject()->getMaxPlayers(), seats);
        QCOMPARE(s->gameObject()->isUseMaxPoints(), target > 0);
        QCOMPARE(s->gameObject()->getMaxPoints(), target);
        QCOMPARE(s->getPlayerByLocale("N").value("isRobot").toBool(), false);
        QCOMPARE(name(s->getPlayerByLocale("N")), QStringLiteral("Player"));
        // The robots are numbered in the order in which the seats are filled: S is "Robo 1", then
        // L is "Robo 2" and O is "Robo 3".
        for (int i = 0; i < robotSeats.size(); ++i)
            QCOMPARE(name(s->getPlayerByLocale(robotSeats[i])), QStringLiteral("Robo %1").arg(i + 1));
        // The table saw every seat through the facade, the human first.
        QCOMPARE(bed.table().players.first(), QStringLiteral("Player"));
        QCOMPARE(bed.table().players.size(), seats);
        // Partners and turn order.
        if (seats == 2) {
            // With two seats there is no partner, and the lookup answers with an empty record.
            QVERIFY(s->getPartner("Player").isEmpty());
            QCOMPARE(name(s->getNextPlayerToPlay("Player")), QStringLiteral("Robo 1"));
            QCOMPARE(name(s->getNextPlayerToPlay("Robo 1")), QStringLiteral("Player"));
        } else {
            // Partners face each other, N with S. The turn goes N, O, S, L, so four steps from the
            // human pass Robo 3, Robo 1 and Robo 2 and come back to him.
            QCOMPARE(name(s->getPartner("Player")), QStringLiteral("Robo 1"));
            QStringList order{"Player"};
            for (int i = 0; i < 4; ++i)
                order << name(s->getNextPlayerToPlay(order.last()));
            QCOMPARE(order, (QStringList{"Player", "Robo 3", "Robo 1", "Robo 2", "Player"}));
        }
        // Not seamless: a built-in robot picture.
        const QString photo = s->getPlayerByLocale("S").value("userObj").toMap().value("localPhoto").toString();
        // Which of the three pictures a robot gets is not fixed, so the check is for membership.
        QVERIFY2(QStringList({"robot_1", "robot_2", "robot_3"}).contains(photo), qPrintable(photo));
        expectClean(bed);
    }

    void seatingFaults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("addRobot with no seat free") << "robot";
        QTest::newRow("second connect of the same account") << "connect";
        QTest::newRow("addPlayer of a name already seated") << "robotName";
        QTest::newRow("a record that is no account record") << "record";
        QTest::newRow("a second human") << "human";
    }

    void seatingFaults()
    {
        QFETCH(QString, fault);
        OfflineTestBed bed(3);
        bed.join(GameType::Buraco, 2, "batida");
        LocalServer *s = bed.server();
        // Copies taken before the fault. A refused seating must leave both the server's records
        // and what the table was told as they were.
        const QList<QVariantMap> before = s->players();
        const QStringList seen = bed.table().players;
        if (fault == u"robot") {
            // The table for two is full with the human and one robot, so neither kind of robot
            // finds a seat.
            s->addRobot(true);
            s->addRobot(false);
        } else if (fault == u"connect") {
            s->connect({"Player", QVariantMap{{"name", "Player"}}, "S"});
        } else if (fault == u"robotName") {
            s->addPlayer(QVariantMap{{"name", "Robo 1"}});
        } else if (fault == u"record") {
            // Three shapes that are no account record: a text where connect() expects a map, a map
            // whose name is a number, and a bare text.
            s->connect({"Player", QString(), true, QVariantMap(), "B"}); // the lobby's reconnect
            s->addPlayer(QVariantMap{{"name", 5}});
            s->addPlayer(QStringLiteral("Player"));
        } else {
            s->addPlayer(QVariantMap{{"name", "Outro"}});
        }
        QCOMPARE(s->players(), before);
        QCOMPARE(bed.table().players, seen);
        // The robots are kept apart from the player records, so their number is checked as well.
        QCOMPARE(int(s->robots().size()), 1);
        expectClean(bed);
    }

    void connectBeforeTheQueueSeatsNobody()
    {
        // The bed is not joined, so no table has been asked for yet. Both a connect and a robot
        // must then be ignored, not stored for later.
        OfflineTestBed bed(1);
        bed.server()->connect({"Player", QVariantMap{{"name", "Player"}}, "N"});
        QVERIFY(bed.server()->players().isEmpty());
        bed.server()->addRobot();
        QVERIFY(bed.server()->robots().empty());
    }

    void seamlessRobotHasNoPicture()
    {
        OfflineTestBed bed(1);
        // With the table's hook cleared, the case can seat the robot itself after the connection
        // has had its 2000 ms, and choose the kind without a picture.
        bed.table().onConnectCompleted = nullptr;
        bed.facade()->connectAndPlay("Player", QString(), false, "B", "batida", 4, &bed.table());
        bed.run(2000);
        bed.server()->addRobot(true);
        QVERIFY(!bed.server()->getPlayerByLocale("S").value("userObj").toMap().contains("localPhoto"));
    }

    void laterServersSeatTheirRobotsAfresh()
    {
        // The same robot at the same seat of a later table, after the first table changed
        // its robot's record in place: the later one is seated as the first was.
        QVariantMap seated;
        // The first pass saves the robot's record and then spoils the server's copy; the second
        // pass, on a new bed with the same seed, compares with the saved one and leaves the loop.
        for (int table = 0; table < 2; ++table) {
            OfflineTestBed bed(5);
            bed.join(GameType::Buraco, 2, "batida");
            LocalServer *s = bed.server();
            if (table == 1) {
                QCOMPARE(s->getPlayerByLocale("S"), seated);
                break;
            }
            seated = s->getPlayerByLocale("S");
            QCOMPARE(name(seated), QStringLiteral("Robo 1"));
            // The loop variable is a reference into the server's list, so the inserts change the
            // seated record itself.
            for (QVariantMap &p : s->players())
                if (name(p) == u"Robo 1") {
                    p.insert("gameStatus", 3);
                    p.insert("userObj", QVariantMap{{"name", "Outro"}});
                }
            QCOMPARE(s->getPlayerByLocale("S").value("gameStatus").toInt(), 3);
            // The saved record is a value of its own: the server's reads 3 now while this one
            // still has the 0 it was seated with. Without that, the comparison on the second table
            // would mean nothing.
            QCOMPARE(seated.value("gameStatus").toInt(), 0);
        }
    }

    void getInstanceFollowsTheEdition_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<bool>("tranca");
        QTest::newRow("BFS") << "BFS" << false;
        QTest::newRow("T") << "T" << true;
    }

    void getInstanceFollowsTheEdition()
    {
        QFETCH(QString, edition);
        QFETCH(bool, tranca);
        const QString previous = Global::APP_KEY;
        Global::APP_KEY = edition;
        // A QPointer becomes null when its object is destroyed, which lets the case see the moment
        // of deletion without touching a dead object.
        QPointer<LocalServer> first = LocalServer::getInstance();
        QCOMPARE(Global::localServer, first.data());
        QCOMPARE(bool(qobject_cast<TrancaLocalServer *>(first)), tranca);
        // A second call replaces the instance instead of returning the first one, and the global
        // pointer follows it.
        LocalServer *second = LocalServer::getInstance();
        QCOMPARE(Global::localServer, second);
        QVERIFY(first); // deleted later, never at once
        // No event loop runs in this case, so the deferred deletions have to be delivered by hand
        // before the old server is really gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        // Clearing drops the second server in the same deferred way, and the global pointer must
        // be null afterwards.
        LocalServer::clearInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Global::localServer);
        Global::APP_KEY = previous;
    }

    // --- The deal --------------------------------------------------------------------

    void deal_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<int>("seats");
        QTest::addColumn<int>("stock");
        // The stock is what the hands and the 22 dead cards leave. B and T play with 104 cards:
        // 104 - 44 - 22 = 38 for four seats and 104 - 22 - 22 = 60 for two. F and S have 108,
        // which gives 108 - 44 - 22 = 42 and 108 - 22 - 22 = 64.
        QTest::newRow("B 4") << "B" << 4 << 38;
        QTest::newRow("B 2") << "B" << 2 << 60;
        QTest::newRow("T 4") << "T" << 4 << 38;
        QTest::newRow("T 2") << "T" << 2 << 60;
        QTest::newRow("F 4") << "F" << 4 << 42;
        QTest::newRow("S 2") << "S" << 2 << 64;
    }

    void deal()
    {
        QFETCH(QString, game);
        QFETCH(int, seats);
        QFETCH(int, stock);
        OfflineTestBed bed(11, game == u"T" ? "T" : "BFS");
        // The scripted robots are switched off, so a robot that starts cannot draw and change the
        // counts.
        bed.script().setEnabled(false);
        bed.join(*GameTypes::parse(game), seats, "batida");
        bed.startHand();
        LocalServer *s = bed.server();
        QCOMPARE(s->mountCards().size(), stock);
        QCOMPARE(s->deadCards().size(), 22);
        for (const auto &h : s->playersCards())
            QCOMPARE(h->size(), 11);
        // The human's hand arrives at 300 ms, before the deal event; a robot first
        // player starts at 350 ms.
        QVERIFY(bed.table().myCards.isEmpty());
        bed.run(300);
        QCOMPARE(bed.table().myCards.size(), 11);
        // Lines from before the start of the hand are cut off, so the order is judged within this
        // deal.
        const QStringList lines = bed.table().log.mid(bed.table().log.indexOf("startGame"));
        QVERIFY(lines.indexOf(QRegularExpression("^distributeMyCards")) < lines.indexOf("notifyEvent distributeAllCards"));
        const QVariantMap dealEvent = bed.table().eventsOf("distributeAllCards").value(0);
        // The deal event carries who plays first in its nested object; it must name the same
        // player that the server has in turn.
        const QVariantMap first = dealEvent.value("secondEventObject").toMap();
        QCOMPARE(first.value("playerName").toString(), s->playerInTurn());
        QVERIFY(first.value("isFirstPlayerToPlay").toBool());
        QCOMPARE(bed.table().eventsOf("totalMountCards").value(0).value("totalCards").toInt(), stock);
        expectClean(bed);
    }

    void dealFaults_data()
    {
        QTest::addColumn<int>("amount");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("dealFirst");
        QTest::newRow("negative amount") << -1 << "all" << false;
        // Four hands of 30 would take 120 cards, more than the 104 of this deck.
        QTest::newRow("beyond the deck") << 30 << "all" << false;
        QTest::newRow("unknown type") << 11 << "everything" << false;
        QTest::newRow("a second deal of one deck") << 11 << "all" << true;
    }

    void dealFaults()
    {
        QFETCH(int, amount);
        QFETCH(QString, type);
        QFETCH(bool, dealFirst);
        OfflineTestBed bed(5);
        bed.script().setEnabled(false);
        bed.join(GameType::Buraco, 4, "batida");
        // Starts the hand through the facade without dealing, so the case decides itself whether a
        // valid deal comes before the faulty one.
        bed.facade()->callStartGame();
        if (dealFirst)
            bed.server()->simulateServerSort(11, "all", false);
        // Read after the optional first deal, so that the comparison below covers the refused call
        // alone.
        const qsizetype stock = bed.server()->mountCards().size();
        const QString inTurn = bed.server()->playerInTurn();
        bed.server()->simulateServerSort(amount, type, false);
        QCOMPARE(bed.server()->mountCards().size(), stock);
        QCOMPARE(bed.server()->playerInTurn(), inTurn);
        QCOMPARE(bed.server()->isDealt(), dealFirst);
        bed.run();
        // The one event in the last row belongs to the valid first deal; the refused deal adds
        // none.
        QCOMPARE(bed.table().eventsOf("distributeAllCards").size(), dealFirst ? 1 : 0);
        expectClean(bed);
    }

    // --- Draws, dead piles, the discard pile -----------------------------------------

    void drawRefillsFromADeadPile_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<bool>("refills");
        // In B and S a dead pile becomes the new stock when the old one runs out. In F and T the
        // stock stays empty, and the next discard ends the hand.
        QTest::newRow("B refills") << "B" << true;
        QTest::newRow("S refills") << "S" << true;
        QTest::newRow("F never") << "F" << false;
        QTest::newRow("T never") << "T" << false;
    }

    void drawRefillsFromADeadPile()
    {
        QFETCH(QString, game);
        QFETCH(bool, refills);
        auto bed = dealtTable(game, 2);
        LocalServer *s = bed->server();
        // One card left in the stock: the rest goes to the discard pile.
        while (s->mountCards().size() > 1)
            s->getGarbageCards().append(s->mountCards().takeLast());
        // Drops the events of the deal, so the counts below belong to this draw.
        bed->table().events.clear();
        s->simulateServerSort(1, QString(), false);
        QCOMPARE(s->getPlayerCards(bed->humanName())->size(), 12);
        // The draw takes the last card and leaves 0. With a refill one dead pile of 11 moves over
        // at once, so the stock is 11 and the dead cards go from 22 to 11.
        QCOMPARE(s->mountCards().size(), refills ? 11 : 0);
        QCOMPARE(s->deadCards().size(), refills ? 11 : 22);
        QVERIFY(s->deadBuyers().isEmpty()); // the stock took it: nobody's dead pile
        bed->run();
        // The refill uses the same event type as a player's take. The stock's own name and the
        // locale "X" tell the two apart.
        const QList<QVariantMap> refill = bed->table().eventsOf("dead1Bought");
        QCOMPARE(refill.size(), refills ? 1 : 0);
        if (refills) {
            QCOMPARE(refill[0].value("playerName").toString(), LocalServer::MOUNT_NAME);
            QCOMPARE(refill[0].value("playerLocale").toString(), QStringLiteral("X"));
        }
        // A discard now: F and T end the hand on the empty stock, B and S go on.
        s->cardToGarbage(s->getPlayerCards(bed->humanName())->first()->getAsString(), false);
        bed->run();
        QCOMPARE(s->isHandOver(), !refills);
        if (!refills) {
            const QVariantMap over = bed->table().eventsOf("gameOver").value(0);
            // The hand ended because the cards ran out and not because somebody went out, so the
            // flag is false and the message code differs from the one for going out.
            QVERIFY(!over.value("isBatida").toBool());
            QCOMPARE(over.value("eventMessageCode").toString(), QStringLiteral("EVTMSG_GOV1"));
        }
        expectClean(*bed);
    }

    void deadPiles()
    {
        auto bed = dealtTable("B", 4);
        LocalServer *s = bed->server();
        const QString me = bed->humanName();
        // The pile comes on top of the hand: 11 + 11 = 22, and 11 of the 22 dead cards are left.
        s->simulateServerSort(11, "dead1", false);
        QCOMPARE(s->getPlayerCards(me)->size(), 22);
        QCOMPARE(s->deadCards().size(), 11);
        QVERIFY(!s->hasDeadAvailable("Robo 1")); // the partner
        QVERIFY(s->hasDeadAvailable("Robo 2"));
        // A second pile is still there, but a side may take one. The call is refused, and hand and
        // event count stay as they were.
        s->simulateServerSort(11, "dead2", false); // the side has one already
        QCOMPARE(s->getPlayerCards(me)->size(), 22);
        bed->run();
        QCOMPARE(bed->table().eventsOf("dead1Bought").size(), 1);
        QCOMPARE(bed->table().eventsOf("dead1Bought")[0].value("actualCards").toInt(), 11);
        QCOMPARE(bed->table().myCards.size(), 22);
        expectClean(*bed);
    }

    // The lookups answer from the seated records as they are now: a record changed in
    // place, or the whole list replaced, is what the next lookup reads.
    void lookupsFollowChangedRecords()
    {
        auto bed = dealtTable("B", 4);
        LocalServer *s = bed->server();
        const QString me = bed->humanName();
        QCOMPARE(s->getPartner(me).value("name").toString(), QStringLiteral("Robo 1"));
        QCOMPARE(s->getNextPlayerToPlay(me).value("gameLocale").toString(), QStringLiteral("O"));
        // The human takes the pile, and the question is then answered per side: yes for his
        // partner at S, no for the opponent at L.
        s->simulateServerSort(11, "dead1", false);
        QVERIFY(s->hasDeadBougth("Robo 1"));
        QVERIFY(!s->hasDeadBougth("Robo 2"));

        // "Robo 1" and "Robo 2" change seats in their records.
        for (QVariantMap &p : s->players()) {
            // Swapping the two locales makes "Robo 2" the partner at S and "Robo 1" an opponent at
            // L. The answers below turn round with them, although nobody took another pile, so a
            // side cannot be remembered by name.
            const QString name = p.value("name").toString();
            if (name == u"Robo 1")
                p.insert("gameLocale", "L");
            else if (name == u"Robo 2")
                p.insert("gameLocale", "S");
        }
        QCOMPARE(s->getPartner(me).value("name").toString(), QStringLiteral("Robo 2"));
        QCOMPARE(s->getPlayerByLocale("L").value("name").toString(), QStringLiteral("Robo 1"));
        QVERIFY(s->hasDeadBougth("Robo 2"));
        QVERIFY(!s->hasDeadBougth("Robo 1"));

        // A renamed player is found by the new name only.
        QList<QVariantMap> renamed = s->players();
        // Works on a copy and hands the whole list back, the other way in which records can
        // change. The seat stays S, so the renamed robot is still the human's partner.
        for (QVariantMap &p : renamed)
            if (p.value("name").toString() == u"Robo 2")
                p.insert("name", "Robo 9");
        s->setPlayers(renamed);
        QVERIFY(s->getPlayer("Robo 2").isEmpty());
        QCOMPARE(s->getPlayer("Robo 9").value("gameLocale").toString(), QStringLiteral("S"));
        QVERIFY(s->hasDeadBougth("Robo 9")); // his partner took it
        QVERIFY(!s->hasDeadBougth("Robo 2")); // nobody sits by that name
    }

    void takesAndReturns()
    {
        auto bed = dealtTable("S", 2);
        LocalServer *s = bed->server();
        const QString me = bed->humanName();
        // Top card from an empty pile: ignored.
        s->garbageToHandFirstCard();
        QCOMPARE(s->getPlayerCards(me)->size(), 11);
        // Three cards make the pile long enough to tell its top from the rest: taking the top
        // leaves 2, and the return makes it 3 again.
        for (int i = 0; i < 3; ++i)
            s->getGarbageCards().append(s->mountCards().takeLast());
        ICard *top = s->getGarbageCards().last();
        s->garbageToHandFirstCard();
        // Compared as a pointer: the very card object moves, not another card with the same code.
        QCOMPARE(s->getPlayerCards(me)->last(), top);
        QCOMPARE(s->getGarbageCards().size(), 2);
        // The return: back on top, no event, the turn stays.
        s->cardToGarbage(top->getAsString(), true);
        // With true as its second argument cardToGarbage() undoes the take. A real discard would
        // pass the turn and send an event, which the counts at the end rule out.
        QCOMPARE(s->getGarbageCards().last()->getAsString(), top->getAsString());
        QCOMPARE(s->playerInTurn(), me);
        // The whole pile, bottom card first.
        const CardList pile = s->getGarbageCards();
        s->garbageToHand();
        QVERIFY(s->getGarbageCards().isEmpty());
        // The return left the hand at 11 cards, so what the pile brought starts at place 11, in
        // the pile's order.
        QCOMPARE(s->getPlayerCards(me)->mid(11), pile);
        bed->run();
        // One event for the whole pile; taking the top card alone and putting it back sent none of
        // this type.
        QCOMPARE(bed->table().eventsOf("garbageBought").size(), 1);
        QCOMPARE(bed->table().eventsOf("cardDiscarted").size(), 0);
        expectClean(*bed);
    }

    void heldTopCardOfAOneCardPile()
    {
        // The top card taken alone and laid; the rest of the pile is nothing, and the
        // take still ends with its event.
        auto bed = dealtTable("S", 2);
        LocalServer *s = bed->server();
        const QString me = bed->humanName();
        // 8P and 9P wait for the 10P from the pile; KC and QC keep the hand from running empty
        // when the meld is laid.
        giveHand(s, me, {"8P", "9P", "KC", "QC"});
        CardList &stock = s->mountCards();
        // Moves a 10P straight from the stock to the empty discard pile, so it is both the top
        // card and the whole pile.
        for (qsizetype i = 0; i < stock.size(); ++i)
            if (stock[i]->getAsString() == u"10P") {
                s->getGarbageCards().append(stock.takeAt(i));
                break;
            }
        QCOMPARE(s->getGarbageCards().size(), 1);
        s->garbageToHandFirstCard();
        s->createCardGame("8P,9P,10P", "10", 30, false, false, false);
        QCOMPARE(s->getPlayerCardGames(me)->size(), 1);
        // Nothing is left to take, but the call closes the take that began with the top card. Its
        // event reports the two cards still in the hand.
        s->garbageToHand();
        bed->run();
        QCOMPARE(bed->table().eventsOf("garbageBought").size(), 1);
        QCOMPARE(bed->table().eventsOf("garbageBought")[0].value("actualCards").toInt(), 2);
        expectClean(*bed);
    }

    void robotMovesArePacedOnTheRobotClock()
    {
        // Four seats, plain robots (draw, discard): shown at 2, 3, 5, 6, 8 and 9 steps
        // after the human's discard, when the table learns that the human plays next.
        auto bed = dealtTable("B", 4, "batida", false);
        LocalServer *s = bed->server();
        const qint64 step = Config::ROBOT_TIME_STEP;
        // The times are differences on the bed's own clock, so they come out exact however fast
        // the test runs.
        const qint64 t0 = bed->clock().now();
        QList<qint64> shown;
        QString nextAfterLast;
        // The hook notes when draws and discards reach the table. On a discard it also reads the
        // player named as next, and the last value stays.
        bed->table().onEvent = [&](const QVariantMap &e) {
            const QString t = e.value("eventType").toString();
            if (t == u"cardBought" || t == u"cardDiscarted")
                shown << (bed->clock().now() - t0);
            if (t == u"cardDiscarted")
                nextAfterLast = e.value("secondEventObject").toMap().value("playerName").toString();
        };
        s->cardToGarbage(s->getPlayerCards(bed->humanName())->first()->getAsString(), false);
        // The human's own discard is told at once, inside the call.
        QCOMPARE(shown, QList<qint64>{0});
        shown.clear();
        bed->run();
        // A robot's draw shows two steps after the discard before it and its own discard one step
        // later. Three robots give 0 + 2 = 2 and 3, then 5 and 6, then 8 and 9.
        QCOMPARE(shown, (QList<qint64>{2 * step, 3 * step, 5 * step, 6 * step, 8 * step, 9 * step}));
        QCOMPARE(nextAfterLast, bed->humanName());
        // Three lines for four discards: the table is not told to move the card that the human
        // discarded himself.
        QCOMPARE(bed->table().linesStartingWith("insertCardToGarbage").size(), 3);
        expectClean(*bed);
    }

    void robotDeadPileShowsFiftyMsAfterItsMove()
    {
        // A robot discards its last card while its dead pile is due: the discard shows
        // one step later, the dead pile 50 ms after it, and the hand goes on.
        auto bed = dealtTable("B", 2);
        LocalServer *s = bed->server();
        // Hands the turn to the robot, which stays idle because its script is off. The case then
        // plays its moves.
        s->cardToGarbage(s->getPlayerCards(bed->humanName())->first()->getAsString(), false);
        bed->run();
        const QString robot = QStringLiteral("Robo 1");
        QCOMPARE(s->playerInTurn(), robot);
        giveHand(s, robot, {"KP"});
        const qint64 t0 = bed->clock().now();
        QHash<QString, qint64> at;
        // Keeps the time of each event type, counted from just before the robot's discard.
        bed->table().onEvent = [&](const QVariantMap &e) { at.insert(e.value("eventType").toString(), bed->clock().now() - t0); };
        s->cardToGarbage("KP", false, robot);
        // The hand is empty, but a dead pile is still due to his side, so this does not count as
        // going out.
        QVERIFY(!s->isHandOver());
        s->simulateServerSort(11, "dead1", false, robot); // out of turn: his hand is empty
        QCOMPARE(s->getPlayerCards(robot)->size(), 11);
        bed->run();
        const qint64 step = Config::ROBOT_TIME_STEP;
        // The server's state changes at once while the table sees the moves later: the discard
        // after one step, the dead pile 50 ms behind it, so the two cannot show in the wrong
        // order.
        QCOMPARE(at.value("cardDiscarted"), step);
        QCOMPARE(at.value("dead1Bought"), step + 50);
        QCOMPARE(bed->table().linesStartingWith("insertCardToGarbage").last(),
                 QStringLiteral("insertCardToGarbage KP S Robo 1 false"));
        expectClean(*bed);
    }

    // --- Refused moves ---------------------------------------------------------------

    void refusedMoves_data()
    {
        QTest::addColumn<QString>("move");
        QTest::newRow("discard of a code not in the hand") << "discardMissing";
        QTest::newRow("discard of a code off the grammar") << "discardJunk";
        QTest::newRow("discard out of turn") << "discardOutOfTurn";
        QTest::newRow("draw out of turn") << "drawOutOfTurn";
        QTest::newRow("pile take out of turn") << "takeOutOfTurn";
        QTest::newRow("meld out of turn") << "meldOutOfTurn";
        QTest::newRow("meld of a code not in the hand") << "meldMissing";
        QTest::newRow("meld with a code repeated beyond the hand") << "meldRepeat";
        QTest::newRow("meld that is no valid meld") << "meldInvalid";
        QTest::newRow("meld of no cards") << "meldEmpty";
        QTest::newRow("extension that breaks the meld") << "extendInvalid";
        QTest::newRow("moves after the hand ended") << "afterEnd";
        QTest::newRow("facade values of the wrong kind") << "wire";
    }

    void refusedMoves()
    {
        QFETCH(QString, move);
        auto bed = dealtTable("B", 2);
        LocalServer *s = bed->server();
        const QString me = bed->humanName();
        // After the setup meld the hand is 9E, KP, 7O, 7O, and the meld 3C, 4C, 5C lies under the
        // id "10". The rows below are built around these cards.
        giveHand(s, me, {"3C", "4C", "5C", "9E", "KP", "7O", "7O"});
        s->createCardGame("3C,4C,5C", "10", 15, false, false, false);
        QCOMPARE(s->getPlayerCardGames(me)->size(), 1);
        // Plays out the events of the setup, so that none of them lands in the log after it is
        // cleared.
        bed->run();
        // Ends the hand for real: the last card goes out with the dead pile taken. Then KP is put
        // in the hand, so that the later discard and extension name a card that is held and are
        // refused because the hand is over.
        if (move == u"afterEnd") {
            giveHand(s, me, {"9E"});
            s->deadBuyers() << me; // his side took its dead pile: the last discard goes out
            for (int i = 0; i < 11; ++i)
                s->mountCards().append(s->deadCards().takeLast());
            s->cardToGarbage("9E", false);
            QVERIFY(s->isHandOver());
            bed->run();
            giveHand(s, me, {"KP"});
        }
        bed->table().log.clear();
        // Hand, discard pile, stock, first meld, number of melds and player in turn, as text and
        // in order. A card that moved and came back to another place would show too.
        const auto snapshot = [s, me] {
            return QStringList{codesOf(*s->getPlayerCards(me)), codesOf(s->getGarbageCards()), codesOf(s->mountCards()),
                               codesOf(s->getPlayerCardGames(me)->first()->cards()),
                               QString::number(s->getPlayerCardGames(me)->size()), s->playerInTurn()};
        };
        const QString other = "Robo 1";
        // Done before the snapshot, because filling a hand moves cards of the stock as well.
        if (move == u"meldOutOfTurn")
            giveHand(s, other, {"8P", "9P", "10P"});
        const QStringList before = snapshot();
        if (move == u"discardMissing") {
            s->cardToGarbage("AO", false);
        } else if (move == u"discardJunk") {
            s->cardToGarbage("ZZ9", false);
            s->cardToGarbage(QString(), false);
        } else if (move == u"discardOutOfTurn") {
            s->cardToGarbage(s->getPlayerCards(other)->first()->getAsString(), false, other);
        } else if (move == u"drawOutOfTurn") {
            s->simulateServerSort(1, QString(), false, other);
        } else if (move == u"takeOutOfTurn") {
            // The pile needs a card, or the take could be refused for being empty and not for the
            // turn. The same card goes back on top of the stock afterwards, so that the snapshots
            // can match.
            s->getGarbageCards().append(s->mountCards().takeLast());
            s->garbageToHand(other);
            s->garbageToHandFirstCard(other);
            s->mountCards().append(s->getGarbageCards().takeLast());
        } else if (move == u"meldOutOfTurn") {
            // The cards are held and make a valid run, which leaves the turn as the reason for the
            // refusal. The snapshot covers the human's hand, so the robot's is checked here.
            s->createCardGame("8P,9P,10P", "99999", 25, false, false, false, other);
            QCOMPARE(s->getPlayerCards(other)->size(), 3);
        } else if (move == u"meldMissing") {
            // 9E is held but 10E and JE are not; a meld is laid whole or not at all.
            s->createCardGame("9E,10E,JE", "11", 30, false, false, false);
        } else if (move == u"meldRepeat") {
            s->createCardGame("6C,6C", "10", 30, false, false, false); // extension: one 6C only is... none held
            // The hand holds two 7O and the meld asks for three, so a card must not be counted
            // twice.
            s->createCardGame("7O,7O,7O", "11", 15, false, false, false);
        } else if (move == u"meldInvalid") {
            s->createCardGame("9E,KP,7O", "11", 25, false, false, false);
        } else if (move == u"meldEmpty") {
            s->createCardGame(QString(), "11", 0, false, false, false);
            // A held card but an empty meld id, the counterpart of the call before it, which has
            // an id and no cards.
            s->createCardGame("9E", QString(), 0, false, false, false);
        } else if (move == u"extendInvalid") {
            // The id names the club run on the table, and a king of another suit cannot extend it.
            s->createCardGame("KP", "10", 30, false, false, false);
        } else if (move == u"afterEnd") {
            s->cardToGarbage("KP", false);
            s->simulateServerSort(1, QString(), false);
            s->simulateServerSort(11, "dead1", false);
            s->garbageToHand();
            s->createCardGame("KP", "10", 30, false, false, false);
        } else if (move == u"wire") {
            // Calls the server by method name with loose values, as the facade does. They are in
            // turn a text for a flag, a number for a code, a text for an amount, an amount beyond
            // the int range, a list for the codes and a map for a chat text.
            LocalServerEndpoint *ep = LocalServerEndpoint::of(s);
            ep->invoke("cardToGarbage", {"9E", "false"});
            ep->invoke("cardToGarbage", {9, false});
            ep->invoke("simulateServerSort", {"1", QVariant(), false});
            ep->invoke("simulateServerSort", {1e12, QVariant(), false});
            ep->invoke("createCardGame", {QVariantList(), "11", 0, false, false, false});
            ep->invoke("chatMsg", {QVariantMap()});
        }
        QCOMPARE(snapshot(), before);
        bed->run();
        // A refusal is silent: the table gets no event and no call, not even a delayed one.
        QVERIFY2(bed->table().log.isEmpty(), qPrintable(bed->table().log.join(" | ")));
        expectClean(*bed);
    }

    // --- Melds -----------------------------------------------------------------------

    // A code names a hand card only whole and exact: a card of the same value and
    // another suit, another case, a part or a longer text of its code names none, and
    // a code held twice names its first card.
    void findCardMatchesWholeCodes_data()
    {
        QTest::addColumn<QString>("code");
        // Places refer to the hand that the test sets: 10P, 10C, 2O, JK, 2O, AE. The 2O is at 2
        // and at 4, and 2 is expected.
        QTest::addColumn<int>("at"); // the place of the card found, -1 for none
        QTest::newRow("ten") << "10C" << 1;
        QTest::newRow("ten, another suit held") << "10P" << 0;
        QTest::newRow("ten of a suit not held") << "10E" << -1;
        QTest::newRow("lower-case suit") << "10c" << -1;
        QTest::newRow("part of a code") << "0C" << -1;
        QTest::newRow("code and more") << "10CC" << -1;
        QTest::newRow("no code") << "" << -1;
        QTest::newRow("joker card") << "JK" << 3;
        QTest::newRow("part of the joker's code") << "K" << -1;
        QTest::newRow("held twice: the first") << "2O" << 2;
        QTest::newRow("ace") << "AE" << 5;
    }

    void findCardMatchesWholeCodes()
    {
        QFETCH(QString, code);
        QFETCH(int, at);
        auto bed = dealtTable("S", 2);
        LocalServer *s = bed->server();
        const QString me = bed->humanName();
        giveHand(s, me, {"10P", "10C", "2O", "JK", "2O", "AE"});
        // A copy of the list of card pointers. The two 2O have the same code but are different
        // objects, so comparing pointers tells which of them was taken.
        const CardList before = *s->getPlayerCards(me);
        const qsizetype pile = s->getGarbageCards().size();
        // The lookup is tested through a discard: a code that names no card leaves hand and pile
        // alone.
        s->cardToGarbage(code, false);
        if (at < 0) {
            QCOMPARE(*s->getPlayerCards(me), before);
            QCOMPARE(s->getGarbageCards().size(), pile);
        } else {
            QCOMPARE(s->getGarbageCards().size(), pile + 1);
            QCOMPARE(s->getGarbageCards().last(), before.at(at));
            // Removing the found place from the copy gives the expected rest, which also proves
            // that the other cards kept their order.
            CardList left = before;
            left.removeAt(at);
            QCOMPARE(*s->getPlayerCards(me), left);
        }
    }

    void melds()
    {
        auto bed = dealtTable("B", 2);
        LocalServer *s = bed->server();
        const QString me = bed->humanName();
        giveHand(s, me, {"5C", "3C", "4C", "6C", "KP", "QP"});
        // Codes in any order; the meld lies in table order.
        s->createCardGame("5C,3C,4C", "10", 15, false, false, false);
        QCOMPARE(codesOf(s->getPlayerCardGames(me)->first()->cards()), QStringLiteral("3C,4C,5C"));
        // The same id "10" extends the run, so the number of melds stays 1.
        s->createCardGame("6C", "10", 20, false, false, false);
        QCOMPARE(s->getPlayerCardGames(me)->size(), 1);
        QCOMPARE(codesOf(*s->getPlayerCards(me)), QStringLiteral("KP,QP"));
        bed->run();
        const QList<QVariantMap> created = bed->table().eventsOf("createNewGame");
        const QList<QVariantMap> updated = bed->table().eventsOf("updateGame");
        QCOMPARE(created.size(), 1);
        QCOMPARE(updated.size(), 1);
        // The cards from 3C to 6C count 5 each, 4 x 5 = 20, so the event reports the points of the
        // extended meld and not just of the new card. The 2 below it is the hand that is left, KP
        // and QP.
        QCOMPARE(updated[0].value("cardGamePoints").toInt(), 20);
        QCOMPARE(updated[0].value("actualCards").toInt(), 2);
        // The human's own meld is not echoed.
        QVERIFY(bed->table().linesStartingWith("insertNewCardGame").isEmpty());
        expectClean(*bed);
    }

    void meldThatEmptiesTheHand_data()
    {
        QTest::addColumn<bool>("deadTaken");
        QTest::newRow("side took its dead pile: going out") << true;
        QTest::newRow("dead pile still due: the hand goes on") << false;
    }

    void meldThatEmptiesTheHand()
    {
        QFETCH(bool, deadTaken);
        auto bed = dealtTable("B", 2);
        LocalServer *s = bed->server();
        const QString me = bed->humanName();
        giveHand(s, me, {"3C", "4C", "5C"});
        if (deadTaken) {
            // Marks the side as having had its dead pile and moves 11 dead cards to the stock. No
            // card is lost and the counts fit the mark, without a real take and its events.
            s->deadBuyers() << me;
            for (int i = 0; i < 11; ++i)
                s->mountCards().append(s->deadCards().takeLast());
        }
        s->createCardGame("3C,4C,5C", "10", 15, false, false, false);
        // The same meld empties the hand in both rows. What decides is whether the side still has
        // a dead pile to come.
        QCOMPARE(s->isHandOver(), deadTaken);
        if (!deadTaken) {
            // The turn has not passed, so the human can take the pile that is due and goes on with
            // 11 cards.
            s->simulateServerSort(11, "dead1", false);
            QCOMPARE(s->getPlayerCards(me)->size(), 11);
        }
        bed->run();
        const QList<QVariantMap> over = bed->table().eventsOf("gameOver");
        QCOMPARE(over.size(), deadTaken ? 1 : 0);
        if (deadTaken) {
            QVERIFY(over[0].value("isBatida").toBool());
            // The code for going out; a hand that ends on an empty stock has EVTMSG_GOV1 instead.
            QCOMPARE(over[0].value("eventMessageCode").toString(), QStringLiteral("EVTMSG_GOV2"));
        }
        expectClean(*bed);
    }

    // --- Score boards ----------------------------------------------------------------

    void worked_score_examples_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QStringList>("meld");
        QTest::addColumn<QStringList>("red3");
        QTest::addColumn<QStringList>("partnerHand");
        QTest::addColumn<int>("cardPoints");
        QTest::addColumn<int>("cleanCanasta");
        QTest::addColumn<int>("red3Points");
        QTest::addColumn<int>("handPoints");
        QTest::addColumn<int>("total");
        // The run counts 5 each from 3E to 7E and 10 each for 8E and 9E, so 25 + 20 = 45. The
        // partner's KC and AC cost 10 + 15 = 25. The total is 45 + 200 + 100 for going out - 25 =
        // 320.
        QTest::newRow("Buraco, four seats") << "B" << QStringList{"3E", "4E", "5E", "6E", "7E", "8E", "9E"} << QStringList{}
                                          << QStringList{"KC", "AC"} << 45 << 200 << 0 << -25 << 320;
        // A canasta only Fechado's own rules accept (one rank) earns its bonus.
        QTest::newRow("Buraco Fechado, same-rank canasta")
            << "F" << QStringList{"5C", "5P", "5O", "5E", "5C", "5P", "5O"} << QStringList{} << QStringList{"KC", "AC"} << 35
            << 200 << 0 << -25 << 310;
        // Tranca counts 10 a card here: seven in the run and the red three make 80. The total is
        // 80 + 200 + 100 for the red three + 100 for going out - 30 for the partner's three cards
        // = 450.
        QTest::newRow("Tranca, four seats")
            << "T" << QStringList{"4E", "5E", "6E", "7E", "8E", "9E", "10E"} << QStringList{"3C"} << QStringList{"KC", "AC", "QO"}
            << 80 << 200 << 100 << -30 << 450;
    }

    void worked_score_examples()
    {
        QFETCH(QString, game);
        QFETCH(QStringList, meld);
        QFETCH(QStringList, red3);
        QFETCH(QStringList, partnerHand);
        QFETCH(int, cardPoints);
        QFETCH(int, cleanCanasta);
        QFETCH(int, red3Points);
        QFETCH(int, handPoints);
        QFETCH(int, total);
        auto bed = dealtTable(game, 4);
        LocalServer *s = bed->server();
        const QString me = bed->humanName();
        const QString partner = name(s->getPartner(me));
        giveHand(s, me, meld + red3 + QStringList{"KP"});
        // The ender's hand is empty when he goes out, so the hand points on his board come from
        // his partner's cards alone.
        giveHand(s, partner, partnerHand);
        s->deadBuyers() << me;
        for (int i = 0; i < 11; ++i)
            s->mountCards().append(s->deadCards().takeLast());
        const MeldRules &rules = s->rules();
        CardList cards;
        // Picks the meld's card objects out of the hand, since the rules count points on cards and
        // not on codes.
        for (ICard *c : *s->getPlayerCards(me))
            if (meld.contains(c->getAsString()))
                cards << c;
        s->createCardGame(meld.join(','), "10", rules.calculateTotal(cards), true, true, false);
        if (!red3.isEmpty()) {
            // The hand was set as meld, red three, KP. With the meld laid, the red three has moved
            // up to the first place.
            CardList r3{s->getPlayerCards(me)->first()};
            s->createCardGame(red3.join(','), "11", rules.calculateTotal(r3), false, false, false);
        }
        s->cardToGarbage("KP", false); // the last card: going out
        QVERIFY(s->isHandOver());
        bed->run();
        const QVariantMap over = bed->table().eventsOf("gameOver").value(0);
        QCOMPARE(over.value("playerName").toString(), me);
        // The event has a board for the winner and one for the loser. The expected numbers are for
        // the side that went out, so its board is picked by who won.
        const QVariantMap board = over.value("winner").toString() == me ? over.value("winnerScoreBoard").toMap()
                                                                        : over.value("loserScoreBoard").toMap();
        QCOMPARE(board.value("cardPoints").toInt(), cardPoints);
        QCOMPARE(board.value("cleanCanastaPoints").toInt(), cleanCanasta);
        QCOMPARE(board.value("red3Points").toInt(), red3Points);
        QCOMPARE(board.value("beatPoints").toInt(), 100);
        QCOMPARE(board.value("handPoints").toInt(), handPoints);
        // The side is marked as having had its dead pile, so nothing is deducted for it.
        QCOMPARE(board.value("deadBoughtPoints").toInt(), 0);
        // The local variable total hides the helper of the same name; the leading "::" reaches the
        // function.
        QCOMPARE(::total(board), total);
        expectClean(*bed);
    }

    void trancaRedThreeMeldEvents()
    {
        // A red-three meld counts -100 while the side has no canasta, +100 once it has.
        auto bed = dealtTable("T", 2);
        LocalServer *s = bed->server();
        const QString me = bed->humanName();
        giveHand(s, me, {"3C", "4E", "5E", "6E", "7E", "8E", "9E", "10E", "KP"});
        s->createCardGame("3C", "10", 10, false, false, false);
        // Six cards are no canasta yet, so the red three still counts against the side. The event
        // gives the side's sum and not the 60 of this meld: -90 + 60 = -30.
        s->createCardGame("4E,5E,6E,7E,8E,9E", "12", 60, false, false, false);
        // The same id adds the seventh card. The run becomes a canasta, and the red three turns
        // from -100 to +100 in the same event.
        s->createCardGame("10E", "12", 270, true, true, false);
        bed->run();
        QList<int> points;
        for (const QVariantMap &e : bed->table().events)
            if (e.value("eventType").toString() == u"createNewGame" || e.value("eventType").toString() == u"updateGame")
                points << e.value("cardGamePoints").toInt();
        // 10 - 100; then 10 - 100 + 60; then 10 + 100 + 70 + 200.
        QCOMPARE(points, (QList<int>{-90, -30, 380}));
        expectClean(*bed);
    }

    void tiesAndWinners_data()
    {
        QTest::addColumn<int>("seats");
        QTest::addColumn<QString>("beat");
        QTest::addColumn<QList<int>>("accumulated"); // ending side, other side, before the hand
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("winner");
        QTest::addColumn<QString>("winnerMsg");
        // On a tie the winner's name is empty, and the message keeps the blank that follows the
        // name; with four seats both partners' names are missing around the "e".
        QTest::newRow("tie, two seats") << 2 << "batida" << QList<int>{} << "gameOver" << "" << " ganhou esta partida ";
        QTest::newRow("tie, four seats") << 4 << "batida" << QList<int>{} << "gameOver" << ""
                                         << " e  ganharam esta partida ";
        // With nothing carried over, both sides stay below 2000, so the game goes on under another
        // event, and the equal hand is given to the player who ended it.
        QTest::newRow("points: below the target, the tie goes to the ender")
            << 2 << "pontos" << QList<int>{0, 0} << "gameOverMissingPoints" << "Player" << "";
        // Equal boards move both sums by the same amount, so 2500 stays ahead of 1900 and the
        // player who ended the hand loses.
        QTest::newRow("points: both past the target, the larger wins")
            << 2 << "pontos" << QList<int>{1900, 2500} << "gameOver" << "Robo 1" << "Robo 1 ganhou esta partida ";
    }

    void tiesAndWinners()
    {
        QFETCH(int, seats);
        QFETCH(QString, beat);
        QFETCH(QList<int>, accumulated);
        QFETCH(QString, event);
        QFETCH(QString, winner);
        QFETCH(QString, winnerMsg);
        // Exhaustion with empty hands on both sides' boards aside from one card each:
        // equal boards (both -100 for no dead pile, -5 for a 3 in hand... made equal).
        auto bed = dealtTable("F", seats, beat);
        LocalServer *s = bed->server();
        const QString me = bed->humanName();
        // The next player in turn sits on the other side with two seats as well as with four.
        const QString other = name(s->getNextPlayerToPlay(me));
        if (!accumulated.isEmpty()) {
            // Points carried from earlier hands, for both partners alike.
            auto &acc = const_cast<QHash<QString, int> &>(s->currentAccumulatedPoints());
            // Written straight into the server's own table through the cast reference. The rows
            // with carried points have two seats, so there is no partner to fill in.
            acc[me] = accumulated[0];
            acc[other] = accumulated[1];
        }
        // One card of 5 points left in every hand: equal boards on both sides.
        const QHash<QString, QString> left = seats == 4
            ? QHash<QString, QString>{{"N", "4C"}, {"S", "5C"}, {"L", "4E"}, {"O", "5E"}}
            : QHash<QString, QString>{{"N", "4C"}, {"S", "4E"}};
        for (const auto &p : s->players()) {
            const QString seat = p.value("gameLocale").toString();
            // The human gets 6E besides his 4C. He discards it to end the hand and is left with
            // one card like the others.
            giveHand(s, name(p), seat == u"N" ? QStringList{"4C", "6E"} : QStringList{left.value(seat)});
        }
        // The stock runs out with this discard (Fechado ends there).
        while (!s->mountCards().isEmpty())
            s->getGarbageCards().append(s->mountCards().takeLast());
        // With the stock empty this discard ends the hand. Nobody has taken a dead pile, so that
        // part of the boards is equal too.
        s->cardToGarbage("6E", false);
        bed->run();
        const QList<QVariantMap> ends = bed->table().eventsOf(event);
        QCOMPARE(ends.size(), 1);
        QCOMPARE(ends[0].value("winner").toString(), winner);
        if (event == u"gameOver") {
            QCOMPARE(ends[0].value("isEmpate").toBool(), winner.isEmpty());
            QCOMPARE(ends[0].value("winnerMsg").toString(), winnerMsg);
            QCOMPARE(ends[0].value("secondMessageCode").toString(), seats == 4 ? QStringLiteral("EVTMSG_WGP4") : QStringLiteral("EVTMSG_WGP"));
            // A finished game leaves nothing to carry, so the next one starts from zero.
            QVERIFY(s->currentAccumulatedPoints().isEmpty());
        } else {
            // Carried for the next hand: each side's total, partners alike; a two-seat
            // side has no partner to carry it for.
            QCOMPARE(s->currentAccumulatedPoints().value(me), ends[0].value("totalPlayerPoints").toInt());
            // One entry per seat. An entry under an empty name would mean that the missing partner
            // of a two-seat side had been written as well.
            QCOMPARE(s->currentAccumulatedPoints().size(), seats);
            QVERIFY(!s->currentAccumulatedPoints().contains(QString()));
        }
        expectClean(*bed);
    }

    void freshDeckKeepsRobotHandsValid()
    {
        auto bed = dealtTable("B", 2);
        LocalServer *s = bed->server();
        CanastaBaseRobot *robot = s->getRobot("Robo 1");
        // Keeps a second handle on the hand that robot and server share, so the case can look at
        // the old list after the server has let go of it.
        const LocalServer::Hand old = robot->myCards();
        QCOMPARE(old, s->getPlayerCards("Robo 1"));
        QCOMPARE(old->size(), 11);
        // Starting again makes a new deck, and the cards in the old hands are no longer part of
        // the table.
        bed->facade()->callStartGame();
        // The old vector is emptied, never left pointing at cards of the old deck.
        QVERIFY(old->isEmpty());
        // Between the new deck and the deal the robot has no hand at all, not an empty one.
        QVERIFY(!robot->myCards());
        bed->server()->simulateServerSort(11, "all", false);
        // The robot has to pick up the new list from the deal, the same one that the server holds
        // and not a copy.
        QCOMPARE(robot->myCards(), s->getPlayerCards("Robo 1"));
        QCOMPARE(robot->myCards()->size(), 11);
        bed->run();
        expectClean(*bed);
    }

    // Every fresh deck deals the deck's cards in the deck's order (the shuffle aside),
    // each once, for the first server of a game and for the later ones, however many
    // servers came and went before (the cards outlive any one server).
    void freshDecksOfLaterServers_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("Buraco, then Buraco") << "B" << "B";
        QTest::newRow("Tranca, then Buraco") << "T" << "B";
        QTest::newRow("Buraco, then Tranca") << "B" << "T";
    }
    void freshDecksOfLaterServers()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        // Hides the helper of the same name: a list is needed here, to compare with the server's
        // list of codes.
        const auto codesOf = [](const CardList &cards) {
            QStringList codes;
            for (const ICard *c : cards)
                codes << c->getAsString();
            return codes;
        };
        // One bed after the other in this order, so the second server is made after the first is
        // gone.
        for (const QString &game : {first, second}) {
            auto bed = dealtTable(game, 2);
            LocalServer *s = bed->server();
            QCOMPARE(codesOf(s->allDeckCards()), s->getAllCards());
            bed->facade()->callStartGame(); // a fresh deck of the same server
            QCOMPARE(codesOf(s->allDeckCards()), s->getAllCards());
            // After the restart nothing is dealt yet, so stock and dead piles together must be the
            // whole deck, with no card left behind in a hand or a meld.
            QCOMPARE(s->mountCards().size() + s->deadCards().size(), s->getAllCards().size());
            expectClean(*bed);
        }
    }

    void chatAndUserRecord()
    {
        auto bed = dealtTable("B", 2);
        LocalServer *s = bed->server();
        QCOMPARE(s->getUserObject().value("name").toString(), QStringLiteral("Player"));
        bed->facade()->callSendChatMsg("oi");
        // The sender gets his own message back, once, with his name filled in by the server.
        QCOMPARE(bed->table().linesStartingWith("receiveMessage"), QStringList{"receiveMessage oi|Player|Player"});
        expectClean(*bed);
    }

    void killAllTimersStopsRobotTurns()
    {
        auto bed = dealtTable("B", 2);
        LocalServer *s = bed->server();
        // Switched on again, so that the robot would play once the discard gives it the turn.
        bed->script().setEnabled(true);
        s->cardToGarbage(s->getPlayerCards(bed->humanName())->first()->getAsString(), false);
        QCOMPARE(s->playerInTurn(), QStringLiteral("Robo 1"));
        // Called after the turn has passed but before the clock moves, while the robot's steps are
        // armed and none has run.
        s->killAllTimers();
        bed->run();
        QCOMPARE(s->getPlayerCards("Robo 1")->size(), 11); // the robot's turn never ran
        QVERIFY(s->timers.isEmpty());
        expectClean(*bed);
    }

    // A server plays many turns: the list of its timers keeps only those still to fire
    // (it used to keep every id ever armed until killAllTimers()).
    void timersKeepOnlyWhatIsStillToFire()
    {
        auto bed = dealtTable("B", 4, "batida", false);
        LocalServer *s = bed->server();
        for (int round = 0; round < 4; ++round) {
            QCOMPARE(s->playerInTurn(), bed->humanName());
            s->cardToGarbage(s->getPlayerCards(bed->humanName())->first()->getAsString(), false);
            // The discard arms the robots' timers at once, before the clock moves.
            QVERIFY(!s->timers.isEmpty());
            do {
                // Checked after each callback: an id that has fired or been cancelled must be off
                // the list by then, since isArmed() would be false for it.
                for (Scheduler::TimerId id : std::as_const(s->timers))
                    QVERIFY(Scheduler::instance()->isArmed(id));
            } while (bed->clock().runNext());
            // runNext() returned false, so nothing is left to fire, and by now the three robots
            // have played and the turn is the human's again for the next round.
            QVERIFY(s->timers.isEmpty());
        }
        expectClean(*bed);
    }
};

// A core application suffices, as the table is a test object and not a window. It must exist for
// the cases that deliver deferred deletions.
QTEST_GUILESS_MAIN(tst_LocalServer)
#include "tst_LocalServer.moc"
