/*
 * Sets up the global services for an offline match, plays the human's seat and clears the globals
 * at the end. The order of use is constructor, join(), startHand(), run(). The table's hook brings
 * events to onEvent(), which, when every seat is to be played, schedules the human's turn or the
 * next hand on the virtual clock. The turn goes back through the facade, or through a robot, and
 * so leads to the next event.
 */
#include "OfflineTestBed.h"

#include <QCoreApplication>
#include <QEvent>

#include "ScriptedRobot.h"
#include "core/Global.h"
#include "core/RandomSource.h"
#include "core/data/Player.h"
#include "net/Server.h"
#include "offline/LocalServer.h"
#include "offline/robots/CanastaBaseRobot.h"

OfflineTestBed::OfflineTestBed(quint64 seed, const QString &edition, bool scriptedRobots)
    : m_seed(seed), m_checker(nullptr), m_table(&m_checker)
{
    RandomSource::seed(seed);
    // In place before the server and the facade are fetched or made, so that timers they arm
    // through Scheduler land on the virtual clock.
    Scheduler::setInstance(&m_clock);
    m_clock.setAfterEachCallback([this] { m_checker.checkState(QStringLiteral("after a timer at %1 ms").arg(m_clock.now())); });
    m_previousEdition = Global::APP_KEY;
    Global::APP_KEY = edition;
    m_server = LocalServer::getInstance();
    m_checker.setServer(m_server);
    if (scriptedRobots) {
        // Each robot, whatever the game type, follows the bed's one m_script through a raw
        // pointer, so none may act after the bed is gone.
        m_server->setRobotFactory([this](GameType, const QString &name, LocalServer *s) {
            return std::make_shared<ScriptedRobot>(name, s, &m_script);
        });
    }
    m_facade = new Server(QStringLiteral("offline"));
    Global::server = m_facade;
    m_table.onEvent = [this](const QVariantMap &e) { onEvent(e); };
}

OfflineTestBed::~OfflineTestBed()
{
    // Cleared first, so an event sent during the teardown cannot schedule another human turn.
    m_table.onEvent = nullptr;
    m_facade->destroy();
    Global::server = nullptr;
    delete m_facade;
    LocalServer::clearInstance();
    // Objects released with deleteLater() would otherwise wait for an event loop; this deletes
    // them while the virtual scheduler is still installed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_clock.setAfterEachCallback(nullptr);
    Scheduler::instance()->cancelAll(this);
    Scheduler::setInstance(nullptr);
    Global::player.reset();
    Global::APP_KEY = m_previousEdition;
}

QString OfflineTestBed::humanName() const
{
    return m_server->humanPlayer().value(QStringLiteral("name")).toString();
}

void OfflineTestBed::join(GameType type, int seats, const QString &beatType)
{
    // Set before connecting so the hook is there when the connection completes. The count starts
    // at 1 because the human holds a seat: 4 seats get 3 robots.
    m_table.onConnectCompleted = [this, seats] {
        // As the table does once its room connection completes: robots on every free seat.
        for (int i = 1; i < seats; ++i)
            m_server->addRobot(false);
    };
    m_facade->connectAndPlay(QStringLiteral("Player"), QString(), false, GameTypes::letter(type), beatType, seats, &m_table);
    run(10000);
}

void OfflineTestBed::startHand()
{
    m_facade->callStartGame();
    m_facade->callSimulateServerSort(11, QStringLiteral("all"), false);
    check(QStringLiteral("after the deal"));
}

void OfflineTestBed::playEverySeat(bool on)
{
    m_playEverySeat = on;
}

void OfflineTestBed::playHumanAsRobot(bool on)
{
    // The robot is made from the server's present game type and human name, so call this after
    // join(). Call it before startHand() too: onEvent() drops events while the flag is off, and
    // the human's first turn could be lost.
    m_playEverySeat = on;
    m_humanRobot = on ? CanastaBaseRobot::create(m_server->gameType(), humanName(), m_server) : nullptr;
}

void OfflineTestBed::run(qint64 maxMs)
{
    m_clock.runUntilIdle(maxMs);
}

void OfflineTestBed::check(const QString &where)
{
    m_checker.checkState(where);
}

QStringList OfflineTestBed::failures() const
{
    QStringList out;
    for (const QString &f : m_checker.failures())
        out << QStringLiteral("seed %1: %2").arg(m_seed).arg(f);
    return out;
}

void OfflineTestBed::onEvent(const QVariantMap &event)
{
    if (!m_playEverySeat)
        return;
    static const QString typeKey = QStringLiteral("eventType"), secondKey = QStringLiteral("secondEventObject"),
                         playerKey = QStringLiteral("playerName");
    const auto typeAt = event.constFind(typeKey);
    const QString type = typeAt != event.constEnd() ? typeAt->toString() : QString();
    const auto nextIsHuman = [&] {
        const auto second = event.constFind(secondKey);
        const QVariantMap record = second != event.constEnd() ? second->toMap() : QVariantMap();
        const auto player = record.constFind(playerKey);
        return (player != record.constEnd() ? player->toString() : QString()) == humanName();
    };
    if ((type == u"distributeAllCards" || type == u"cardDiscarted") && nextIsHuman()) {
        // The delay of 0 lets the call that sent this event finish first, where moving at once
        // would re-enter the server. As a clock callback, the turn is also followed by a state
        // check.
        Scheduler::after(this, 0, [this] { playHumanTurn(); });
    } else if (type == u"gameOverMissingPoints") {
        // The table's next hand of a points match.
        Scheduler::after(this, 0, [this] {
            m_facade->callPlayAgain();
            startHand();
        });
    }
}

void OfflineTestBed::playHumanTurn()
{
    if (m_humanRobot) {
        // Handed over at each turn, so the robot starts from the server's present hand, also after
        // a new deal.
        m_humanRobot->setMyCards(m_server->getPlayerCards(humanName()));
        m_humanRobot->turnStart(false);
        return;
    }
    Server *f = m_facade;
    // The script decides and these callbacks act through the facade: 1 card for a draw, 11 for
    // dead1.
    TurnScript::Mover mover;
    mover.draw = [f] { f->callSimulateServerSort(1, QVariant(), false); };
    mover.takeDead = [f] { f->callSimulateServerSort(11, QStringLiteral("dead1"), false); };
    mover.meld = [f](const QStringList &codes, const QString &id, int points, bool canasta, bool clean) {
        f->callCreateCardGame(codes, id, points, canasta, clean, false);
    };
    mover.discard = [f](const QString &code) { f->callCardToGarbage(code, false); };
    m_script.playTurn(m_server, humanName(), mover);
}
