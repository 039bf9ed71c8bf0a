#pragma once

#include <QString>
#include <memory>

class Player;
class PlayerInfo;

// What the table asks of the social pieces (the player profile popup). The social
// screens install their own; until then a tap on a seat only gets its click.
class TableSocial
{
public:
    virtual ~TableSocial() = default;
    // Opens the profile of the player seated at seat (asks the portal, then shows the
    // popup with the player seated at that moment).
    virtual void openProfile(PlayerInfo *seat, const QString &userName) { (void)seat; (void)userName; }

    static TableSocial *instance();
    // Installs s (not owned); nullptr restores the do-nothing default.
    static void setInstance(TableSocial *s);
};
