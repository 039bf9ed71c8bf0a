// The game robots without pacing (virtual time): robot-only hands per second of each
// game, and the time each robot turn takes (p50, p99, worst) over seeded matches of
// two and four seats, to the first going out and to the points target.
//
// With "--soak N" it plays N seeded matches of every configuration instead and prints
// the invariant violations (with their seeds), the turns per hand and hands per match,
// the longest hand, and the win rates, of robots against robots and of robots against
// a seat that plays the simple legal script (draw, lay what fits, discard the first).
// "--game B|F|S|T", "--seats 2|4" and "--mode robots|script" keep a soak to one game,
// one table size or one kind of match, so that its parts run side by side; "--from S"
// starts at seed S (100000 by default), to replay a match the soak showed.
// With "--rate N" it prints robot-only hands per second of CPU time over N fixed seeds,
// twice for every game: the whole table (the test bed, the facade and the table's event
// decoding included), and the offline server with its robots alone (every seat a robot
// of the server, nobody listening). "--game" and "--seats" keep it to one game or table
// size, and "--part table|alone" to one of the two figures.
// With "--digest N" it prints a digest of the moves of N seeded matches of every
// configuration, to check that a change left the robots' decisions as they were.
#include "OfflineTestBed.h"
#include "core/Global.h"
#include "core/RandomSource.h"
#include "core/Scheduler.h"
#include "offline/LocalServer.h"
#include "offline/robots/CanastaBaseRobot.h"

#include <QCoreApplication>
#include <QEvent>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

const GameType kGames[] = {GameType::Buraco, GameType::BuracoFechado, GameType::BuracoSTBL, GameType::Tranca};

QString editionOf(GameType g)
{
    return g == GameType::Tranca ? QStringLiteral("T") : QStringLiteral("BFS");
}

struct MatchResult {
    QStringList failures;
    // A digest of everything the table was handed (every card laid, taken and
    // discarded), to compare the robots' decisions across builds.
    quint64 digest = 0;
    QList<int> turnsPerHand;
    int hands = 0;
    bool humanSideWon = false;
    bool ended = false;
};

// One seeded match; robotHuman: the human's seat is a robot too. turnNs collects the
// duration of every scheduler callback that ran a robot turn.
MatchResult playMatch(GameType g, int seats, const QString &beat, quint64 seed, bool robotHuman, bool checked,
                      std::vector<qint64> *turnNs, bool keepRecords = false)
{
    MatchResult r;
    OfflineTestBed bed(seed, editionOf(g), false);
    bed.table().keepRecords = keepRecords;
    bed.checker().setCheckRobots(true);
    QElapsedTimer timer;
    int turnsSeen = 0;
    bed.clock().setAfterEachCallback([&] {
        if (turnNs) {
            int turns = 0;
            for (const auto &robot : bed.server()->robots())
                turns += robot->turnsStarted();
            if (turns != turnsSeen)
                turnNs->push_back(timer.nsecsElapsed());
            turnsSeen = turns;
        }
        if (checked)
            bed.checker().checkState(QStringLiteral("after a timer at %1 ms").arg(bed.clock().now()));
        if (turnNs)
            timer.restart();
    });
    timer.start();
    bed.join(g, seats, beat);
    if (robotHuman)
        bed.playHumanAsRobot();
    else
        bed.playEverySeat();
    bed.startHand();
    bed.run();
    r.failures = bed.failures();
    quint64 h = 1469598103934665603ULL;
    for (const QString &line : std::as_const(bed.table().log))
        for (QChar c : line) {
            h ^= c.unicode();
            h *= 1099511628211ULL;
        }
    r.digest = h;
    int turns = 0;
    QString human = bed.humanName();
    QString partner = bed.server()->getPartner(human).value(QStringLiteral("name")).toString();
    for (const QVariantMap &e : bed.table().events) {
        const QString type = e.value(QStringLiteral("eventType")).toString();
        if (type == u"cardDiscarted")
            ++turns;
        if (type == u"gameOver" || type == u"gameOverMissingPoints") {
            r.turnsPerHand << turns;
            turns = 0;
            ++r.hands;
        }
        if (type == u"gameOver") {
            r.ended = true;
            const QString winner = e.value(QStringLiteral("winner")).toString();
            r.humanSideWon = winner == human || (!partner.isEmpty() && winner == partner);
        }
    }
    // A match that did not end: its open hand counts too (a stall shows there).
    if (!r.ended && turns > 0)
        r.turnsPerHand << turns;
    return r;
}

