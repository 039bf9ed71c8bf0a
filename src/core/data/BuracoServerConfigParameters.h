#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The game-server configuration of a table: an open record of texts. Every declared
// key is a public text member (none until the reply sets it); any other key of the
// reply becomes an extra text member and travels with the record.
class BuracoServerConfigParameters
{
public:
    QString mainServer;
    QString clusterServer;
    QString automaticPlayLimit = QStringLiteral("3");
    QString serverUp;
    QString connectionTimeout;
    QString totalMainServers;
    QString totalClusterServers;
    QString chatServer;
    QString mainServerID;
    QString clusterServerID;
    QString mainStreamingServer;
    QString filaEngineEnabled;
    QString tournamentLobbyEnabled;
    QString abandonmentSecondsToWait;
    QString abandonmentLimit;
    QString abandonmentTimeSpan;
    QString abandonmentActivated;
    QString inviteEnabled;
    QString inviteSeconds;
    QString allowAV;
    QString showAVForAllPlayers;
    QString clearChatBlocker;
    QString textfilterXMLFileName;
    QString showFeedbackButton;
    QString showAdsOnGameOver;
    QString showAdsSeatGame;
    QString gamesLimitToSendMetric;
    QString showPlayNowArrowManyTimes;
    QString buracoTutorialFileName;
    QString startTutorialParamA;
    QString startTutorialParamB;
    QString buracoFechadoCanBeatWithCanastraSuja;
    QString chatDialogComponenteStartsActive;
    QString automaticRed3;
    QString automaticSelectCard;
    QString canastraSounds;
    QString chatComponenteStartsActive;
    QString chatDefaultMessages;

    // Members that the reply added (key -> text; a null text is none).
    QMap<QString, QString> extras;

    // The declared keys, in declaration order.
    static const QStringList &DECLARED_KEYS();

    // The member under key (declared or extra); null when it has none.
    QString value(const QString &key) const;
    // Sets the member under key, adding an extra member for an undeclared key.
    void setValue(const QString &key, const QString &value);
    bool hasMember(const QString &key) const;

    // The stored copy: a JSON object with one member per declared key (its text, or
    // null) and one per extra member.
    QString toJson() const;
    // A record with every member of a stored JSON object; the defaults when the text
    // is empty or no JSON object.
    static BuracoServerConfigParameters fromJson(const QString &text);

    // The game server the table connects to: the `--game-server` setting when one is
    // given, else the configured `mainServer`.
    QString gameServerAddress() const;

    // The copy kept in the local store under "serverConfigBuraco".
    void store() const;
    static BuracoServerConfigParameters loadStored();

private:
    QString *declared(const QString &key);
    const QString *declared(const QString &key) const;
};
