/*
 * Resolves the app's settings into one shared set of strings, which the getters read at the moment
 * they are called. init() fills the set through read() and lookup(); an empty field means that
 * nothing was given, and a getter that has a default answers with it then. init() and reset() also
 * copy the resulting portal address to Global::webServer, so the set has to change through them
 * for the two to stay in step.
 */
#include "core/Settings.h"

#include "core/Global.h"

#include <QStandardPaths>

namespace {
QString withTrailingSlash(QString url)
{
    if (!url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url;
}
} // namespace

Settings::Values Settings::read(const QStringList &args, const QProcessEnvironment &env)
{
    Values v;
    v.portalUrl = lookup(args, env, QStringLiteral("portal"), QStringLiteral("LUMPAVETA_PORTAL_URL"));
    v.storeDir = lookup(args, env, QStringLiteral("store-dir"), QStringLiteral("LUMPAVETA_STORE_DIR"));
    v.chatServer = lookup(args, env, QStringLiteral("chat-server"), QStringLiteral("LUMPAVETA_CHAT_SERVER"));
    v.gameServer = lookup(args, env, QStringLiteral("game-server"), QStringLiteral("LUMPAVETA_GAME_SERVER"));
    v.analyticsId = lookup(args, env, QStringLiteral("analytics-id"), QStringLiteral("LUMPAVETA_ANALYTICS_ID"));
    v.adWordsId = lookup(args, env, QStringLiteral("adwords-id"), QStringLiteral("LUMPAVETA_ADWORDS_ID"));
    v.adWordsLabel = lookup(args, env, QStringLiteral("adwords-label"), QStringLiteral("LUMPAVETA_ADWORDS_LABEL"));
    v.keyFile = lookup(args, env, QStringLiteral("key-file"), QStringLiteral("LUMPAVETA_KEY_FILE"));
    return v;
}

// Built on first use and shared from then on; init() and reset() assign through this reference.
Settings::Values &Settings::values()
{
    // Before init() (tests, tools) the environment still applies.
    static Values v = read(QStringList(), QProcessEnvironment::systemEnvironment());
    return v;
}

// The last occurrence on the command line wins: "--portal=a --portal b" gives b. An empty result,
// as from "--portal=", counts as not given and falls through to the environment.
QString Settings::lookup(const QStringList &arguments, const QProcessEnvironment &env,
                         const QString &option, const QString &variable)
{
    const QString flag = QStringLiteral("--") + option;
    const QString prefix = flag + QLatin1Char('=');
    QString found;
    bool have = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        // A bare flag in last place has no value to take and is passed over. Otherwise ++i
        // consumes the value, so it is not examined as an option itself.
        if (a == flag && i + 1 < arguments.size()) {
            found = arguments.at(++i);
            have = true;
        } else if (a.startsWith(prefix)) {
            found = a.mid(prefix.size());
            have = true;
        }
    }
    if (have && !found.isEmpty())
        return found;
    const QString fromEnv = env.value(variable);
    return fromEnv.isEmpty() ? QString() : fromEnv;
}

void Settings::init(const QStringList &arguments, const QProcessEnvironment &env)
{
    // The values go in first because portalUrl() reads them.
    values() = read(arguments.mid(1), env);
    Global::webServer = portalUrl();
}

void Settings::init(int argc, char **argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // The program name stays in the list, since this overload drops the first entry.
    init(args);
}

void Settings::reset()
{
    // Blank fields send the getters to their defaults.
    values() = Values();
    Global::webServer = portalUrl();
}

bool Settings::keyFileGiven()
{
    // Tells a chosen file from the default path, which keyFile() returns without a hint.
    return !values().keyFile.isEmpty();
}

QString Settings::portalUrl()
{
    const QString &v = values().portalUrl;
    return v.isEmpty() ? DEFAULT_PORTAL_URL : withTrailingSlash(v);
}

QString Settings::storeDir()
{
    const QString &v = values().storeDir;
    if (!v.isEmpty())
        return v;
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::HomeLocation) + QStringLiteral("/.PortalLumpaveta");
    return dir;
}

QString Settings::chatServer()
{
    const QString &v = values().chatServer;
    return v.isEmpty() ? DEFAULT_CHAT_SERVER : v;
}

QString Settings::gameServer() { return values().gameServer; }

QString Settings::analyticsId()
{
    const QString &v = values().analyticsId;
    return v.isEmpty() ? DEFAULT_ANALYTICS_ID : v;
}

QString Settings::adWordsId()
{
    const QString &v = values().adWordsId;
    return v.isEmpty() ? DEFAULT_ADWORDS_ID : v;
}

QString Settings::adWordsLabel()
{
    const QString &v = values().adWordsLabel;
    return v.isEmpty() ? DEFAULT_ADWORDS_LABEL : v;
}

QString Settings::keyFile()
{
    const QString &v = values().keyFile;
    if (!v.isEmpty())
        return v;
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::HomeLocation) + QStringLiteral("/.config/PortalLumpaveta");
    return dir + QStringLiteral("/lumpaveta.key");
}
