// What the display costs in a real window: start to first screen, peak memory, and
// the CPU time the process spends over 5 s of wall time on the still first screen and
// then with one endless tween running, as a share of one core.
//
// Run it under a real X server, one drawing path per run (each run is one process,
// so the peak memory is that path's own):
//   Xvfb :47 -screen 0 1280x800x24 &
//   QT_QPA_PLATFORM=xcb DISPLAY=:47 LUMPAVETA_RASTER=1 ./bench_display    (raster)
//   QT_QPA_PLATFORM=xcb DISPLAY=:47 LUMPAVETA_OPENGL=1 ./bench_display    (OpenGL)
// LUMPAVETA_WINDOW_SIZE picks the window (default 1280x720). The portal is a port
// nobody listens on, so the configuration request fails at once.
#include "app/LumpavetaApplication.h"
#include "app/Main.h"
#include "app/PortalLumpaveta.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "engine/Juggler.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "net/services/SiteServices.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGraphicsView>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {
QElapsedTimer g_sinceStart;
int g_argc = 1;
char g_arg0[] = "bench_display";
char *g_argv[] = {g_arg0, nullptr};

long peakRssKb()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// CPU time of the whole process (every thread, the driver's too), in seconds.
double cpuSeconds()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Per cent of one core spent while the event loop runs for ms of wall time.
double cpuShareOver(int ms)
{
    const double before = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    runFor(ms);
    return 100.0 * (cpuSeconds() - before) / (double(wall.nsecsElapsed()) / 1e9);
}

void BM_DisplayCost(benchmark::State &state)
{
    for (auto _ : state) {
        LumpavetaApplication app(g_argc, g_argv);
        QTemporaryDir store;
        Settings::init({QStringLiteral("bench"), QStringLiteral("--store-dir"), store.path()});
        quint16 port = 0;
        {
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost);
            port = probe.serverPort();
        }
        Global::webServer = QStringLiteral("http://127.0.0.1:%1/").arg(port);
        SiteServices site;
        Global::siteService = &site;
        const QSize size = PortalLumpaveta::windowSizeSetting({}, QSize(1280, 720));
        PortalLumpaveta entry(size);
        entry.stage()->show();
        while (!(entry.root() && entry.root()->isRunning()))
            app.processEvents(QEventLoop::WaitForMoreEvents, 50);
        const double ms = g_sinceStart.nsecsElapsed() / 1e6;
        runFor(1000); // the first screen's slide ends and the window settles
        state.counters["ms_to_first_screen"] = ms;
        state.counters["peak_rss_MiB"] = peakRssKb() / 1024.0;
        state.counters["opengl"] = entry.stage()->usesOpenGL() ? 1 : 0;
        state.counters["still_cpu_pct"] = cpuShareOver(5000);

        auto *box = new Quad(40, 40, Qt::white);
        entry.stage()->root()->addChild(box);
        QObject owner;
        Juggler::instance()->tween(box, 2.0,
                                   {{QStringLiteral("x"), double(size.width() - 40)},
                                    {QStringLiteral("repeatCount"), 0},
                                    {QStringLiteral("reverse"), true}},
                                   &owner);
        state.counters["tween_cpu_pct"] = cpuShareOver(5000);
        state.SetIterationTime(ms / 1000.0);
        Global::siteService = nullptr;
    }
}
BENCHMARK(BM_DisplayCost)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    g_sinceStart.start();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
