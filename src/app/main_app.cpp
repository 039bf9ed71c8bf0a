#include "app/LumpavetaApplication.h"
#include "app/PortalLumpaveta.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "engine/Stage.h"
#include "engine/sound/QtSoundBackend.h"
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

    Global::siteService = new SiteServices(&app);
    PortalLumpaveta entry(PortalLumpaveta::windowSizeSetting(app.arguments()));
    entry.stage()->show();
    return app.exec();
}
