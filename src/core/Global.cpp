/*
 * Derives typed values and an address from the registry's texts at each call, so a changed
 * APP_KEY, gameType or webServer counts from the next call on.
 */
#include "core/Global.h"

#include <QSysInfo>

std::optional<Edition> Global::edition()
{
    return Editions::tryParse(APP_KEY);
}

std::optional<GameType> Global::game()
{
    // No open table is a normal state, so it returns before parse() could log it as an unknown
    // game.
    if (gameType.isEmpty())
        return std::nullopt;
    return GameTypes::parse(gameType, QStringLiteral("Global.gameType"));
}

void Global::setGame(std::optional<GameType> type)
{
    gameType = type ? GameTypes::letter(*type) : QString();
}

QString Global::SERVER_CONFIG_URL()
{
    const auto e = edition();
    if (!e)
        return QString();
    return webServer + (*e == Edition::T ? QStringLiteral("serverConfigMobileTranca.jsp")
                                         : QStringLiteral("serverConfigMobileBuraco.jsp"));
}

QString Global::platformOf(const QString &platformText)
{
    // Only a null text asks the running system; an empty one gives "desktop".
    const QString text = (platformText.isNull() ? QSysInfo::productType() : platformText).toLower();
    if (text.contains(QLatin1String("ios")))
        return QStringLiteral("ios");
    if (text.contains(QLatin1String("android")))
        return QStringLiteral("android");
    return QStringLiteral("desktop");
}
