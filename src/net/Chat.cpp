/*
 * Connects the app to the chat server in both directions. Outgoing requests all pass through
 * send(), which refuses them while there is no connection; replies to the friends, history and
 * own-record requests are checked before the caller's callback sees them. Calls made by the server
 * enter at invokeClientCall(), which checks the argument count and hands on to the two handlers,
 * and these update the screens through the shared ChatUi. The constructor wires the transport
 * first and then connects, and a successful connection reports the user as online.
 */
#include "net/Chat.h"

#include <optional>

#include "core/Global.h"
#include "core/data/AppServerConfigParameters.h"
#include "core/data/SiteUser.h"
#include "net/ChatUi.h"
#include "net/NetLog.h"
#include "net/RpcTransportFactory.h"
#include "net/WireCheck.h"

namespace {
// One pointer for all Chat objects. It is not owned here and may be null, so the handlers test it
// before use; whoever sets it must replace or clear it before the object goes.
ChatUi *g_ui = nullptr;

// The record test comes first; the name is looked up only in a value that passed it.
bool isUserRecord(const QVariant &v)
{
    return WireCheck::isRecord(v) && WireCheck::isText(v.toMap().value(QStringLiteral("username")));
}

// Absent and null both pass, so only a value that is present but no text makes a record bad.
bool isTextOrAbsent(const QVariantMap &record, const QString &key)
{
    const QVariant v = record.value(key);
    return !v.isValid() || v.isNull() || WireCheck::isText(v);
}

void dropped(const QString &operation, const QString &why)
{
    NetLog::print(QStringLiteral("Chat.%1 - dropped: %2").arg(operation, why));
}

// The replies the screens read, checked before they get them: a reply of the wrong
// kind is dropped whole (the callback does not run), a bad entry of a list alone.
std::optional<QVariant> checkedFriends(const QVariant &reply)
{
    if (!WireCheck::isList(reply)) {
        dropped(QStringLiteral("getFriends"), QStringLiteral("the answer is no list"));
        return std::nullopt;
    }
    // Bad entries are left out and logged one by one. If all are bad the result is an empty list,
    // which still reaches the callback, unlike a reply that is no list.
    QVariantList friends;
    for (const QVariant &f : reply.toList()) {
        const QVariantMap m = f.toMap();
        if (isUserRecord(f) && isTextOrAbsent(m, QStringLiteral("profilePhoto")) && isTextOrAbsent(m, QStringLiteral("status")))
            friends << f;
        else
            dropped(QStringLiteral("getFriends"), QStringLiteral("bad friend record ") + NetLog::describe(f));
    }
    return QVariant(friends);
}

// The message list is filtered entry by entry: of three messages, one without a sender, two are
// kept in their order.
std::optional<QVariant> checkedHistory(const QVariant &reply)
{
    const QVariant messages = reply.toMap().value(QStringLiteral("messages"));
    if (!WireCheck::isRecord(reply) || !WireCheck::isList(messages)) {
        dropped(QStringLiteral("getHistory"), QStringLiteral("no record with a message list"));
        return std::nullopt;
    }
    QVariantList kept;
    for (const QVariant &e : messages.toList()) {
        const QVariantMap m = e.toMap();
        if (WireCheck::isRecord(e) && WireCheck::isText(m.value(QStringLiteral("sender")))
            && WireCheck::isText(m.value(QStringLiteral("message"))))
            kept << e;
        else
            dropped(QStringLiteral("getHistory"), QStringLiteral("bad message record ") + NetLog::describe(e));
    }
    // Works on a copy of the reply, so its other fields stay as they came and only the messages
    // are replaced.
    QVariantMap history = reply.toMap();
    history.insert(QStringLiteral("messages"), kept);
    return QVariant(history);
}

// Nothing is filtered here: the record is passed on unchanged or refused whole.
std::optional<QVariant> checkedMySelf(const QVariant &reply)
{
    const QVariantMap m = reply.toMap();
    if (!WireCheck::isRecord(reply) || !isTextOrAbsent(m, QStringLiteral("status"))
        || !isTextOrAbsent(m, QStringLiteral("statusPhrase"))) {
        dropped(QStringLiteral("getMySelf"), QStringLiteral("no own chat record"));
        return std::nullopt;
    }
    return reply;
}

// Wraps a callback so that it runs only with a checked reply. An empty callback stays empty, so
// send() skips it, and then the check and its log lines do not run either.
Chat::Callback checking(std::optional<QVariant> (*check)(const QVariant &), Chat::Callback callback)
{
    if (!callback)
        return {};
    return [check, callback = std::move(callback)](const QVariant &reply) {
        if (const auto ok = check(reply))
            callback(*ok);
    };
}
} // namespace

