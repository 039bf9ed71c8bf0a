#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// The app's tunables. Plain tunables are public statics read and written directly.
//
// Five layout fractions depend on the orientation (landscape: Global::WIDTH greater
// than Global::HEIGHT) and four card animation times are their base scaled by the
// stored animation speed; these nine are read through functions of the same name.
// The game-server configuration may overwrite any tunable by name (setTunable).
class Config
{
public:
    Config() = delete;

    static inline uint CONFIG_TIME_TO_BUY_CARD = 30;                        // s
    static inline uint CONFIG_TIME_TO_DISCARD_CARD = 60;                    // s
    static inline int CONFIG_POINTS_GAME_OVER_MISSING_POINTS_TIME = 8000;   // ms
    static inline QString APP_VERSION = QStringLiteral("1.3.3");
    static inline int ROBOT_TIME_STEP = 1500;                               // ms
    static inline int TUTORIAL_TIME_BUY_STEP = 10000;                       // ms
    static inline int TUTORIAL_TIME_PUT_GAME_OR_DISCARD_STEP = 30000;       // ms
    static inline int TUTORIAL_TIME_PUT_GAME_OR_DISCARD_STEP_SECOND_CHANCE = 10000; // ms
    static double CONFIG_TABLE_GAMES_Y_PERCENT();           // 0.6 landscape, 0.52 portrait
    static inline double CONFIG_TABLE_GAMES_WIDTH_PERCENT = 0.9;
    static double CONFIG_TABLE_GAMES_HEIGHT_PERCENT();      // 0.31 landscape, 0.41 portrait
    static double CONFIG_TABLE_OPPONENT_GAMES_Y_PERCENT();  // 0.06 landscape, 0.04 portrait
    static double CONFIG_TABLE_OPPONENT_GAMES_HEIGHT_PERCENT(); // 0.19 landscape, 0.25 portrait
    static inline double CONFIG_TABLE_GARBAGE_WIDTH_PERCENT = 0.9;
    static inline double CONFIG_TABLE_GARBAGE_HEIGHT_PERCENT = 0.12;
    static double CONFIG_GARBAGE_X_PERCENT();               // 0.28 landscape, 0.33 portrait
    static inline double CONFIG_GARBAGE_Y_PERCENT = 0.43;
    static inline double CONFIG_MAX_BADWORDS_NUNMBER = 2;
    static inline double CONFIG_BLOCK_CHAT_TIME = 10800000;                 // ms
    static inline double CONFIG_BLOCK_CHAT_OPEN_TIME = 2000;                // ms
    static inline double CONFIG_MOUNT_X_PERCENT = 0.13;
    static inline double CONFIG_MOUNT_Y_PERCENT = 0.43;
    static inline double CONFIG_TABLE_SETTINGS_ANIMATION_TIME = 0.3;        // s
    static inline double CONFIG_THEME_VOLUME = 0.4;
    static int CONFIG_CARD_TO_GARBAGE_TIME();               // ms, scaled
    static int CONFIG_DISTRIBUTE_CARD_TIME();               // ms, scaled
    static int CONFIG_REORGANIZE_CARDS();                   // ms, scaled
    static inline double CONNECTION_TIMEOUT = 10000;                        // ms
    static int CONFIG_INSERT_CARD_ON_TABLE();               // ms, scaled
    static inline double CONFIG_INACTIVITY_TIMEOUT = 30000;                 // ms

    // Bases of the four scaled times (ms); the scaled value is base times the
    // animation-speed factor, cut to whole milliseconds.
    static inline int CONFIG_CARD_TO_GARBAGE_TIME_BASE = 300;
    static inline int CONFIG_DISTRIBUTE_CARD_TIME_BASE = 450;
    static inline int CONFIG_REORGANIZE_CARDS_BASE = 300;
    static inline int CONFIG_INSERT_CARD_ON_TABLE_BASE = 150;

    // Sets the animation-speed factor from the stored "cardSpeed": 0 gives 3, 1 gives
    // 1, 2 gives 0.5, anything else (none included) 1.
    static void loadAnimationSpeed();
    static void setAnimationSpeed(double factor);
    static double animationSpeed();

    // Every tunable's name, in declaration order.
    static QStringList tunableNames();
    static bool hasTunable(const QString &name);
    // The value a tunable reads now (invalid for an unknown name).
    static QVariant tunable(const QString &name);

    enum class WriteResult { Written, UnknownName, Refused };
    // Writes a tunable from the text of a configuration reply: "false" gives 0 (the
    // text "false" for APP_VERSION); other text is converted to the tunable's type,
    // a whole-number tunable dropping the fraction. A value that is not a finite
    // number, out of range, or negative for an unsigned tunable is refused with a log
    // line and the old value stays. Scaled tunables take the value as their base;
    // orientation-dependent ones accept the write and keep answering by orientation.
    static WriteResult setTunable(const QString &name, const QString &value);

    // Every tunable and the factor back to their defaults.
    static void resetToDefaults();

private:
    static bool landscape();
    static int scaled(int base);
    static inline double s_animationFactor = 1.0;
};
