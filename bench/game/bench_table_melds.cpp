// The table in the middle of a hand, with full meld rows on both sides (a canasta band
// among them) and a spread discard pile, on the raster path at 1280x720 and 480x800:
// the still table painted whole (p50, p99), and the frames (virtual time moved one 16 ms
// frame, then the scene painted) while a meld is laid and while the pile is taken.
//
// `bench_table_melds --shots DIR` instead shows the table in a real window (xcb) and
// captures it with ImageMagick's import: mid-hand, the expanded hand, and the result
// sheet after a win, a loss and a tie, at 480x800 and 1280x720.
#include "FakeOfflineServer.h"
#include "TableTestEnv.h"

#include "core/data/EventObjectTO.h"
#include "core/data/Player.h"
#include "game/GameBuracoScreen.h"
#include "game/OfflineServerAccess.h"
#include "net/LocalServerEndpoint.h"
#include "net/Server.h"
#include "table/Card.h"
#include "table/CardGame.h"
#include "table/Mount.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QPainter>
#include <QProcess>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <optional>

namespace {
int g_argc = 1;
char g_arg0[] = "bench_table_melds";
char *g_argv[] = {g_arg0, nullptr};
// Eleven cards, scripted so that every run starts from the same hand.
const QStringList kHand = {"KC", "3E", "AC", "5P", "2O", "JK", "10C", "QE", "4O", "7P", "9C"};

class AlwaysOffline : public OfflineServerAccess
{
public:
    bool isOffline() const override { return true; }
    void leaveTable(bool) override {}
};

// A seated and dealt table driven by virtual time, with helpers that lay melds and discards
// straight on the screen. Members are destroyed in reverse order, so env, declared first, outlives
// the rest.
struct MeldTable
{
    TableTestEnv env;
    FakeOfflineServer fake;
    std::optional<LocalServerEndpoint::ScopedEndpoint> route;
    AlwaysOffline offline;
    GameBuracoScreen *screen = nullptr;
    QImage frame;

