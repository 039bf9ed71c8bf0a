/*
 * Adds chat, settings and tutorials to a table, each in a layer that the screen hands over;
 * without a layer that part is not built and later requests to show it do nothing. The build calls
 * come first, as they also set the table through which the header and the seats are reached. An
 * incoming message raises the unread count, goes to the panel and appears as a bubble at the
 * sender's seat. While the chat is blocked, messages are dropped and opening the chat shows the
 * time left instead.
 */
#include "game/TableExtras.h"

#include "core/Config.h"
#include "core/Global.h"
#include "core/Scheduler.h"
#include "core/data/Player.h"
#include "engine/TextField.h"
#include "engine/sound/SoundManager.h"
#include "game/ChatBlock.h"
#include "game/GameBuracoScreen.h"
#include "game/GameChatScreen.h"
#include "game/PartnerTutorial.h"
#include "game/TableChatBallon.h"
#include "table/GameHeader.h"
#include "table/PlayerInfo.h"
#include "ui/Button.h"
#include "ui/ButtonFactory.h"

void TableExtras::buildChat(GameBuracoScreen *screen, const std::shared_ptr<GameObjectTO> &gameObject, Sprite *layer)
{
    table = screen;
    bubbleLayer = layer;
    if (!layer)
        return;
    panel = new GameChatScreen(gameObject);
    layer->addChild(panel);
    // Messages are counted even while the panel is open, so closing it has to clear the count as
    // well as opening it.
    panel->onClosed = [this] { setUnreadMessagesCount(0); };
    panel->onBlocked = [this] { verifyChatIsBlocked(); };
    // A block may already be running when the table is built. The header's chat button must exist
    // by now, or this returns without changing its look or setting a timer.
    verifyChatIsBlocked();
}

void TableExtras::buildSettings(GameBuracoScreen *screen, Sprite *layer)
{
    table = screen;
    if (!layer)
        return;
    settings = new TableSettings;
    layer->addChild(settings);
    // The leave button plays its click itself, once.
    settings->onLeave = [this] {
        if (table)
            table->backToHome();
    };
    settings->hideMe();
}

void TableExtras::buildTutorial(GameBuracoScreen *screen, Sprite *layer)
{
    table = screen;
    if (!layer)
        return;
    tutorialManager = new BuracoTutorialManager(screen);
    layer->addChild(tutorialManager);
}

void TableExtras::initStep(const QString &step)
{
    if (tutorialManager)
        tutorialManager->initStep(step);
}

void TableExtras::showPartnerTutorial(Sprite *layer)
{
    if (layer)
        layer->addChild(new PartnerTutorial);
}

void TableExtras::showSettings()
{
    if (settings)
        settings->showMe();
}

void TableExtras::verifyChatIsBlocked()
{
    if (!table || !table->header || !table->header->buttonChat)
        return;
    const bool blocked = ChatBlock::isBlocked();
    ButtonFactory::changeButtonTheme(table->header->buttonChat,
                                     blocked ? QStringLiteral("chatButtonDisabled") : QStringLiteral("chatButton"));
    // The extra millisecond puts the next check past the end of the block. If a block is still
    // running then, the check schedules itself again.
    if (blocked) {
        // Gives the button back once the block has run out.
        Scheduler::after(panel ? static_cast<QObject *>(panel.data()) : this, ChatBlock::remainingMs() + 1,
                         [this] { verifyChatIsBlocked(); });
    }
}

void TableExtras::setUnreadMessagesCount(int count)
{
    unreadMessagesCount = count;
    if (table && table->header)
        table->header->updateChatMessagesUnread(count);
}

void TableExtras::openChat()
{
    if (!panel)
        return;
    if (ChatBlock::isBlocked()) {
        showBlockNotice();
        return;
    }
    setUnreadMessagesCount(0);
    panel->openChatMenu();
}

void TableExtras::showBlockNotice()
{
    if (!bubbleLayer)
        return;
    // A second tap replaces the notice, so notices do not pile up and the new one gets its full
    // time.
    if (notice)
        notice->removeFromParent(true);
    const qreal u = Global::SCALEFACTOR;
    notice = new TextField(160 * u, 40 * u, QStringLiteral("Chat Bloqueado \n") + ChatBlock::formatRemaining(ChatBlock::remainingMs()),
                           QStringLiteral("Arial"), 12 * u, Qt::white, true);
    notice->setHAlign(TextField::Center);
    notice->setBorder(false);
    notice->setPos(Global::WIDTH - 220 * u, 50 * u);
    bubbleLayer->addChild(notice);
    // The timers below hold this particular notice and not the member, which may point to a newer
    // one by the time they run.
    QPointer<TextField> shown = notice;
    // The remaining time is asked anew each second instead of counted down, so a late tick does
    // not make the text drift.
    Scheduler::every(notice, 1000, [shown] {
        if (shown)
            shown->setText(QStringLiteral("Chat Bloqueado \n") + ChatBlock::formatRemaining(ChatBlock::remainingMs()));
    });
    Scheduler::after(notice, Scheduler::delayOf(Config::CONFIG_BLOCK_CHAT_OPEN_TIME), [shown] {
        if (shown)
            shown->removeFromParent(true);
    });
}

void TableExtras::receiveMessage(const QString &message, const QString &userName, const QString &displayName,
                                 const QList<std::shared_ptr<Player>> &players)
{
    // A message that arrives during a block is neither counted nor kept for later.
    if (!panel || ChatBlock::isBlocked())
        return;
    setUnreadMessagesCount(unreadMessagesCount + 1);
    panel->receiveMessage(message, userName, displayName, players);
    if (!table || !bubbleLayer)
        return;
    for (PlayerInfo *seat : {table->playerInfoN.data(), table->playerInfoL.data(), table->playerInfoO.data()}) {
        // Seats are matched by userName, not by displayName, and an empty name matches nobody. The
        // "S" seat gets no bubble, and the first match ends the search.
        if (seat && seat->getLocale() != QLatin1String("S") && !userName.isEmpty() && seat->getPlayerName() == userName) {
            // Under the panel: the bubble belongs to the table.
            bubbleLayer->addChildAt(new TableChatBallon(message, seat->getLocale()), 0);
            break;
        }
    }
}