void Chat::setUi(ChatUi *ui)
{
    g_ui = ui;
}

ChatUi *Chat::ui()
{
    return g_ui;
}

Chat::Chat(QObject *parent) : QObject(parent), m_peerLog(QStringLiteral("Chat"), PeerLog::defaultLimit, &NetLog::print)
{
    m_connection = RpcTransportFactory::create(this);
    if (m_connection) {
        // The transport can outlive this object, see the destructor, so its handler holds a
        // guarded pointer and answers false once the client is gone.
        QPointer<Chat> self(this);
        m_connection->setClient([self](const QString &name, const QVariantList &args) {
            return self ? self->invokeClientCall(name, args) : false;
        });
        // Made before connect() below, so that no status of the first attempt is missed. The
        // QObject:: prefix is needed because Chat has its own connect(), which hides the inherited
        // one.
        QObject::connect(m_connection, &RpcTransport::status, this, [this](NetStatus r, const QVariantMap &) { updateStatus(r); });
    }
    const auto siteUser = Global::siteUser;
    // Without a signed-in user the attempt is made with an empty name and password.
    connect(siteUser ? siteUser->getUsername() : QString(), siteUser ? siteUser->getPassword() : QString());
}

Chat::~Chat()
{
    if (m_connection) {
        // The handlers are detached before close(), so a status or call it causes cannot reach a
        // half-destroyed client.
        m_connection->setClient({});
        m_connection->disconnect(this);
        m_connection->close();
        // The client may be dropped from inside one of its connection's own handlers
        // (a status, a reply, a call of the chat server): the connection goes later,
        // and says nothing more to anyone meanwhile.
        m_connection->blockSignals(true);
        // Without this the connection, a child of this object, would be deleted along with it,
        // ahead of the deferred deletion.
        m_connection->setParent(nullptr);
        m_connection->deleteLater();
    }
}

void Chat::connect(const QString &_userName, const QString &_userPass)
{
    const QString address = Global::appServerConfig ? Global::appServerConfig->getChatServer() : QString();
    NetLog::print(QStringLiteral("Chat.connect - user = ") + _userName + QStringLiteral(", server = ") + address);
    m_userName = _userName;
    m_userPass = _userPass;
    // With no configuration or no transport nothing is tried, and the client counts as closed from
    // the start.
    if (!Global::appServerConfig || !m_connection) {
        m_closed = true;
        return;
    }
    m_connection->connectTo(address, {m_userName, m_userPass});
}

bool Chat::isConnected() const
{
    return m_connection && m_connection->isConnected();
}

// Going online is itself a request through send(), so it relies on isConnected() being true by the
// time success is reported. The listed end states mark the client closed; other states are only
// logged.
void Chat::updateStatus(NetStatus role)
{
    NetLog::print(QStringLiteral("Chat.updateStatus - ") + netStatusName(role));
    if (role == NetStatus::ConnectSuccess)
        setUserStatus(STATUS_ONLINE);
    else if (role == NetStatus::Closed || role == NetStatus::Failed || role == NetStatus::Rejected
             || role == NetStatus::InvalidApp || role == NetStatus::AppShutdown)
        m_closed = true;
}

