#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

#include "net/PeerLog.h"
#include "net/RpcTransport.h"

class ChatUi;

// The client of the chat server: private chat between friends and their presence.
//
// The connection is a plain real-time RPC connection, never routed to the offline
// server. A closed or failed connection is not reopened; the lobby makes a new client.
// Calls are sent only while connected; sendMessage() says when it could not send.
class Chat : public QObject
{
    Q_OBJECT
public:
    using Callback = std::function<void(const QVariant &reply)>;

    static inline const QString STATUS_ONLINE = QStringLiteral("ONLINE");
    static inline const QString STATUS_BUSY = QStringLiteral("BUSY");
    static inline const QString STATUS_AWAY = QStringLiteral("AWAY");
    static inline const QString STATUS_OFFLINE = QStringLiteral("OFFLINE");

    // Makes the connection and connects with the signed-in user's name and password.
    explicit Chat(QObject *parent = nullptr);
    ~Chat() override;

    void connect(const QString &_userName, const QString &_userPass);

    // The chat connection (its status tells when the client is connected).
    RpcTransport *connection() const { return m_connection; }
    QString user() const { return m_userName; }
    bool isConnected() const;
    // True once the connection was refused, failed or closed, or could not be opened:
    // such a client never connects again.
    bool isClosed() const { return m_closed; }

    // The replies of getFriends, getHistory and getMySelf are checked first: one of the
    // wrong kind is logged and dropped (the callback does not run); a friend or message
    // entry without its texts is left out of the list.
    void getFriends(Callback callback);
    void getHistory(const QString &_userName, Callback callback);
    // False when the chat is not connected: nothing was sent and the callback will
    // never run. An error answer of the chat server runs failed (when given) instead.
    bool sendMessage(const QString &_userName, const QString &_msg, Callback callback, Callback failed = {});
    void getMySelf(Callback callback);
    void setUserStatus(const QString &_status);
    void setUserStatusPhrase(const QString &_phrase);
    void inviteToPlayFromChat(const QString &gameType, const QString &_userName);
    void getWindowLayout(Callback callback);
    void setWindowLayout(const QVariantMap &layout);
    void getOfflineMessage();
    void blockUser(const QString &_userName);
    void disconnectChat();
    void removeFriend(const QString &_userName);
    void addFriend(const QString &_userName);
    void clearFriendHistory(const QString &_userName);
    void userAcceptedFacebookChat(const QString &accessToken, double time);
    void connectToFacebookChat();
    void getFacebookChatFriends();
    void ping();

    // Calls of the chat server.
    void onMessageReceived(const QVariant &user, const QVariant &message);
    void onUserStatusChanged(const QVariant &user);
    bool invokeClientCall(const QString &name, const QVariantList &args);

    // The screens' side, shared by every client (the lobby makes a new one often).
    static void setUi(ChatUi *ui);
    static ChatUi *ui();

private:
    void updateStatus(NetStatus role);
    bool send(const QString &command, const QVariantList &args, Callback callback, bool withReply, Callback failed = {});

    QPointer<RpcTransport> m_connection;
    // Lines the chat server's calls can cause: the first few, then a count.
    PeerLog m_peerLog;
    QString m_userName;
    QString m_userPass;
    bool m_closed = false;
};