    // The endpoint, game type and offline access are set before the screen exists and connects.
    // The final advance covers seating (600 ms), countdown (3000 ms) and 1500 ms for the dealt
    // cards to fly, 5100 ms in all.
    MeldTable(int w, int h, double sf, int players = 4) : env(w, h, sf), frame(w, h, QImage::Format_ARGB32_Premultiplied)
    {
        env.loadGeneratedPictures();
        route.emplace(&fake);
        Global::gameType = "B";
        OfflineServerAccess::setInstance(&offline);
        fake.scriptTable("ana", players, kHand);
        screen = new GameBuracoScreen;
        env.root()->addChild(screen);
        screen->connectGame(players, "batida");
        env.vs->advance(600 + 3000 + 1500);
    }
    // The screen goes first, while the server, route and stage it was built on still exist. The
    // globals are then emptied so that the next table in the same process starts afresh.
    ~MeldTable()
    {
        delete screen;
        TableTestEnv::flush();
        OfflineServerAccess::setInstance(nullptr);
        Global::player.reset();
        delete Global::server;
        Global::server = nullptr;
        route.reset();
    }
    // First player other than the local one who is on the local team (partner true) or against it
    // (false); null when no seat fits. The helpers below dereference the opponent unchecked, so
    // the table needs one.
    std::shared_ptr<Player> other(bool partner) const
    {
        for (const auto &p : screen->players)
            if (!p->itsMe() && screen->isMyTeam(p) == partner)
                return p;
        return nullptr;
    }
    // The local player lays these cards (given to him and selected first).
    void myMeld(const QStringList &codes, const QString &id)
    {
        screen->distributeMyCards(codes);
        // Cards are matched by name, and those already selected are left alone.
        for (Card *c : screen->cardHandler->getMyCards())
            if (codes.contains(c->cardName()) && !c->isSelected())
                c->select();
        screen->insertNewCardGame(codes.join(','), id, Global::player->getGameLocale());
    }
    void theirMeld(const QStringList &codes, const QString &id)
    {
        auto p = other(false);
        // The opponent first receives as many cards as the meld will use, flying from the stock:
        // holding 11 and laying three, the count passed is 14.
        screen->cardBought(p->getUserObjName(), screen->cardHandler->getTotalCardsOfPlayer(p) + int(codes.size()),
                           CardPosition(screen->mount->x(), screen->mount->y(), 0, 1));
        screen->insertNewCardGame(codes.join(','), id, p->getGameLocale());
    }
    void theirDiscard(const QString &code)
    {
        auto p = other(false);
        // One extra card is drawn first, so the discard leaves the opponent's count where it was.
        screen->cardBought(p->getUserObjName(), screen->cardHandler->getTotalCardsOfPlayer(p) + 1,
                           CardPosition(screen->mount->x(), screen->mount->y(), 0, 1));
        screen->insertCardToGarbage(code, p->getGameLocale(), p->getUserObjName(), false);
    }
    // Eight melds a side (a clean canasta and a dirty one among the local ones) and a pile of ten.
    void fill()
    {
        // Indexing with i % 4 cycles through the suits, so six melds use C, E, O, P, C, E.
        const QStringList suits = {"C", "E", "O", "P"};
        myMeld({"3C", "4C", "5C", "6C", "7C", "8C", "9C"}, "100");
        // The 2P takes the place of the missing 9E, which makes this seven-card run the dirty
        // canasta.
        myMeld({"5E", "6E", "7E", "8E", "2P", "10E", "JE"}, "101");
        for (int i = 0; i < 6; ++i)
            myMeld({"J" + suits[i % 4], "Q" + suits[i % 4], "K" + suits[i % 4]}, QString::number(102 + i));
        theirMeld({"3O", "4O", "5O", "6O", "7O", "8O", "9O", "10O"}, "200");
        // Each meld needs its own id: the local side uses 100 to 107, the opponent 200 to 207.
        for (int i = 0; i < 7; ++i)
            theirMeld({"4" + suits[i % 4], "5" + suits[i % 4], "6" + suits[i % 4]}, QString::number(201 + i));
        // Ranks run from 3 to 10 and then wrap, so the ninth and tenth discards repeat 3C and 4E.
        for (int i = 0; i < 10; ++i)
            theirDiscard(QString::number(3 + i % 8) + suits[i % 4]);
        // Lets the queued movements play out, so that what is painted next is a still table.
        env.vs->advance(3000);
    }
    // Renders the view at one to one into an off-screen image, so no window system takes part in
    // the figure. The painter is ended before the clock is read.
    double paintMs()
    {
        QElapsedTimer t;
        t.start();
        QPainter p(&frame);
        env.stage->view()->render(&p, QRectF(0, 0, frame.width(), frame.height()), QRect(0, 0, frame.width(), frame.height()));
        p.end();
        return t.nsecsElapsed() / 1e6;
    }
    // Cost of a whole frame: the animation step plus the paint. The value paintMs returns is
    // dropped because the outer timer already covers it.
    double frameMs()
    {
        QElapsedTimer t;
        t.start();
        env.vs->advance(16);
        paintMs();
        return t.nsecsElapsed() / 1e6;
    }
};

// Nearest-rank percentile; the vector is taken by value because it is sorted here. With 600
// samples and q 0.99 the index is int(593.01 + 0.5) = 593; the min keeps it inside the vector.
double percentile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * (v.size() - 1) + 0.5))];
}

void BM_TableMelds(benchmark::State &state)
{
    const int w = int(state.range(0));
    const int h = int(state.range(1));
    // The scale follows the shorter side: 720 / 320 = 2.25 and 480 / 320 = 1.5.
    const double sf = std::min(w, h) / 320.0;
    // Declared outside the loop so that the percentiles pool the samples of every iteration.
    std::vector<double> still, meld, pile;
    for (auto _ : state) {
        // Building and filling the table is not excluded from the benchmark's own time, so the
        // counters are the figures to read.
        MeldTable t(w, h, sf);
        t.fill();
        for (int f = 0; f < 200; ++f)
            still.push_back(t.paintMs());
        t.myMeld({"AO", "2O", "3O"}, "120");
        for (int f = 0; f < 60; ++f)
            meld.push_back(t.frameMs());
        // The step is set by hand, since no real turn led up to this click on the pile.
        t.screen->setCurrentGameStep(GameBuracoScreen::GAME_STEP_BUY_CARD);
        t.screen->garbageClicked();
        for (int f = 0; f < 60; ++f)
            pile.push_back(t.frameMs());
    }
    state.counters["paint_p50_ms"] = percentile(still, 0.5);
    state.counters["paint_p99_ms"] = percentile(still, 0.99);
    state.counters["meld_frame_p99_ms"] = percentile(meld, 0.99);
    state.counters["meld_frame_max_ms"] = *std::max_element(meld.begin(), meld.end());
    state.counters["pile_frame_p99_ms"] = percentile(pile, 0.99);
    state.counters["pile_frame_max_ms"] = *std::max_element(pile.begin(), pile.end());
}

