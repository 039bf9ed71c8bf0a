// Paint time of the table on the raster path, at 1280x720 and 480x800: four full
// hands (the own hand face up, three face-down fans) with the felt, watermarks, seats,
// stock, badges and hand buttons. Two figures per size: the still table, painted whole
// per frame through the view (p50, p99), and the frames of the deal's flight (virtual
// time moved one 16 ms frame, then the whole scene painted), whose worst one must stay
// under 16 ms; the frame in which the deal arrives (every card made) is given apart.
#include "FakeOfflineServer.h"
#include "TableTestEnv.h"

#include "core/data/Player.h"
#include "game/GameBuracoScreen.h"
#include "game/OfflineServerAccess.h"
#include "net/LocalServerEndpoint.h"
#include "net/Server.h"

#include <QApplication>
#include <QGraphicsView>
#include <QElapsedTimer>
#include <QPainter>
#include <QProcess>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <optional>

namespace {
int g_argc = 1;
char g_arg0[] = "bench_table";
char *g_argv[] = {g_arg0, nullptr};

class AlwaysOffline : public OfflineServerAccess
{
public:
    bool isOffline() const override { return true; }
    void leaveTable(bool) override {}
};

struct BenchTable
{
    TableTestEnv env;
    FakeOfflineServer fake;
    std::optional<LocalServerEndpoint::ScopedEndpoint> route;
    AlwaysOffline offline;
    GameBuracoScreen *screen = nullptr;
    QImage frame;

    BenchTable(int w, int h, double sf) : env(w, h, sf), frame(w, h, QImage::Format_ARGB32_Premultiplied)
    {
        env.loadGeneratedPictures();
        route.emplace(&fake);
        Global::gameType = "B";
        OfflineServerAccess::setInstance(&offline);
        fake.scriptTable("ana", 4, {"KC", "3E", "AC", "5P", "2O", "JK", "10C", "QE", "4O", "7P", "9C"});
        screen = new GameBuracoScreen;
        env.root()->addChild(screen);
        screen->connectGame(4, "batida");
        env.vs->advance(600 + 3000 - 16); // seated, counted down: the deal is one frame away
    }
    ~BenchTable()
    {
        delete screen;
        TableTestEnv::flush();
        OfflineServerAccess::setInstance(nullptr);
        Global::player.reset();
        delete Global::server;
        Global::server = nullptr;
        route.reset();
    }
    double paintMs()
    {
        QElapsedTimer t;
        t.start();
        QPainter p(&frame);
        env.stage->view()->render(&p, QRectF(0, 0, frame.width(), frame.height()),
                                  QRect(0, 0, frame.width(), frame.height()));
        p.end();
        return t.nsecsElapsed() / 1e6;
    }
    double frameMs()
    {
        QElapsedTimer t;
        t.start();
        env.vs->advance(16);
        paintMs();
        return t.nsecsElapsed() / 1e6;
    }
};

double percentile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * (v.size() - 1) + 0.5))];
}

void BM_Table(benchmark::State &state)
{
    const int w = int(state.range(0));
    const int h = int(state.range(1));
    const double sf = std::min(w, h) / 320.0;
    std::vector<double> still, deal;
    std::vector<double> dealRequest;
    for (auto _ : state) {
        BenchTable t(w, h, sf);
        dealRequest.push_back(t.frameMs()); // the frame of the deal itself: 44 cards made
        for (int f = 0; f < 70; ++f) // the flight of the cards to the hands
            deal.push_back(t.frameMs());
        for (int f = 0; f < 200; ++f)
            still.push_back(t.paintMs());
    }
    state.counters["paint_p50_ms"] = percentile(still, 0.5);
    state.counters["paint_p99_ms"] = percentile(still, 0.99);
    state.counters["deal_frame_p50_ms"] = percentile(deal, 0.5);
    state.counters["deal_frame_p99_ms"] = percentile(deal, 0.99);
    state.counters["deal_frame_max_ms"] = *std::max_element(deal.begin(), deal.end());
    state.counters["deal_request_frame_ms"] = percentile(dealRequest, 0.5);
}
} // namespace

BENCHMARK(BM_Table)->Args({1280, 720})->Args({480, 800})->Iterations(5)->Unit(benchmark::kMillisecond);
// `bench_table --shots DIR` instead shows the table in a real window (xcb) at each size
// and player count, during the countdown and after the deal, and captures the screen
// with ImageMagick's import into DIR, for looking at the table as a player would.
int main(int argc, char **argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (QByteArray(argv[i]) != "--shots")
            continue;
        const QString dir = QString::fromLocal8Bit(argv[i + 1]);
        QApplication app(g_argc, g_argv);
        for (const QSize size : {QSize(480, 800), QSize(1280, 720)}) {
            for (int players : {2, 4}) {
                TableTestEnv env(size.width(), size.height(), std::min(size.width(), size.height()) / 320.0);
                env.loadGeneratedPictures();
                FakeOfflineServer fake;
                LocalServerEndpoint::ScopedEndpoint route(&fake);
                AlwaysOffline offline;
                OfflineServerAccess::setInstance(&offline);
                Global::gameType = "B";
                fake.scriptTable("ana", players, {"KC", "3E", "AC", "5P", "2O", "JK", "10C", "QE", "4O", "7P", "9C"});
                auto *screen = new GameBuracoScreen;
                env.root()->addChild(screen);
                env.stage->view()->setWindowFlags(Qt::FramelessWindowHint);
                env.stage->show();
                env.stage->view()->move(0, 0);
                auto shoot = [&](const QString &phase) {
                    for (int k = 0; k < 20; ++k) {
                        QCoreApplication::processEvents();
                        env.stage->view()->viewport()->repaint();
                    }
                    const QString file = QStringLiteral("%1/table_%2x%3_%4p_%5.png")
                                             .arg(dir).arg(size.width()).arg(size.height()).arg(players).arg(phase);
                    QProcess::execute(QStringLiteral("import"),
                                      {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                                       QStringLiteral("%1x%2+0+0").arg(size.width()).arg(size.height()), file});
                };
                screen->connectGame(players, "batida");
                env.vs->advance(600 + 1000);
                shoot(QStringLiteral("countdown"));
                env.vs->advance(2000 + 1500);
                shoot(QStringLiteral("dealt"));
                delete screen;
                TableTestEnv::flush();
                OfflineServerAccess::setInstance(nullptr);
                Global::player.reset();
                delete Global::server;
                Global::server = nullptr;
            }
        }
        return 0;
    }
    QApplication app(g_argc, g_argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