// One seeded match to the first going out with the offline server and its robots alone:
// the human's seat is taken over by a robot of the server, as a table that hands a match
// to the robots does, and no facade listens, so no event is shown or decoded. Answers
// the hands that ended (1, or 0 for a match that did not end).
int playServerOnly(GameType g, int seats, quint64 seed)
{
    RandomSource::seed(seed);
    VirtualScheduler clock;
    Scheduler::setInstance(&clock);
    const QString previousEdition = Global::APP_KEY;
    Global::APP_KEY = editionOf(g);
    Server *previousFacade = Global::server;
    Global::server = nullptr;
    LocalServer *server = LocalServer::getInstance();
    const QString name = QStringLiteral("Player");
    const QString partners = seats == 2 ? QStringLiteral("individual") : QStringLiteral("parceria");
    switch (g) {
    case GameType::Buraco: server->newEnterWaitFila(name, QStringLiteral("batida"), partners); break;
    case GameType::BuracoFechado: server->newEnterWaitFilaBuracoFechado(name, QStringLiteral("batida"), partners); break;
    case GameType::BuracoSTBL: server->newEnterWaitFilaBuracoSTBL(name, QStringLiteral("batida"), partners); break;
    case GameType::Tranca: server->newEnterWaitFilaTranca(name, QStringLiteral("batida"), partners); break;
    }
    server->addPlayer(QVariantMap{{QStringLiteral("name"), name}});
    for (int i = 1; i < seats; ++i)
        server->addRobot(false);
    // The human's record becomes a robot's, and the server gets that seat's robot. (The
    // seat's record and the human's are the same record: let go as the human's while it
    // changes, it changes in place, and is shared as the human's again.)
    server->setHumanPlayer(QVariantMap());
    for (QVariantMap &p : server->players())
        if (p.value(QStringLiteral("name")).toString() == name) {
            p.insert(QStringLiteral("isRobot"), true);
            server->setHumanPlayer(p);
        }
    server->addRobotFor(name, nullptr);
    server->startGame();
    server->simulateServerSort(11, QStringLiteral("all"), false);
    clock.runUntilIdle(6LL * 3600 * 1000);
    const int hands = server->isHandOver() ? 1 : 0;
    LocalServer::clearInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Scheduler::setInstance(nullptr);
    Global::server = previousFacade;
    Global::APP_KEY = previousEdition;
    return hands;
}

