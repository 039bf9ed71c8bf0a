/*
 * Builds the global state the portal client reads, runs it against a loopback portal and takes it
 * down again. The constructor sets up storage and keys in a temporary directory, then the globals,
 * and creates the site service last. waitUntil drives the event loop, and probe uses it to flush
 * earlier traffic. Since the state is global, only one environment should live at a time.
 */
#include "FakePortalEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "core/Global.h"
#include "core/MultiLanguage.h"
#include "core/Settings.h"
#include "core/SharedObjectManager.h"
#include "core/data/AppServerConfigParameters.h"
#include "core/data/KeyFileKeySource.h"
#include "core/data/PasswordProtector.h"
#include "core/data/SiteUser.h"
#include "net/services/PortalTransport.h"
#include "net/services/SiteServices.h"

FakePortalEnvironment::FakePortalEnvironment(const QString &appKey)
{
    SharedObjectManager::setup(m_dir.path() + QStringLiteral("/store"));
    PasswordProtector::setKeySources({std::make_shared<KeyFileKeySource>(m_dir.path() + QStringLiteral("/keys/key"))});
    // The texts stay loaded for the whole process, so later environments skip this step.
    if (!MultiLanguage::loaded)
        MultiLanguage::loadXML([] {});
    Global::APP_KEY = appKey;
    Global::webServer = portal.baseUrl();
    Global::siteUser.reset();
    Global::rankingList = QVariant();
    Global::friendRankingList = QVariant();
    Global::DEVICE_UUID = QString();
    Global::appServerConfig = std::make_shared<AppServerConfigParameters>();
    site = new SiteServices();
    site->setUi(&ui);
    Global::siteService = site;
}

FakePortalEnvironment::~FakePortalEnvironment()
{
    // Cleared before the delete, so nothing can reach the dying service through the global. The
    // portal and the UI are members and outlive it.
    Global::siteService = nullptr;
    delete site;
    Global::siteUser.reset();
    Global::rankingList = QVariant();
    Global::friendRankingList = QVariant();
    Global::appServerConfig.reset();
    Global::localServer = nullptr;
    Global::APP_KEY = QStringLiteral("BFS");
    Global::webServer = Settings::portalUrl();
    Global::DEVICE_UUID = QString();
    // The store is closed while its directory still exists; m_dir is removed only after this body
    // has run.
    SharedObjectManager::close();
    PasswordProtector::resetKeySources();
}

// Only the address changes: the portal keeps listening, and its recorded requests stay readable.
void FakePortalEnvironment::makePortalUnreachable()
{
    Global::webServer = QStringLiteral("http://127.0.0.1:%1/").arg(FakePortal::refusedPort());
}

bool FakePortalEnvironment::waitUntil(const std::function<bool()> &cond, int guardMs)
{
    QDeadlineTimer guard(guardMs);
    while (!cond() && !guard.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    // Asked once more, so a condition that came true during the last pass counts even if the guard
    // has expired.
    return cond();
}

bool FakePortalEnvironment::probe()
{
    // A request that goes out after everything else and comes back: whatever the
    // portal sent before it has been handled by the time it is answered.
    portal.script(QStringLiteral("probe"), FakePortal::ok());
    bool done = false;
    site->transport()->get(SiteServices::serviceUrl(), PortalForm().add(QStringLiteral("method"), QStringLiteral("probe")),
                           QString(), [&done](const PortalReply &) { done = true; });
    const bool ok = waitUntil([&done] { return done; });
    // One more pass runs the events that handling the answer may have queued.
    QCoreApplication::processEvents();
    return ok;
}
