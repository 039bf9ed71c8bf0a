#include "app/AppChatUi.h"
#include "app/AppPortalUi.h"
#include "app/LumpavetaApplication.h"
#include "app/PortalLumpaveta.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "engine/Stage.h"
#include "engine/sound/QtSoundBackend.h"
#include "net/Chat.h"
#include "net/services/SiteServices.h"

#ifndef LUMPAVETA_APP_KEY
#define LUMPAVETA_APP_KEY "BFS"
#endif

int main(int argc, char **argv)
{
    // The edition is a property of the executable, set before anything else runs.
    Global::APP_KEY = QStringLiteral(LUMPAVETA_APP_KEY);
    // The media backend is chosen before the application object exists.
    QtSoundBackend::chooseMediaBackend();
    LumpavetaApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("PortalLumpaveta"));
    app.setOrganizationName(QStringLiteral("Lumpaveta"));
    Settings::init(app.arguments());

    // The portal and chat clients live in core and show everything through these.
    AppPortalUi portalUi;
    Global::siteService = new SiteServices(&app);
    Global::siteService->setUi(&portalUi);
    Chat::setUi(AppChatUi::instance());
    PortalLumpaveta entry(PortalLumpaveta::windowSizeSetting(app.arguments()));
    entry.stage()->show();
    const int rc = app.exec();
    Global::siteService->setUi(nullptr);
    Chat::setUi(nullptr);
    return rc;
}