void BM_RobotOnlyHand(benchmark::State &state)
{
    const GameType g = kGames[state.range(0)];
    const int seats = int(state.range(1));
    quint64 seed = 5000;
    int hands = 0;
    for (auto _ : state) {
        const MatchResult r = playMatch(g, seats, QStringLiteral("batida"), seed++, true, false, nullptr);
        if (!r.ended)
            state.SkipWithError("the hand did not end");
        hands += r.hands;
    }
    state.SetLabel(GameTypes::letter(g).toStdString() + " " + std::to_string(seats) + " seats");
    state.counters["hands/s"] = benchmark::Counter(double(hands), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RobotOnlyHand)->ArgsProduct({{0, 1, 2, 3}, {2, 4}})->Unit(benchmark::kMillisecond);

void BM_RobotTurnTime(benchmark::State &state)
{
    // Every configuration of one game: 2 and 4 seats, to the first going out and to
    // the points target.
    const GameType g = kGames[state.range(0)];
    std::vector<qint64> ns;
    quint64 seed = 9000;
    for (auto _ : state)
        for (int seats : {2, 4})
            for (const char *beat : {"batida", "pontos"})
                playMatch(g, seats, QString::fromLatin1(beat), seed++, true, false, &ns);
    std::sort(ns.begin(), ns.end());
    const auto at = [&ns](double q) { return ns.empty() ? 0.0 : double(ns[size_t(q * double(ns.size() - 1))]) / 1000.0; };
    state.SetLabel(GameTypes::letter(g).toStdString() + ", turn times in us");
    state.counters["turns"] = double(ns.size());
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = at(1.0);
}
BENCHMARK(BM_RobotTurnTime)->DenseRange(0, 3)->Iterations(5)->Unit(benchmark::kMillisecond);

// gameLetter: only that game (empty for all); mode: "robots" or "script" for one of the
// two kinds of match (empty for both), so that parts of a long soak run side by side.
void soak(int matches, const QString &gameLetter, const QString &mode, quint64 firstSeed, int onlySeats)
{
    std::printf("soak: %d matches per configuration\n", matches);
    for (bool robotHuman : {true, false}) {
        if (!mode.isEmpty() && (mode == u"robots") != robotHuman)
            continue;
        std::printf("\n== %s ==\n", robotHuman ? "robots against robots" : "robots against the simple script");
        for (GameType g : kGames)
            if (gameLetter.isEmpty() || GameTypes::letter(g) == gameLetter)
            for (int seats : {2, 4})
                for (const char *beat : {"batida", "pontos"}) {
                    if (onlySeats && seats != onlySeats)
                        continue;
                    std::map<int, int> turnsHist, handsHist;
                    int violations = 0, unended = 0, robotWins = 0, longest = 0, stalls = 0;
                    quint64 longestSeed = 0;
                    for (int i = 0; i < matches; ++i) {
                        const quint64 seed = firstSeed + quint64(i);
                        const MatchResult r = playMatch(g, seats, QString::fromLatin1(beat), seed, robotHuman, true, nullptr);
                        if (!r.failures.isEmpty()) {
                            ++violations;
                            if (violations <= 5)
                                std::printf("  violation: %s\n", qPrintable(r.failures.first()));
                        }
                        if (!r.ended) {
                            ++unended;
                            std::printf("  seed %llu: the match did not end\n", static_cast<unsigned long long>(seed));
                        }
                        if (!r.humanSideWon)
                            ++robotWins;
                        for (int t : r.turnsPerHand) {
                            ++turnsHist[t / 25 * 25];
                            if (t > longest) {
                                longest = t;
                                longestSeed = seed;
                            }
                            if (t > 400) {
                                ++stalls;
                                std::printf("  seed %llu: a hand of %d turns\n", static_cast<unsigned long long>(seed), t);
                            }
                        }
                        ++handsHist[r.hands];
                        if (r.hands > 100)
                            std::printf("  seed %llu: a match of %d hands\n", static_cast<unsigned long long>(seed), r.hands);
                    }
                    std::printf("%s %d seats %-6s: violations %d, unended %d, stalls %d, longest hand %d turns (seed %llu), "
                                "%s wins %.1f%%\n",
                                qPrintable(GameTypes::letter(g)), seats, beat, violations, unended, stalls, longest,
                                static_cast<unsigned long long>(longestSeed),
                                robotHuman ? "the side without N" : "the robots' side", 100.0 * robotWins / matches);
                    std::printf("   turns per hand:");
                    for (const auto &[k, v] : turnsHist)
                        std::printf(" %d-%d:%d", k, k + 24, v);
                    std::printf("\n   hands per match:");
                    for (const auto &[k, v] : handsHist)
                        std::printf(" %d:%d", k, v);
                    std::printf("\n");
                    std::fflush(stdout);
                }
    }
}

// The decisions' digest of n seeded robot-only matches of every configuration: equal
// digests before and after a change mean the robots made the same moves.
void digest(int matches)
{
    for (GameType g : kGames)
        for (int seats : {2, 4})
            for (const char *beat : {"batida", "pontos"}) {
                quint64 h = 0;
                int hands = 0;
                for (int i = 0; i < matches; ++i) {
                    const MatchResult r = playMatch(g, seats, QString::fromLatin1(beat), 7000 + quint64(i), true, false, nullptr, true);
                    h = h * 31 + r.digest;
                    hands += r.hands;
                }
                std::printf("%s %d %-6s hands %d digest %016llx\n", qPrintable(GameTypes::letter(g)), seats, beat, hands,
                            static_cast<unsigned long long>(h));
            }
}

// Robot-only hands per second of CPU time, per game and seat count, over the same n
// seeded matches to the first going out every time (steadier than the benchmark's
// wall clock on a busy machine, and the same hands before and after a change). Two
// figures: "table", the whole offline table as the app plays it (test bed, facade,
// the table's event decoding, setup and teardown of every match), and "server", the
// offline server and its robots alone with nobody listening. The two play different
// seeds: the robots' remembered answers outlive a match, and a replay of the same deals
// would be answered from memory as no real game is.
void rate(int matches, const QString &onlyGame, int onlySeats, const QString &part)
{
    for (GameType g : kGames)
        for (int seats : {2, 4}) {
            if ((!onlyGame.isEmpty() && GameTypes::letter(g) != onlyGame) || (onlySeats != 0 && seats != onlySeats))
                continue;
            if (part != u"alone") {
                int hands = 0;
                const std::clock_t start = std::clock();
                for (int i = 0; i < matches; ++i)
                    hands += playMatch(g, seats, QStringLiteral("batida"), 5000 + quint64(i), true, false, nullptr).hands;
                const double s = double(std::clock() - start) / CLOCKS_PER_SEC;
                std::printf("%s %d seats: %d hands in %.3f s cpu, %.0f hands/s, %.0f us a hand (table)\n",
                            qPrintable(GameTypes::letter(g)), seats, hands, s, hands / s, 1e6 * s / hands);
            }
            if (part != u"table") {
                int hands = 0;
                const std::clock_t start = std::clock();
                for (int i = 0; i < matches; ++i)
                    hands += playServerOnly(g, seats, 5000 + quint64(matches) + quint64(i));
                const double s = double(std::clock() - start) / CLOCKS_PER_SEC;
                std::printf("%s %d seats: %d hands in %.3f s cpu, %.0f hands/s, %.0f us a hand (server and robots alone)\n",
                            qPrintable(GameTypes::letter(g)), seats, hands, s, hands / s, 1e6 * s / hands);
            }
            std::fflush(stdout);
        }
}

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    QString soakGame, soakMode, ratePart;
    quint64 soakFrom = 100000;
    int soakSeats = 0;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--game") == 0)
            soakGame = QString::fromLatin1(argv[i + 1]);
        if (std::strcmp(argv[i], "--mode") == 0)
            soakMode = QString::fromLatin1(argv[i + 1]);
        if (std::strcmp(argv[i], "--seats") == 0)
            soakSeats = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--part") == 0)
            ratePart = QString::fromLatin1(argv[i + 1]);
        if (std::strcmp(argv[i], "--from") == 0)
            soakFrom = std::strtoull(argv[i + 1], nullptr, 10);
    }
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--soak") == 0) {
            soak(std::max(1, std::atoi(argv[i + 1])), soakGame, soakMode, soakFrom, soakSeats);
            return 0;
        } else if (std::strcmp(argv[i], "--rate") == 0) {
            rate(std::max(1, std::atoi(argv[i + 1])), soakGame, soakSeats, ratePart);
            return 0;
        } else if (std::strcmp(argv[i], "--digest") == 0) {
            digest(std::max(1, std::atoi(argv[i + 1])));
            return 0;
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