// Returns true when the request was handed to the transport, which does not mean that the server
// answered. When not connected it returns false and runs neither callback. With withReply false
// both callbacks are ignored.
bool Chat::send(const QString &command, const QVariantList &args, Callback callback, bool withReply, Callback failed)
{
    if (!isConnected()) {
        NetLog::print(QStringLiteral("Chat - not connected, not sent: ") + command);
        return false;
    }
    if (!withReply) {
        m_connection->callNoReply(command, args);
        return true;
    }
    m_connection->callWithReply(
        command,
        [callback](const QVariantList &values) {
            // value(0) yields an invalid variant when the answer carries no values, so the
            // callback must cope with that.
            if (callback)
                callback(values.value(0));
        },
        [command, failed](const QVariant &info) {
            // An error answer is logged even when the caller gave no failure callback; the normal
            // callback does not run then.
            NetLog::print(QStringLiteral("Chat - error answer of ") + command + QStringLiteral(": ") + NetLog::describe(info));
            if (failed)
                failed(info);
        },
        args);
    return true;
}

// Returns nothing to the caller: when not connected, or when the reply fails its check, the
// callback simply never runs.
void Chat::getFriends(Callback callback)
{
    send(QStringLiteral("chat.getFriends"), {}, checking(checkedFriends, std::move(callback)), true);
}
void Chat::getHistory(const QString &_userName, Callback callback)
{
    send(QStringLiteral("chat.getHistory"), {_userName}, checking(checkedHistory, std::move(callback)), true);
}
// Hands on the result of send(), so the caller can tell at once that a message did not go out;
// later errors arrive through failed.
bool Chat::sendMessage(const QString &_userName, const QString &_msg, Callback callback, Callback failed)
{
    return send(QStringLiteral("chat.sendMessage"), {_userName, _msg}, std::move(callback), true, std::move(failed));
}
void Chat::getMySelf(Callback callback)
{
    send(QStringLiteral("chat.getMySelf"), {}, checking(checkedMySelf, std::move(callback)), true);
}
void Chat::setUserStatus(const QString &_status) { send(QStringLiteral("chat.setUserStatus"), {_status}, {}, false); }
void Chat::setUserStatusPhrase(const QString &_phrase) { send(QStringLiteral("chat.setUserStatusPhrase"), {_phrase}, {}, false); }
void Chat::inviteToPlayFromChat(const QString &gameType, const QString &_userName)
{
    send(QStringLiteral("chat.inviteToPlayFromChat"), {gameType, _userName}, {}, false);
}
void Chat::getWindowLayout(Callback callback) { send(QStringLiteral("chat.getWindowLayout"), {}, std::move(callback), true); }
void Chat::setWindowLayout(const QVariantMap &layout) { send(QStringLiteral("chat.setWindowLayout"), {layout}, {}, false); }
// Asks for a reply although no callback takes it, so an error answer still gets into the log.
void Chat::getOfflineMessage() { send(QStringLiteral("chat.getOfflineMessage"), {}, {}, true); }
void Chat::blockUser(const QString &_userName) { send(QStringLiteral("chat.blockUser"), {_userName}, {}, false); }
void Chat::disconnectChat() { send(QStringLiteral("chat.disconnect"), {}, {}, false); }
void Chat::removeFriend(const QString &_userName) { send(QStringLiteral("chat.removeFriend"), {_userName}, {}, false); }
void Chat::addFriend(const QString &_userName) { send(QStringLiteral("chat.addFriend"), {_userName}, {}, false); }
void Chat::clearFriendHistory(const QString &_userName) { send(QStringLiteral("chat.clearFriendHistory"), {_userName}, {}, false); }
void Chat::userAcceptedFacebookChat(const QString &accessToken, double time)
{
    send(QStringLiteral("chat.userAcceptedFacebookChat"), {accessToken, time}, {}, false);
}
void Chat::connectToFacebookChat() { send(QStringLiteral("chat.connectToFacebookChat"), {}, {}, false); }
void Chat::getFacebookChatFriends() { send(QStringLiteral("chat.getFriendsFacebookChat"), {}, {}, false); }
void Chat::ping() { send(QStringLiteral("chat.ping"), {}, {}, false); }

