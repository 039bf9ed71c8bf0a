#pragma once

#include "ui/navigation/Screen.h"

#include <QPointer>
#include <QVariantMap>
#include <memory>

class Button;
class Header;
class LumpavetaTextInput;
class PrivateChatFloodGuard;
class PrivateChatMessageRow;
class Quad;
class ScrollContainer;

// The one-to-one conversation with a friend: the history from the chat server, the
// messages sent under the flood guard, and the friend's new messages while it shows.
class ChatScreen : public Screen
{
    Q_OBJECT
public:
    explicit ChatScreen(QGraphicsItem *parent = nullptr);
    ~ChatScreen() override;

    void initialize() override;
    void relayout() override;

    // The friend item ("user", "avatarUrl", "status") of the conversation.
    Q_INVOKABLE void init(const QVariantMap &friendUser);
    Q_INVOKABLE QString getUser() const;
    Q_INVOKABLE void messageReceived(const QVariantMap &user, const QVariantMap &message);
    void scrollToBottomIfNeed(bool animation = false);
    void send();

    Header *header() const { return m_header; }
    LumpavetaTextInput *input() const { return m_input; }
    Button *sendButton() const { return m_send; }
    ScrollContainer *messageArea() const { return m_area; }
    QList<PrivateChatMessageRow *> rows() const;

    // The time the newest row takes to scroll into view.
    static constexpr double SCROLL_SECONDS = 0.3;
    static inline const QString NOT_SENT_MESSAGE = QStringLiteral("Não foi possível enviar a mensagem.");

private:
    void historyArrived(const QVariant &reply);
    void addRow(const QString &author, const QString &text, bool alert = false);
    void build();

    QVariantMap m_friend;
    Quad *m_background = nullptr;
    Quad *m_footer = nullptr;
    Header *m_header = nullptr;
    Button *m_back = nullptr;
    LumpavetaTextInput *m_input = nullptr;
    Button *m_send = nullptr;
    ScrollContainer *m_area = nullptr;
    std::unique_ptr<PrivateChatFloodGuard> m_guard;
    QPointer<PrivateChatMessageRow> m_lastRow;
    bool m_built = false;
    bool m_historyAsked = false;
};
