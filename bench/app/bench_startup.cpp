// Time and peak memory from process start to the first screen, on the offscreen
// platform, with a portal that refuses the configuration request at once.
#include "app/LumpavetaApplication.h"
#include "app/LumpavetaScreenNavigator.h"
#include "app/Main.h"
#include "app/PortalLumpaveta.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "engine/AssetManager.h"
#include "net/services/SiteServices.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {
QElapsedTimer g_sinceStart;
// The application object keeps references to these, so they have static storage and outlive it.
int g_argc = 1;
char g_arg0[] = "bench_startup";
char *g_argv[] = {g_arg0, nullptr};

long peakRssKb()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    // On Linux this is in kilobytes and is a high-water mark that never falls, hence the division
    // by 1024 for MiB.
    return u.ru_maxrss;
}

void BM_StartToFirstScreen(benchmark::State &state)
{
    for (auto _ : state) {
        // Must come before the application is constructed, because Qt picks its platform plugin
        // there.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        LumpavetaApplication app(g_argc, g_argv);
        QTemporaryDir store;
        Settings::init({QStringLiteral("bench"), QStringLiteral("--store-dir"), store.path()});
        // A port nobody listens on: the configuration request fails at once.
        quint16 port = 0;
        {
            // Listening without a port number lets the system pick a free one; leaving the scope
            // closes the socket, so later connections are refused.
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost);
            port = probe.serverPort();
        }
        Global::webServer = QStringLiteral("http://127.0.0.1:%1/").arg(port);
        SiteServices site;
        Global::siteService = &site;
        PortalLumpaveta entry(QSize(960, 540));
        while (!(entry.root() && entry.root()->isRunning()))
            app.processEvents(QEventLoop::WaitForMoreEvents, 50);
        const double ms = g_sinceStart.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms / 1000.0);
        state.counters["ms_to_first_screen"] = ms;
        state.counters["peak_rss_MiB"] = peakRssKb() / 1024.0;
        // The global points at a local of this loop body, so it is cleared before that local goes.
        Global::siteService = nullptr;
    }
}
// The clock starts once, in main, so a second iteration would also count the first one.
BENCHMARK(BM_StartToFirstScreen)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    g_sinceStart.start();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