// One side's score sheet under the keys of the game-over event. Values may be negative: the
// winning board used below adds up to 200 + 100 + 165 + 100 + 100 - 20 = 645.
QVariantMap board(int clean, int dirty, int table, int beat, int dead, int hand)
{
    return {{"cleanCanastaPoints", clean}, {"canastaPoints", dirty}, {"cardPoints", table}, {"beatPoints", beat},
            {"deadBoughtPoints", dead}, {"handPoints", hand}};
}

// Creates its own QApplication, so main must return its result without creating another.
int shots(const QString &dir)
{
    QApplication app(g_argc, g_argv);
    for (const QSize size : {QSize(480, 800), QSize(1280, 720)}) {
        for (const QString &phase : {"midhand", "expanded", "won", "lost", "tie"}) {
            const int players = phase == "tie" ? 4 : 2;
            MeldTable t(size.width(), size.height(), std::min(size.width(), size.height()) / 320.0, players);
            // Without a frame and at the origin, the view fills exactly the area later cropped
            // from the root window.
            t.env.stage->view()->setWindowFlags(Qt::FramelessWindowHint);
            t.env.stage->show();
            t.env.stage->view()->move(0, 0);
            t.fill();
            if (phase == "expanded")
                t.screen->expandButtonClicked();
            t.env.vs->advance(2000);
            if (phase == "won" || phase == "lost" || phase == "tie") {
                const QString me = "ana", opp = t.other(false)->getUserObjName();
                const auto partner = t.other(true);
                QVariantMap e{{"eventType", "gameOver"}, {"playerName", opp}};
                const QVariantMap mine = board(200, 100, 165, 100, 100, -20), theirs = board(0, 0, 120, 0, -100, -45);
                if (phase == "won")
                    e.insert({{"winner", me}, {"winnerPartner", ""}, {"winnerScoreBoard", mine}, {"loserScoreBoard", theirs}});
                else if (phase == "lost")
                    e.insert({{"winner", opp}, {"winnerPartner", ""}, {"winnerScoreBoard", theirs}, {"loserScoreBoard", mine}});
                else
                    e.insert({{"winner", ""}, {"winnerPartner", ""}, {"winnerScoreBoard", board(200, 0, 90, 0, 0, -40)},
                              {"loserScoreBoard", board(200, 0, 90, 0, 0, -40)}});
                // The event is handed straight to the screen, so no hand has to be played to its
                // end.
                t.screen->notifyEvent(std::make_shared<EventObjectTO>(QVariant(e)));
                t.env.vs->advance(3400);
            }
            // Real event processing, not virtual time: it gives the window chances to be mapped
            // and painted before the capture.
            for (int k = 0; k < 20; ++k) {
                QCoreApplication::processEvents();
                t.env.stage->view()->viewport()->repaint();
            }
            const QString file = QStringLiteral("%1/melds_%2x%3_%4.png").arg(dir).arg(size.width()).arg(size.height()).arg(phase);
            // Blocks until import exits, so the table stays on screen during the capture.
            QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                                                        QStringLiteral("%1x%2+0+0").arg(size.width()).arg(size.height()), file});
        }
    }
    return 0;
}
} // namespace

BENCHMARK(BM_TableMelds)->Args({1280, 720})->Args({480, 800})->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The bound i + 1 < argc means a trailing --shots without a directory is passed over and the
    // benchmarks run.
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--shots")
            return shots(QString::fromLocal8Bit(argv[i + 1]));
    // Qt gets its own argument list, leaving the command line to the benchmark library.
    QApplication app(g_argc, g_argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
