#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class GameBuracoScreen;
class GameObjectTO;
class Player;
class Sprite;

// The in-game extras a table screen calls: the table chat panel, the settings panel and
// the tutorials. Each screen gets its own from the installed factory; the default does
// nothing, so a table without the extras still plays.
class GameExtras
{
public:
    virtual ~GameExtras() = default;

    // Set-up, in the screen's layers.
    virtual void buildSettings(GameBuracoScreen *screen, Sprite *layer) { (void)screen; (void)layer; }
    virtual void buildTutorial(GameBuracoScreen *screen, Sprite *layer) { (void)screen; (void)layer; }
    // The room was joined: the chat panel for the table, hidden below the screen.
    virtual void buildChat(GameBuracoScreen *screen, const std::shared_ptr<GameObjectTO> &gameObject, Sprite *layer)
    {
        (void)screen; (void)gameObject; (void)layer;
    }
    // The header's buttons.
    virtual void showSettings() {}
    virtual void openChat() {}
    // A table chat message for the panel (the players seated now).
    virtual void receiveMessage(const QString &message, const QString &userName, const QString &displayName,
                                const QList<std::shared_ptr<Player>> &players)
    {
        (void)message; (void)userName; (void)displayName; (void)players;
    }
    // Every change of the local player's step (the first-play hints).
    virtual void initStep(const QString &step) { (void)step; }
    // The first hand of a four-player table: the partner hint, once per device.
    virtual void showPartnerTutorial(Sprite *layer) { (void)layer; }

    using Factory = std::function<std::unique_ptr<GameExtras>()>;
    // The extras for a new screen (the do-nothing ones unless a factory is installed).
    static std::unique_ptr<GameExtras> create();
    static void setFactory(Factory factory);
};
