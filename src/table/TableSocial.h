#pragma once

#include <QString>
#include <functional>
#include <memory>

class Player;
class PlayerInfo;
class QObject;
class Sprite;

// What the table asks of the social pieces (the player profile popup, the friendship
// panels). The social screens install their own; by default a tap on a seat only gets
// its click and no friendship panel is made.
class TableSocial
{
public:
    virtual ~TableSocial() = default;
    // Opens the profile of the player seated at seat (asks the portal, then shows the
    // popup with the player seated at that moment).
    virtual void openProfile(PlayerInfo *seat, const QString &userName) { (void)seat; (void)userName; }

    // userName at table asks for the local player's friendship: a new request panel, not
    // yet on any layer (null where there is none). Its accept calls confirm with the name;
    // the panel goes when table is destroyed.
    virtual Sprite *makeFriendRequestPopup(QObject *table, const QString &userName, const QString &photoPath,
                                           std::function<void(const QString &)> confirm);
    // userName accepted the local player's request: a new notice panel, as above.
    virtual Sprite *makeFriendRequestConfirmPopup(QObject *table, const QString &userName, const QString &photoPath);
    // Slides a panel made above in from the left edge, once it is on a layer.
    virtual void slideIn(Sprite *popup) { (void)popup; }

    static TableSocial *instance();
    // Installs s (not owned); nullptr restores the do-nothing default.
    static void setInstance(TableSocial *s);
};
