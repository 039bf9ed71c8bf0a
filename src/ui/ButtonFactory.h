#pragma once

#include "ui/TextFormat.h"

#include <QHash>
#include <QRectF>
#include <QSet>
#include <QString>
#include <functional>

class Button;
class QGraphicsItem;

// Makes every button of the app's screens and popups in one of a fixed set of named
// styles, and restyles existing buttons. Static only.
class ButtonFactory
{
public:
    ButtonFactory() = delete;

    static inline const QString WHITE_BUTTON = QStringLiteral("whiteButton");
    static inline const QString RED_BUTTON = QStringLiteral("redButton");
    static inline const QString GREEN_BUTTON = QStringLiteral("greenButton");
    static inline const QString YELLOW_BUTTON = QStringLiteral("yellowButton");
    static inline const QString BLUE_BUTTON = QStringLiteral("blueButton");
    static inline const QString FACEBOOK_BUTTON = QStringLiteral("facebookButton");
    static inline const QString LIST_GRAY_BUTTON = QStringLiteral("listGrayButton");
    static inline const QString TRANSPARENT_BUTTON = QStringLiteral("transparentButton");
    static inline const QString CONFIG_BUTTON = QStringLiteral("configButton");
    static inline const QString GAME_CONFIG_BUTTON = QStringLiteral("gameConfigButton");
    static inline const QString CLOSE_BUTTON = QStringLiteral("closeButton");
    static inline const QString SEARCH_BUTTON = QStringLiteral("searchButton");
    static inline const QString CONFIG_COG_BUTTON = QStringLiteral("configCogButton");
    static inline const QString CHAT_BACK_BUTTON = QStringLiteral("chatBackButton");
    static inline const QString BACK_BLACK_BUTTON = QStringLiteral("backBlackButton");
    static inline const QString GRAY_BACK_BUTTON = QStringLiteral("grayBackButton");
    static inline const QString INGAME_CONFIG_BUTTON = QStringLiteral("ingameConfigButton");
    static inline const QString INGAME_CONFIG_SINGLE_BUTTON = QStringLiteral("ingameConfigSingleButton");
    static inline const QString CHAT_BUTTON = QStringLiteral("chatButton");
    static inline const QString CHAT_BUTTON_DISABLED = QStringLiteral("chatButtonDisabled");
    static inline const QString EXPAND_CARDS_BUTTON = QStringLiteral("expandCardsButton");
    static inline const QString EXPAND_CARDS_BUTTON_INVERTED = QStringLiteral("expandCardsButtonInverted");
    static inline const QString ORDER_SUIT_BUTTON = QStringLiteral("orderSuitButton");
    static inline const QString ORDER_NUMBER_BUTTON = QStringLiteral("orderNumberButton");
    static inline const QString BALL_BUTTON = QStringLiteral("ballButton");
    static inline const QString TOGGLE_THUMB = QStringLiteral("toggleThumb");
    static inline const QString TOGGLE_BG_ON = QStringLiteral("toggleBgOn");
    static inline const QString TOGGLE_BG_OFF = QStringLiteral("toggleBgOff");

    // One style: the picture of each state, the label colour and the extras.
    struct Look {
        QString up, selected, down, disabled, disabledSelected; // empty disabledSelected: as selected
        bool nineSlice = false;
        enum Label { NoLabel, Dark, Light } label = NoLabel;
        bool labelAlsoDown = false;
        qreal minTouch = 0;   // design units
        qreal leftInset = 0;  // design units
    };
    static const QHash<QString, Look> &looks();
    static bool isStyle(const QString &name) { return looks().contains(name); }
    // Every picture name the styles use.
    static QStringList textureNames();

    // A new button in buttonTheme, added to container; width and height in design
    // units (0: measured), fontSize in design units.
    static Button *createButton(const QString &buttonTheme, QGraphicsItem *container, const QString &label = QString(),
                                bool centralized = true, qreal width = 0, qreal height = 0, int fontSize = 18);
    // Gives an existing button the look of buttonTheme at once; other names do nothing.
    static void changeButtonTheme(Button *button, const QString &buttonTheme, int fontSize = 18);

    // The factory's current state, rebuilt at each call.
    static QRectF currentGrid() { return s_grid; }
    static TextFormat currentDarkFormat() { return s_dark; }
    static TextFormat currentLightFormat() { return s_light; }
    static bool isRegistered(const QString &name) { return s_registered.contains(name); }

    // Plays the click of a press; tests may watch it.
    static inline std::function<void(const QString &)> clickSound;
    static void playClick();

private:
    static void rebuild(int fontSize);
    static void applyLook(Button *b, const QString &name);

    static inline QSet<QString> s_registered;
    static inline QRectF s_grid;
    static inline TextFormat s_dark;
    static inline TextFormat s_light;
};
