/*
 * Connects a real game screen to a scripted server in the same process, so a test can type chat
 * lines and look at the bubbles they raise. type() sends through the chat panel, the fake server's
 * handler records the text and hands it back through Global::server, and bubbles() reads the
 * screen. The fixture sets shared globals, so only one can be alive at a time.
 */
#pragma once

// A joined four-player table with the real extras, on a stage under virtual time.
#include "FakeOfflineServer.h"
#include "TableTestEnv.h"

#include "core/SharedObjectManager.h"
#include "core/data/Player.h"
#include "core/data/SiteUser.h"
#include "game/ChatBlock.h"
#include "game/GameBuracoScreen.h"
#include "game/GameChatMessageContainer.h"
#include "game/GameChatScreen.h"
#include "game/OfflineServerAccess.h"
#include "game/TableChatBallon.h"
#include "game/TableExtras.h"
#include "game/TextFilter.h"
#include "net/LocalServerEndpoint.h"
#include "net/Server.h"
#include "table/GameHeader.h"
#include "table/PlayerInfo.h"
#include "ui/Button.h"
#include "ui/LumpavetaTextInput.h"

#include <QtTest>
#include <optional>


namespace tablefixture {
// Reports offline play and turns starting and leaving into no-ops, so the screen can call them
// without effect.
class TableAccess : public OfflineServerAccess
{
public:
    bool isOffline() const override { return true; }
    void startOffline() override {}
    void leaveTable(bool) override {}
};

// A joined four-player table whose room relays every chat text back to the table,
// naming the local player "ana", as the game server does.
struct ChatTable
{
    // Declared first, so it is built before the other members and destroyed after them.
    TableTestEnv env;
    FakeOfflineServer fake;
    std::optional<LocalServerEndpoint::ScopedEndpoint> route;
    TableAccess access;
    QPointer<GameBuracoScreen> screen;
    // Every chat text the fake server received, in order of arrival.
    QStringList sent;

    explicit ChatTable(int width = 800, int height = 480, double scaleFactor = 1) : env(width, height, scaleFactor)
    {
        env.loadGeneratedPictures();
        route.emplace(&fake);
        Global::gameType = "B";
        OfflineServerAccess::setInstance(&access);
        SharedObjectManager::setData("partnerTutorial", true);
        TextFilter::reset();
        TextFilter::loadDocument("<resources><badwords><word>merda</word></badwords></resources>");
        fake.scriptTable("ana", 4, {"KC", "3E", "AC", "5P", "2O", "JK", "10C", "QE", "4O", "7P", "9C"});
        // Set before connectGame(), so no chat call can arrive without a handler.
        fake.onCall("chatMsg", [this](const QVariantList &args) {
            sent << args.value(0).toString();
            Global::server->receiveMsg(args.value(0), "ana", "Ana");
        });
        screen = new GameBuracoScreen;
        env.root()->addChild(screen);
        screen->connectGame(4, "batida");
        // Lets the timed work of joining run on virtual time before the test starts.
        env.vs->advance(600);
    }
    ~ChatTable()
    {
        // The screen goes first, while the access object, player and server it uses still exist;
        // flush() follows before those are cleared. Deleting is harmless if a test already
        // destroyed the screen, as the QPointer is then null.
        delete screen.data();
        TableTestEnv::flush();
        OfflineServerAccess::setInstance(nullptr);
        Global::player.reset();
        delete Global::server;
        Global::server = nullptr;
        route.reset();
        TextFilter::reset();
    }
    // Null if the screen holds another kind of extras, and panel() does not check for that.
    TableExtras *extras() const { return dynamic_cast<TableExtras *>(screen->extras.get()); }
    GameChatScreen *panel() const { return extras()->chatPanel(); }
    void type(const QString &text)
    {
        panel()->input()->setText(text);
        panel()->send();
    }
    // Walks the screen depth first, parents before children, and skips bubbles already disposed of
    // but still in the tree.
    QList<TableChatBallon *> bubbles() const
    {
        QList<TableChatBallon *> out;
        std::function<void(QGraphicsItem *)> walk = [&](QGraphicsItem *item) {
            if (auto *b = dynamic_cast<TableChatBallon *>(item); b && !b->isDisposed())
                out << b;
            for (QGraphicsItem *c : item->childItems())
                walk(c);
        };
        walk(screen);
        return out;
    }
};
} // namespace tablefixture

using tablefixture::ChatTable;
