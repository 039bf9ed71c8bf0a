/*
 * Ends the session in two halves: first the signed-in state is dropped from the services, the
 * globals and the shared settings, then the interface is led back to its start. The tab bar is
 * hidden before the screen changes and put back in place afterwards, still hidden.
 */
#include "screens/SessionLogout.h"

#include "core/Debug.h"
#include "core/Global.h"
#include "core/SharedObjectManager.h"
#include "core/data/SiteUser.h"
#include "engine/sound/SoundManager.h"
#include "net/Chat.h"
#include "net/services/FacebookManager.h"
#include "net/services/SiteServices.h"
#include "offline/LocalServer.h"
#include "ui/navigation/LobbyNavigation.h"
#include "screens/MenuFooter.h"

void SessionLogout::dropChat()
{
    // The global is emptied before the connection closes, so whatever close() sets off finds no
    // chat there. A second call finds null and does nothing.
    Chat *chat = Global::chat;
    Global::chat = nullptr;
    if (chat) {
        if (chat->connection())
            chat->connection()->close();
        delete chat;
    }
}

void SessionLogout::run()
{
    Debug::print(QStringLiteral("SessionLogout"));
    LocalServer::clearInstance();
    SharedObjectManager::setData(SharedObjectManager::SHARED_AUTO_LOGIN_ENABLE, false);

    if (Global::siteService)
        Global::siteService->logout();
    FacebookManager::logout();
    dropChat();
    Global::siteUser.reset();
    Global::friendsList.clear();
    Global::friendRankingList = QVariant();
    // The stored account keeps its user name for the login form, not its password.
    if (auto stored = SiteUser::loadStored()) {
        stored->setPassword(QString());
        SiteUser::store(*stored);
    }

    if (Global::tabBarMenuPrincipal)
        Global::tabBarMenuPrincipal->setVisible(false);
    // Asked for right before showScreen(), the change of screen it is meant for.
    LobbyNavigation::skipNextTransition();
    LobbyNavigation::showScreen(QStringLiteral("gameType"));
    if (Global::tabBarMenuPrincipal) {
        Global::tabBarMenuPrincipal->putBackOnLayer();
        Global::tabBarMenuPrincipal->setX(0);
    }
    if (Global::musicManager)
        Global::musicManager->stopAllSounds();
}
