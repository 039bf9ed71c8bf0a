#include "social/ChatScreen.h"

#include "core/Global.h"
#include "core/Scheduler.h"
#include "core/data/SiteUser.h"
#include "engine/Quad.h"
#include "net/Chat.h"
#include "social/PrivateChatFloodGuard.h"
#include "social/PrivateChatMessageRow.h"
#include "social/SocialNavigation.h"
#include "ui/Button.h"
#include "ui/ButtonFactory.h"
#include "ui/Header.h"
#include "ui/LumpavetaTextInput.h"
#include "ui/SoftKeyboard.h"
#include "ui/ScrollContainer.h"
#include "ui/TextInputFactory.h"

#include <QGuiApplication>
#include <QInputMethod>

ChatScreen::ChatScreen(QGraphicsItem *parent) : Screen(parent)
{
    m_guard = std::make_unique<PrivateChatFloodGuard>(Scheduler::nowMs());
}

ChatScreen::~ChatScreen() = default;

void ChatScreen::build()
{
    if (m_built)
        return;
    m_built = true;
    const qreal s = Global::SCALEFACTOR;
    m_background = new Quad(Global::WIDTH, Global::HEIGHT, Qt::white, this);
    m_area = new ScrollContainer;
    m_area->layout = ScrollContainer::VerticalLayout;
    m_area->layoutGap = 5 * s;
    addChild(m_area);
    m_footer = new Quad(Global::WIDTH, 45 * s, QColor(0xE1E1E1), this);
    m_header = new Header;
    addChild(m_header);
    m_header->titleFormat = TextFormat(QStringLiteral("Arial"), 14 * s, 0xFFFFFF, true, Qt::AlignCenter);
    m_back = ButtonFactory::createButton(ButtonFactory::CHAT_BACK_BUTTON, nullptr, QString(), false, 45, 45);
    connect(m_back, &Button::triggered, this, [] { SocialNavigation::show(QStringLiteral("chatFriendList")); });
    m_header->setLeftItems({m_back});
    m_input = TextInputFactory::createTextInput(TextInputFactory::DEFAULT_TEXT_INPUT_THEME, this,
                                                QStringLiteral("Digite aqui a mensagem"), false, false);
    m_input->setReturnKeyLabel(QStringLiteral("go"));
    connect(m_input, &TextInput::enter, this, &ChatScreen::send);
    m_send = ButtonFactory::createButton(ButtonFactory::WHITE_BUTTON, this, QStringLiteral("Enviar"), false, 75, 38);
    connect(m_send, &Button::triggered, this, &ChatScreen::send);
    m_input->setEnabled(false);
    m_send->setEnabled(false);
    if (!m_friend.isEmpty())
        m_header->setTitle(getUser());
    // The soft keyboard opens with the input's focus and closes without it.
    auto keyboardMoved = [this] {
        relayout();
        scrollToBottomIfNeed(false);
    };
    if (QInputMethod *im = QGuiApplication::inputMethod()) {
        connect(im, &QInputMethod::keyboardRectangleChanged, this, keyboardMoved);
        connect(im, &QInputMethod::visibleChanged, this, keyboardMoved);
    }
    connect(m_input, &TextInput::focusIn, this, keyboardMoved);
    connect(m_input, &TextInput::focusOut, this, keyboardMoved);
}

void ChatScreen::initialize()
{
    build();
    SocialNavigation::showTabBar(false);
    relayout();
}

void ChatScreen::relayout()
{
    if (!m_built)
        return;
    const qreal s = Global::SCALEFACTOR;
    const qreal k = SoftKeyboard::instance() ? SoftKeyboard::instance()->keyboardHeight() : 0;
    const qreal W = Global::WIDTH, H = Global::HEIGHT;
    m_background->setSize(W, H);
    m_header->setSize(W, 45 * s);
    m_header->setPos(0, k);
    m_footer->setSize(W, 45 * s);
    m_footer->setPos(0, H - 45 * s);
    m_input->setSize(std::max<qreal>(0, W - 80 * s), 35 * s);
    m_input->setPos(5 * s, H - 45 * s + 5 * s);
    m_send->setSize(75 * s, 38 * s);
    m_send->setPos(W - 5 * s - 75 * s, H - 45 * s + 4 * s);
    m_area->setPos(0, 45 * s + k);
    m_area->setSize(W, std::max<qreal>(0, H - 45 * s - 45 * s - k));
}

