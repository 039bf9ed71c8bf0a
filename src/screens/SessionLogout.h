#pragma once

// Leaving the account from the side menu: offline play ends, the portal token, the
// social-network login, the chat connection, the signed-in account, the friends caches
// and the stored password are dropped (the stored user name stays to fill the login
// form), and the app goes back to "gameType" with the tab bar on its layer, hidden.
class SessionLogout
{
public:
    SessionLogout() = delete;

    static void run();
    // Closes and drops Global::chat.
    static void dropChat();
};
