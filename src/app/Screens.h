/*
 * Central spelling list of the screen ids, so callers name a screen through a constant instead of
 * repeating its text. The class holds no state beyond these constants, and all() gathers them into
 * one list.
 */
#pragma once

#include <QString>
#include <QStringList>

// Ids of every screen the navigator knows, spelt exactly as registered (they are
// case-sensitive: "singIn", "gametranca").
class Screens
{
public:
    // An id's text need not follow its constant's name, so compare and pass the constant, not a
    // retyped string.
    static inline const QString LOGIN_SCREEN = QStringLiteral("login");
    static inline const QString HOME_SCREEN = QStringLiteral("home");
    static inline const QString FORGOT_PASSWORD_SCREEN = QStringLiteral("forgotPassword");
    static inline const QString CHANGE_PASSWORD_SCREEN = QStringLiteral("changePassword");
    static inline const QString SIGNIN_SCREEN = QStringLiteral("singIn");
    static inline const QString BLANK_SCREEN = QStringLiteral("blank");
    static inline const QString FRIENDS_SCREEN = QStringLiteral("friends");
    static inline const QString GAME_TYPE_SCREEN = QStringLiteral("gameType");
    // This id, chatConfigScreen and linkAccountScreen end in "Screen" while the others don't.
    static inline const QString SUPPORT_SCREEN = QStringLiteral("supportScreen");
    static inline const QString CHAT_CONFIG_SCREEN = QStringLiteral("chatConfigScreen");
    static inline const QString RANKING_SCREEN = QStringLiteral("ranking");
    static inline const QString CHAT_SCREEN = QStringLiteral("chat");
    static inline const QString CHAT_FRIENDS_LIST_SCREEN = QStringLiteral("chatFriendList");
    static inline const QString GAME_BURACO_SCREEN = QStringLiteral("gameBuraco");
    static inline const QString GAME_TRANCA_SCREEN = QStringLiteral("gametranca");
    static inline const QString GAME_BURACO_FECHADO_SCREEN = QStringLiteral("gameBuracoFechado");
    static inline const QString GAME_BURACO_STBL_SCREEN = QStringLiteral("gameBuracoSTBL");
    static inline const QString LINK_ACCOUNT_SCREEN = QStringLiteral("linkAccountScreen");

    // Every id in registration order.
    static QStringList all()
    {
        // The list is written by hand: a constant added above stays out of it until it is entered
        // here too. The caller gets its own list, so changing it leaves the constants as they are.
        return {LOGIN_SCREEN, HOME_SCREEN, FORGOT_PASSWORD_SCREEN, CHANGE_PASSWORD_SCREEN,
                SIGNIN_SCREEN, BLANK_SCREEN, FRIENDS_SCREEN, GAME_TYPE_SCREEN, SUPPORT_SCREEN,
                CHAT_CONFIG_SCREEN, RANKING_SCREEN, CHAT_SCREEN, CHAT_FRIENDS_LIST_SCREEN,
                GAME_BURACO_SCREEN, GAME_TRANCA_SCREEN, GAME_BURACO_FECHADO_SCREEN,
                GAME_BURACO_STBL_SCREEN, LINK_ACCOUNT_SCREEN};
    }
};