void ChatScreen::init(const QVariantMap &friendUser)
{
    m_friend = friendUser;
    if (m_header)
        m_header->setTitle(getUser());
    if (!Global::chat || m_historyAsked)
        return;
    m_historyAsked = true;
    QPointer<ChatScreen> self(this);
    Global::chat->getHistory(getUser(), [self](const QVariant &reply) {
        if (self)
            self->historyArrived(reply);
    });
}

QString ChatScreen::getUser() const
{
    return m_friend.value(QStringLiteral("user")).toString();
}

void ChatScreen::historyArrived(const QVariant &reply)
{
    build();
    m_input->setEnabled(true);
    m_send->setEnabled(true);
    const QVariantList messages = reply.toMap().value(QStringLiteral("messages")).toList();
    for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
        const QVariantMap m = it->toMap();
        addRow(m.value(QStringLiteral("sender")).toString(), m.value(QStringLiteral("message")).toString());
    }
    Scheduler::after(this, 1, [this] { scrollToBottomIfNeed(false); });
}

void ChatScreen::messageReceived(const QVariantMap &user, const QVariantMap &message)
{
    addRow(user.value(QStringLiteral("username")).toString(), message.value(QStringLiteral("message")).toString());
}

void ChatScreen::addRow(const QString &author, const QString &text, bool alert)
{
    build();
    const QString me = Global::siteUser ? Global::siteUser->getUsername() : QString();
    const bool own = !me.isEmpty() && author == me;
    const QString photo = own ? Global::siteUser->getPhoto() : m_friend.value(QStringLiteral("avatarUrl")).toString();
    auto *row = new PrivateChatMessageRow(photo, author, author, text, own, alert);
    m_area->addItem(row);
    m_area->invalidate();
    m_area->validate();
    m_lastRow = row;
    scrollToBottomIfNeed(true);
}

void ChatScreen::scrollToBottomIfNeed(bool animation)
{
    if (!m_lastRow || !m_area)
        return;
    m_area->validate();
    const qreal gap = 5 * Global::SCALEFACTOR;
    if (m_area->contentSize().height() + m_lastRow->height() <= m_area->height())
        return;
    // The newest row is brought into view over 0.3 s (at once when not animated); the
    // scroller stops at the end of the content, never past it.
    m_area->scrollToPosition(0, m_area->maxVerticalScrollPosition() + m_lastRow->height() + gap,
                             animation ? SCROLL_SECONDS : 0);
}

void ChatScreen::send()
{
    if (!m_input || !m_input->isEnabled())
        return;
    const QString text = m_input->text();
    if (text.isEmpty() || text == QLatin1String(" "))
        return;
    const QString me = Global::chat ? Global::chat->user() : QString();
    if (m_guard->maxMessagesOnChatReached(Scheduler::nowMs())) {
        addRow(me, PrivateChatFloodGuard::ALERT_MESSAGE, true);
        return;
    }
    QPointer<ChatScreen> self(this);
    // The text stays in the input and the conversation says it did not go.
    auto notSent = [self, me] {
        if (self)
            self->addRow(me, NOT_SENT_MESSAGE);
    };
    const bool sent = Global::chat && Global::chat->sendMessage(
                                          getUser(), text,
                                          [self, text, me](const QVariant &) {
                                              if (!self)
                                                  return;
                                              self->addRow(me, text);
                                              // Text typed since stays in the input.
                                              if (self->m_input->text() == text)
                                                  self->m_input->setText(QString());
                                          },
                                          [notSent](const QVariant &) { notSent(); });
    if (!sent)
        notSent();
}

QList<PrivateChatMessageRow *> ChatScreen::rows() const
{
    QList<PrivateChatMessageRow *> out;
    if (!m_area)
        return out;
    for (QGraphicsItem *c : m_area->content()->childItems())
        if (QGraphicsObject *o = c->toGraphicsObject())
            if (auto *r = qobject_cast<PrivateChatMessageRow *>(o))
                out << r;
    return out;
}
