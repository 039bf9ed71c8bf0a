/*
 * Gives access by key to a record whose known settings are plain members and whose other settings
 * sit in a map. One table pairs each declared key with its member, and lookup, writing and the
 * JSON form all go through it. The record is saved as JSON text in the local store and read back
 * by starting from the defaults and setting each stored member. Null and empty texts are kept
 * apart on the way out and back.
 */
#include "core/data/BuracoServerConfigParameters.h"

#include "core/Settings.h"

#include "core/Debug.h"
#include "core/SharedObjectManager.h"
#include "core/data/Entity.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QVariant>

namespace {
using P = BuracoServerConfigParameters;
// A pointer to member names a field and not a particular record, so one static table serves every
// instance.
struct Slot {
    const char *key;
    QString P::*member;
};

// The order here is the order of DECLARED_KEYS(). A member added to the class without a row here
// is not reached by key: its value would land in extras. The underscore matters because Qt can
// define slots as a macro.
const QList<Slot> &slots_()
{
    static const QList<Slot> list = {
        {"mainServer", &P::mainServer},
        {"clusterServer", &P::clusterServer},
        {"automaticPlayLimit", &P::automaticPlayLimit},
        {"serverUp", &P::serverUp},
        {"connectionTimeout", &P::connectionTimeout},
        {"totalMainServers", &P::totalMainServers},
        {"totalClusterServers", &P::totalClusterServers},
        {"chatServer", &P::chatServer},
        {"mainServerID", &P::mainServerID},
        {"clusterServerID", &P::clusterServerID},
        {"mainStreamingServer", &P::mainStreamingServer},
        {"filaEngineEnabled", &P::filaEngineEnabled},
        {"tournamentLobbyEnabled", &P::tournamentLobbyEnabled},
        {"abandonmentSecondsToWait", &P::abandonmentSecondsToWait},
        {"abandonmentLimit", &P::abandonmentLimit},
        {"abandonmentTimeSpan", &P::abandonmentTimeSpan},
        {"abandonmentActivated", &P::abandonmentActivated},
        {"inviteEnabled", &P::inviteEnabled},
        {"inviteSeconds", &P::inviteSeconds},
        {"allowAV", &P::allowAV},
        {"showAVForAllPlayers", &P::showAVForAllPlayers},
        {"clearChatBlocker", &P::clearChatBlocker},
        {"textfilterXMLFileName", &P::textfilterXMLFileName},
        {"showFeedbackButton", &P::showFeedbackButton},
        {"showAdsOnGameOver", &P::showAdsOnGameOver},
        {"showAdsSeatGame", &P::showAdsSeatGame},
        {"gamesLimitToSendMetric", &P::gamesLimitToSendMetric},
        {"showPlayNowArrowManyTimes", &P::showPlayNowArrowManyTimes},
        {"buracoTutorialFileName", &P::buracoTutorialFileName},
        {"startTutorialParamA", &P::startTutorialParamA},
        {"startTutorialParamB", &P::startTutorialParamB},
        {"buracoFechadoCanBeatWithCanastraSuja", &P::buracoFechadoCanBeatWithCanastraSuja},
        {"chatDialogComponenteStartsActive", &P::chatDialogComponenteStartsActive},
        {"automaticRed3", &P::automaticRed3},
        {"automaticSelectCard", &P::automaticSelectCard},
        {"canastraSounds", &P::canastraSounds},
        {"chatComponenteStartsActive", &P::chatComponenteStartsActive},
        {"chatDefaultMessages", &P::chatDefaultMessages},
    };
    return list;
}

// Writes a null text as JSON null and an empty one as "", so fromJson can tell them apart.
QJsonValue jsonText(const QString &s)
{
    return s.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(s);
}
} // namespace

const QStringList &BuracoServerConfigParameters::DECLARED_KEYS()
{
    static const QStringList keys = [] {
        QStringList k;
        for (const Slot &s : slots_())
            k << QLatin1String(s.key);
        return k;
    }();
    return keys;
}

// Walks the table and compares exactly, case included. The pointer leads into this record and is
// valid only as long as the record lives.
QString *BuracoServerConfigParameters::declared(const QString &key)
{
    for (const Slot &s : slots_()) {
        if (key == QLatin1String(s.key))
            return &(this->*(s.member));
    }
    return nullptr;
}

const QString *BuracoServerConfigParameters::declared(const QString &key) const
{
    // The cast reuses the one search; that search changes nothing, and the result goes out as
    // const again.
    return const_cast<BuracoServerConfigParameters *>(this)->declared(key);
}

QString BuracoServerConfigParameters::value(const QString &key) const
{
    if (const QString *d = declared(key))
        return *d;
    // An unknown key gives a null text, the same as a member that is null; hasMember() tells the
    // two apart.
    return extras.value(key);
}

void BuracoServerConfigParameters::setValue(const QString &key, const QString &value)
{
    // A declared key goes to its member and never to extras, so setValue() cannot store one key in
    // both places.
    if (QString *d = declared(key))
        *d = value;
    else
        extras.insert(key, value);
}

bool BuracoServerConfigParameters::hasMember(const QString &key) const
{
    // True for a declared key even while its text is still null.
    return declared(key) != nullptr || extras.contains(key);
}

QString BuracoServerConfigParameters::toJson() const
{
    QJsonObject o;
    // Extras go in first, so a declared member wins if someone has put its key into the public map
    // directly.
    for (auto it = extras.constBegin(); it != extras.constEnd(); ++it)
        o.insert(it.key(), jsonText(it.value()));
    for (const Slot &s : slots_())
        o.insert(QLatin1String(s.key), jsonText(this->*(s.member)));
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

BuracoServerConfigParameters BuracoServerConfigParameters::fromJson(const QString &text)
{
    // Members missing from the text keep their default: "{}" leaves automaticPlayLimit at "3".
    BuracoServerConfigParameters p;
    if (text.isEmpty())
        return p;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    // Text that does not parse gives a null document and ends up here too, as does a JSON array.
    if (!doc.isObject()) {
        Debug::print(QStringLiteral("serverConfig: the stored configuration is no JSON object; the defaults are used"));
        return p;
    }
    const QJsonObject o = doc.object();
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        const QJsonValue v = it.value();
        // A stored null replaces the default as well: automaticPlayLimit stored as null comes back
        // null, not "3".
        if (v.isNull() || v.isUndefined())
            p.setValue(it.key(), QString());
        else if (v.isString())
            p.setValue(it.key(), v.toString());
        else
            p.setValue(it.key(), Entity::textOf(v.toVariant()));
    }
    return p;
}

void BuracoServerConfigParameters::store() const
{
    SharedObjectManager::setData(SharedObjectManager::SHARED_SERVER_CONFIG_BURACO, toJson());
}

BuracoServerConfigParameters BuracoServerConfigParameters::loadStored()
{
    const QVariant v = SharedObjectManager::getData(SharedObjectManager::SHARED_SERVER_CONFIG_BURACO);
    // Anything but a text in the store becomes a null string, for which fromJson returns the
    // defaults without a log line.
    return fromJson(v.typeId() == QMetaType::QString ? v.toString() : QString());
}

QString BuracoServerConfigParameters::gameServerAddress() const
{
    // Read at each call and not kept in the record, so it is never part of the stored copy. The
    // result is null when neither source has an address.
    const QString setting = Settings::gameServer();
    return setting.isEmpty() ? mainServer : setting;
}
