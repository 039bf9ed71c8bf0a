#pragma once

#include "game/GameExtras.h"

#include <QObject>
#include <QPointer>

#include "engine/TextField.h"
#include "game/GameBuracoScreen.h"
#include "game/GameChatScreen.h"
#include "game/TableSettings.h"
#include "game/BuracoTutorialManager.h"

// The extras of an online or offline table: the chat panel with its unread count,
// block and seat bubbles. The table screen reaches them through GameExtras.
class TableExtras : public QObject, public GameExtras
{
    Q_OBJECT

public:
    void buildChat(GameBuracoScreen *screen, const std::shared_ptr<GameObjectTO> &gameObject, Sprite *layer) override;
    void openChat() override;
    void buildSettings(GameBuracoScreen *screen, Sprite *layer) override;
    void showSettings() override;
    void buildTutorial(GameBuracoScreen *screen, Sprite *layer) override;
    void initStep(const QString &step) override;
    void showPartnerTutorial(Sprite *layer) override;
    BuracoTutorialManager *tutorial() const { return tutorialManager; }
    TableSettings *settingsPanel() const { return settings; }
    void receiveMessage(const QString &message, const QString &userName, const QString &displayName,
                        const QList<std::shared_ptr<Player>> &players) override;

    // Messages delivered while not blocked since the panel last opened or closed.
    int unreadMessagesCount = 0;
    // Sets the count and shows it on the badge of the header's chat button.
    void setUnreadMessagesCount(int count);
    GameChatScreen *chatPanel() const { return panel; }
    // Shows the chat button as blocked or free, from the stored block end.
    void verifyChatIsBlocked();
    // The notice shown when the chat button is tapped while blocked.
    TextField *blockNotice() const { return notice; }

private:
    QPointer<GameBuracoScreen> table;
    QPointer<GameChatScreen> panel;
    QPointer<TableSettings> settings;
    QPointer<BuracoTutorialManager> tutorialManager;
    QPointer<Sprite> bubbleLayer;
    QPointer<TextField> notice;
    void showBlockNotice();
};
