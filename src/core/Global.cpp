#include "core/Global.h"

#include <QSysInfo>

QString Global::SERVER_CONFIG_URL()
{
    if (APP_KEY == QLatin1String("BFS"))
        return webServer + QStringLiteral("serverConfigMobileBuraco.jsp");
    if (APP_KEY == QLatin1String("T"))
        return webServer + QStringLiteral("serverConfigMobileTranca.jsp");
    return QString();
}

QString Global::platformOf(const QString &platformText)
{
    const QString text = (platformText.isNull() ? QSysInfo::productType() : platformText).toLower();
    if (text.contains(QLatin1String("ios")))
        return QStringLiteral("ios");
    if (text.contains(QLatin1String("android")))
        return QStringLiteral("android");
    return QStringLiteral("desktop");
}
