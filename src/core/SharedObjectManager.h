#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// The app's one persistent key-value store, named "PortalLumpaveta".
//
// Every value keeps its type from run to run (Boolean, int, real, text, date, list,
// map): the store file is a versioned QDataStream of a QVariantMap. Every setData()
// writes the whole store before it returns: aside into a temporary file, synced, then
// renamed over the old one, so a crash mid-write leaves the previous store intact.
// A store file that cannot be read is kept aside under another name and the app goes
// on with an empty store. A failed write is logged; the values stay in memory.
class SharedObjectManager
{
public:
    SharedObjectManager() = delete;

    static inline const QString SHARED_OBJECT_NAME = QStringLiteral("PortalLumpaveta");

    static inline const QString SHARED_CARD_BACKSIDE = QStringLiteral("cardBackside");
    static inline const QString SHARED_SORT_CARD = QStringLiteral("sortCard");
    static inline const QString SHARED_BLOCK_CHAT_TIME = QStringLiteral("blockChatTime");
    static inline const QString SHARED_USERS_BLOCKED = QStringLiteral("usersBlock");
    static inline const QString SHARED_CARDS_SPEED = QStringLiteral("cardSpeed");
    static inline const QString SHARED_TABLE_BACKGROUND = QStringLiteral("tableBackground");
    static inline const QString SHARED_SOUND_SETTINGS = QStringLiteral("soundSettings");
    static inline const QString SHARED_MUSIC_SETTINGS = QStringLiteral("musicSettings");
    static inline const QString SHARED_VIBRATION_SETTINGS = QStringLiteral("vibrationSettings");
    static inline const QString SHARED_SITE_USER = QStringLiteral("SiteUser");
    static inline const QString SHARED_AUTO_LOGIN_ENABLE = QStringLiteral("autoLogin");
    static inline const QString SHARED_SERVER_CONFIG_BURACO = QStringLiteral("serverConfigBuraco");
    static inline const QString SHARED_BURACO_TUTORIAL_BUY_CARD = QStringLiteral("tutorialBuyCard");
    static inline const QString SHARED_BURACO_TUTORIAL_BUY_GARBAGE = QStringLiteral("tutorialBuyGarbage");
    static inline const QString SHARED_BURACO_TUTORIAL_PUT_GAME = QStringLiteral("tutorialPutGame");
    static inline const QString SHARED_BURACO_TUTORIAL_DISCARD = QStringLiteral("tutorialDiscard");
    static inline const QString SHARED_PARTNER_TUTORIAL = QStringLiteral("partnerTutorial");
    static inline const QString SHARED_WORLD_CUP_BACKGROUNDS_SELECTED = QStringLiteral("worldCupSelected");
    static inline const QString SHARED_CROSS_PROMOTION_VIEWS = QStringLiteral("crossPromotionViews");

    // Keys of the game options: the game name ("Buraco", "BuracoFechado",
    // "BuracoSTBL") followed by "PlayerNumber" (2 or 4) or "GameType" ("batida" or
    // "pontos").
    static QString playerNumberKey(const QString &gameName) { return gameName + QStringLiteral("PlayerNumber"); }
    static QString gameTypeKey(const QString &gameName) { return gameName + QStringLiteral("GameType"); }

    // Opens the store in the store folder of Settings, creating it when absent. Runs
    // first thing at start.
    static void setup();
    // Opens the store in folder (tests use a fresh temporary folder).
    static void setup(const QString &folder);

    // The value under key; an invalid QVariant when the key is absent.
    static QVariant getData(const QString &key);
    // Stores value under key and writes the store at once. A value of a type the
    // store cannot keep is refused with a log line.
    static void setData(const QString &key, const QVariant &value);
    // Writes the store; false (and a log line) when the write failed.
    static bool save();

    // Path of the store file; empty before setup().
    static QString filePath();
    // Everything stored (tests, debug dump).
    static QVariantMap allData();
    // Closes the store (the values are dropped from memory, not from disk).
    static void close();

private:
    struct State;
    static State &state();
    static bool load(const QString &path, QVariantMap &out, QString &why);
    static void keepAside(const QString &path);
};
