#pragma once

#include <QString>
#include <optional>

#include "core/GameType.h"
#include <QVariant>
#include <QVariantList>
#include <memory>

// Objects of the layers above core: the registry only holds pointers to them.
class AssetManager;
class LumpavetaScreenNavigator;
class StackScreenNavigatorTransitionManager;
class Chat;
class MenuFooter;
class OfflineMenuFooter;
class Server;
class LocalServer;
class SoundManager;
class LumPavetaMobileTheme;
class StageContainer;
class Main;
class SiteServices;

// Records of core.
class Player;
class SiteUser;
class AppServerConfigParameters;

// The rule set of the open table; defined with the rule sets.
struct RuleClass;

// The registry of app-wide objects, flags and caches. Every member is a public static
// that any part of the app reads and writes directly.
//
// Objects owned by a Qt object tree (screens, theme, layers, servers, clients) are
// plain pointers; records are shared pointers, none while unset.
class Global
{
public:
    Global() = delete;

    // Maps a platform text ("ios", "android", ...) to "ios", "android" or "desktop";
    // a null text means the platform this build runs on.
    static QString platformOf(const QString &platformText);

    // Logical display size in pixels.
    static inline int WIDTH = 0;
    static inline int HEIGHT = 0;
    // Device identifier; null where the device gives none.
    static inline QString DEVICE_UUID;
    // Edition key: "BFS" (Buraco, Buraco Fechado, Buraco STBL) or "T" (Tranca). It is a
    // property of the executable: the Tranca build sets it before anything else runs.
    static inline QString APP_KEY = QStringLiteral("BFS");
    // APP_KEY as a type; none for an unknown key.
    static std::optional<Edition> edition();
    // Shorter full-screen side divided by 320; 1 until the app has measured the screen.
    static inline double SCALEFACTOR = 1.0;

    static inline AssetManager *assetManager = nullptr;
    static inline LumpavetaScreenNavigator *screenNavigator = nullptr;
    static inline StackScreenNavigatorTransitionManager *screenNavigatorTransition = nullptr;
    static inline Chat *chat = nullptr;

    // Portal base address, ending in "/" (a setting, see Settings).
    static inline QString webServer = QStringLiteral("https://www.lumpaveta.com.br/");

    static inline std::shared_ptr<Player> player;
    static inline std::shared_ptr<SiteUser> siteUser;
    static inline MenuFooter *tabBarMenuPrincipal = nullptr;
    static inline Server *server = nullptr;
    // Not null means offline mode for the whole app.
    static inline LocalServer *localServer = nullptr;
    // Cached ranking replies (parsed JSON); invalid while none is cached.
    static inline QVariant rankingList;
    static inline QVariant friendRankingList;
    // 2 when SCALEFACTOR is above 1, else 1 (0 until set).
    static inline int TEXTURE_FACTOR = 0;
    static inline SoundManager *soundManager = nullptr;
    static inline SoundManager *musicManager = nullptr;
    static inline OfflineMenuFooter *offlineTabBarMenuPrincipal = nullptr;
    static inline LumPavetaMobileTheme *theme = nullptr;
    // True on iOS and desktop, false on Android.
    static inline bool isIOS = false;
    static inline StageContainer *stageContainer = nullptr;
    // While true, accelerometer readings are ignored.
    static inline bool keyboardIsOpened = false;
    static inline std::shared_ptr<AppServerConfigParameters> appServerConfig;
    // Game type of the open table: "B", "F", "S" or "T"; null when none. Code that
    // decides by the game reads game(); setGame() writes the letter.
    static inline QString gameType;
    // gameType as a type: none while no table is open, and none (with a log line) for a
    // letter of no game.
    static std::optional<GameType> game();
    static void setGame(std::optional<GameType> type);
    static inline Main *main = nullptr;
    static inline bool crossPromotionDisplayed = false;
    // "ios", "android" or "desktop", from the runtime's platform text.
    static inline const QString PLATFORM = platformOf(QString());
    // The portal web-service client. Core cannot build it; the app entry creates it
    // first thing and it is never replaced afterwards.
    static inline SiteServices *siteService = nullptr;
    // The friends screen's cache of friend records (plain objects).
    static inline QVariantList friendsList;

    // Address of the start-up configuration page of this edition; empty for an
    // unknown edition key.
    static QString SERVER_CONFIG_URL();

    // The rule set of gameType: "F" Buraco Fechado, "S" Buraco STBL, "T" Tranca,
    // anything else (null included) Buraco.
    static const RuleClass &getRuleClass();
};
