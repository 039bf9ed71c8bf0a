#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Where the app finds its servers and keeps its store: each setting comes from the
// command line ("--name value" or "--name=value"), else from the environment, else
// from its built-in default.
//
// | setting          | command line        | environment               |
// |------------------|---------------------|---------------------------|
// | portal address   | --portal URL        | LUMPAVETA_PORTAL_URL      |
// | store folder     | --store-dir DIR     | LUMPAVETA_STORE_DIR       |
// | chat server      | --chat-server URL   | LUMPAVETA_CHAT_SERVER     |
// | game server      | --game-server URL   | LUMPAVETA_GAME_SERVER     |
// | analytics id     | --analytics-id ID   | LUMPAVETA_ANALYTICS_ID    |
// | conversion id    | --adwords-id ID     | LUMPAVETA_ADWORDS_ID      |
// | conversion label | --adwords-label L   | LUMPAVETA_ADWORDS_LABEL   |
// | password key file| --key-file FILE     | LUMPAVETA_KEY_FILE        |
class Settings
{
public:
    Settings() = delete;

    static inline const QString DEFAULT_PORTAL_URL = QStringLiteral("https://www.lumpaveta.com.br/");
    static inline const QString DEFAULT_CHAT_SERVER = QStringLiteral("rtmp://chat.lumpaveta.com.br/lumPavetaChat");
    static inline const QString DEFAULT_ANALYTICS_ID = QStringLiteral("UA-00000000-1");
    static inline const QString DEFAULT_ADWORDS_ID = QStringLiteral("000000000");
    static inline const QString DEFAULT_ADWORDS_LABEL = QStringLiteral("lumpaveta-install");

    // Reads every setting from arguments (the first one is the program, as
    // QCoreApplication::arguments() gives them) and env, and sets Global::webServer.
    static void init(const QStringList &arguments,
                     const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());
    static void init(int argc, char **argv);
    // Back to the built-in defaults, ignoring the environment (tests).
    static void reset();

    // Portal base address, always ending in "/".
    static QString portalUrl();
    // Folder of the local store. Default: the per-user application data folder.
    static QString storeDir();
    // Address of the chat server application (the built-in default of the remote
    // configuration's chatServer).
    static QString chatServer();
    // When set, the game server every table connects to in place of the configured
    // mainServer; empty by default.
    static QString gameServer();
    static QString analyticsId();
    static QString adWordsId();
    static QString adWordsLabel();
    // File of the key that protects the stored password where no keychain answers;
    // kept apart from the store. Default: in the per-user configuration folder.
    static QString keyFile();
    // True when the key file was given on the command line or in the environment.
    static bool keyFileGiven();

    // Reads one setting without init() (arguments without the program name).
    static QString lookup(const QStringList &arguments, const QProcessEnvironment &env,
                          const QString &option, const QString &variable);

private:
    struct Values {
        QString portalUrl;
        QString storeDir;
        QString chatServer;
        QString gameServer;
        QString analyticsId;
        QString adWordsId;
        QString adWordsLabel;
        QString keyFile;
    };
    static Values &values();
    static Values read(const QStringList &args, const QProcessEnvironment &env);
};