// Both records are checked before anything else, so a malformed call neither plays the sound nor
// touches the badge. A valid one plays the sound whichever screen is shown, is added to the
// conversation only if that friend's is open, and is not counted while the friend list is shown.
void Chat::onMessageReceived(const QVariant &user, const QVariant &message)
{
    if (!isUserRecord(user) || !WireCheck::isRecord(message) || !WireCheck::isText(message.toMap().value(QStringLiteral("message")))) {
        m_peerLog.print(QStringLiteral("Chat.onMessageReceived - dropped: no user or message record"));
        return;
    }
    NetLog::print(QStringLiteral("Chat.onMessageReceived - user = ") + NetLog::describe(user)
                  + QStringLiteral(", message = ") + NetLog::describe(message));
    ChatUi *screens = g_ui;
    if (!screens)
        return;
    screens->playMessageSound();
    const ChatUi::Shown shown = screens->shownScreen();
    const QVariantMap u = user.toMap();
    const bool forOpenConversation = shown == ChatUi::Shown::Conversation
                                     && screens->conversationUser() == u.value(QStringLiteral("username")).toString();
    // A message nobody sees is counted on the badge: also one from another friend
    // while a conversation is open.
    if (screens->hasTabBar() && (shown == ChatUi::Shown::Other || (shown == ChatUi::Shown::Conversation && !forOpenConversation))) {
        // The badge text itself holds the count: "3" becomes "4", and an empty or non-numeric text
        // counts as 0 and becomes "1".
        const int count = screens->chatCounterText().trimmed().toInt();
        screens->setChatCounterText(QString::number(count + 1));
    }
    if (forOpenConversation)
        screens->conversationMessageReceived(u, message.toMap());
}

void Chat::onUserStatusChanged(const QVariant &user)
{
    if (!isUserRecord(user)) {
        m_peerLog.print(QStringLiteral("Chat.onUserStatusChanged - dropped: no user record"));
        return;
    }
    // The change is passed on only while the friend list is shown; otherwise nothing is stored for
    // later.
    if (g_ui && g_ui->shownScreen() == ChatUi::Shown::ChatFriendList)
        g_ui->friendListStatusChanged(user.toMap());
}

// The result says whether the name is known, not whether the call was carried out: a known call
// with too few arguments is logged, dropped and still answered with true.
bool Chat::invokeClientCall(const QString &name, const QVariantList &args)
{
    if (name == QLatin1String("onMessageReceived")) {
        if (args.size() < 2) {
            m_peerLog.print(QStringLiteral("Chat.onMessageReceived - dropped: too few arguments"));
            return true;
        }
        onMessageReceived(args[0], args[1]);
        return true;
    }
    if (name == QLatin1String("onUserStatusChanged")) {
        if (args.isEmpty()) {
            m_peerLog.print(QStringLiteral("Chat.onUserStatusChanged - dropped: too few arguments"));
            return true;
        }
        onUserStatusChanged(args[0]);
        return true;
    }
    // Calls that are accepted without any effect. They are listed so that they are not logged as
    // unknown and answered with false.
    static const QStringList silent{
        QStringLiteral("onInviteReceived"), QStringLiteral("onDisconnected"), QStringLiteral("onMessageSent"),
        QStringLiteral("onUserPlaying"), QStringLiteral("onChatConnected"), QStringLiteral("onUserStatusPhraseChanged"),
        QStringLiteral("onFriendRemoved"), QStringLiteral("onFriendAdded"), QStringLiteral("onUserAcceptedFacebookChat"),
        QStringLiteral("onConnectedFacebookChat"), QStringLiteral("setFriendsFacebookChat"), QStringLiteral("onBWCheck"),
        QStringLiteral("onBWDone")};
    if (silent.contains(name))
        return true;
    m_peerLog.print(QStringLiteral("Chat - unknown call of the chat server: ") + PeerLog::excerpt(name));
    return false;
}
