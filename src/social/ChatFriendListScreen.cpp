#include "social/ChatFriendListScreen.h"

#include "core/Global.h"
#include "core/data/SiteUser.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/TextField.h"
#include "net/Chat.h"
#include "social/ChatStatusIcon.h"
#include "social/FriendStatusHeaderRenderer.h"
#include "social/FriendStatusItemRenderer.h"
#include "social/PortalPicture.h"
#include "social/SocialNavigation.h"
#include "ui/Button.h"
#include "ui/ButtonFactory.h"
#include "ui/Header.h"
#include "ui/RoundImageLoader.h"
#include "ui/UiAssets.h"

#include <algorithm>

ChatFriendListScreen::ChatFriendListScreen(QGraphicsItem *parent) : Screen(parent) {}

ChatFriendListScreen::Grouping ChatFriendListScreen::groupFriends(const QVariantList &friends)
{
    QVariantList sorted = friends;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QVariant &a, const QVariant &b) {
        return a.toMap().value(QStringLiteral("username")).toString() < b.toMap().value(QStringLiteral("username")).toString();
    });
    Grouping out;
    for (const QVariant &v : sorted) {
        const QVariantMap f = v.toMap();
        const QString status = f.value(QStringLiteral("status")).toString();
        if (status == ChatStatusIcon::OFFLINE)
            continue;
        ++out.onlineCount;
        const QString name = f.value(QStringLiteral("username")).toString();
        // A friend without a name still gets a group of its own.
        const QString letter = name.isEmpty() ? QStringLiteral("#") : name.left(1).toUpper();
        auto it = std::find_if(out.groups.begin(), out.groups.end(),
                               [&](const GroupedList::Group &g) { return g.header == letter; });
        if (it == out.groups.end()) {
            out.groups << GroupedList::Group{letter, QString(), {}};
            it = out.groups.end() - 1;
        }
        it->items << QVariantMap{{QStringLiteral("user"), name},
                                 {QStringLiteral("avatarUrl"),
                                  PortalPicture::address(f.value(QStringLiteral("profilePhoto")).toString())},
                                 {QStringLiteral("status"), status}};
    }
    return out;
}

void ChatFriendListScreen::initialize()
{
    const qreal s = Global::SCALEFACTOR;
    m_background = new Quad(Global::WIDTH, Global::HEIGHT, Qt::white, this);

    m_header = new Header;

    addChild(m_header);
    m_header->titleFormat = TextFormat(QStringLiteral("Arial"), 14 * s, 0xFFFFFF, true, Qt::AlignCenter);
    m_header->setTitle(QStringLiteral("Amigos Online"));
    m_cog = ButtonFactory::createButton(ButtonFactory::CONFIG_COG_BUTTON, nullptr, QString(), false, 45, 45);
    connect(m_cog, &Button::triggered, this, [] { SocialNavigation::show(QStringLiteral("chatConfigScreen")); });
    m_header->setLeftItems({m_cog});
    const QString photo = Global::siteUser ? PortalPicture::address(Global::siteUser->getPhoto()) : QString();
    m_photo = new RoundImageLoader(photo, 35, 35);
    m_photo->setParentItem(this);

    m_list = new GroupedList;

    addChild(m_list);
    m_list->itemRendererFactory = [] { return new FriendStatusItemRenderer; };
    m_list->headerRendererFactory = [] { return new FriendStatusHeaderRenderer; };

    SocialNavigation::showTabBar(true, 3);
    relayout();
    requestFriends();
}

void ChatFriendListScreen::requestFriends()
{
    if (!Global::chat)
        Global::chat = new Chat;
    Chat *chat = Global::chat;
    QPointer<ChatFriendListScreen> self(this);
    auto ask = [self, chat] {
        if (self && chat)
            chat->getFriends([self](const QVariant &reply) {
                if (self)
                    self->friendsArrived(reply);
            });
    };
    // A client that is still connecting asks once its connection is up.
    if (chat->connection())
        m_connected = connect(chat->connection(), &RpcTransport::status, this, [ask](NetStatus role, const QVariantMap &) {
            if (role == NetStatus::ConnectSuccess)
                ask();
        });
    if (chat->isConnected())
        ask();
}

void ChatFriendListScreen::relayout()
{
    if (!m_list)
        return;
    const qreal s = Global::SCALEFACTOR;
    m_background->setSize(Global::WIDTH, Global::HEIGHT);
    m_header->setSize(Global::WIDTH, 45 * s);
    m_photo->setPos(Global::WIDTH - 40 * s, 5 * s);
    m_list->setPos(0, 45 * s);
    m_list->setSize(Global::WIDTH, std::max<qreal>(0, Global::HEIGHT - 45 * s - SocialNavigation::tabBarHeight()));
    if (m_emptyIcon) {
        m_emptyIcon->setPos((Global::WIDTH - m_emptyIcon->width()) / 2, (Global::HEIGHT - m_emptyIcon->height()) / 2);
        m_emptyText->setBoxSize(Global::WIDTH, 40 * s);
        m_emptyText->setPos(0, m_emptyIcon->pos().y() + m_emptyIcon->height() + 5 * s);
    }
}

void ChatFriendListScreen::friendsArrived(const QVariant &reply)
{
    const QVariantList friends = reply.toList();
    const Grouping g = groupFriends(friends);
    m_onlineCount = g.onlineCount;
    m_groups = g.groups;
    m_header->setTitle(QStringLiteral("Amigos Online (") + QString::number(m_onlineCount) + QStringLiteral(")"));
    if (friends.isEmpty())
        showEmptyState(QStringLiteral("ico_chat_no_friends"), QStringLiteral("Você não possui amigos!"));
    else if (m_onlineCount == 0)
        showEmptyState(QStringLiteral("ico_chat_no_online_friends"), QStringLiteral("Você não possui amigos online!"));
    m_list->scrollToPosition(0, 0);
    m_list->setGroups(m_groups);
    for (DefaultGroupedListItemRenderer *r : m_list->itemRenderers()) {
        QPointer<DefaultGroupedListItemRenderer> row(r);
        connect(r, &Button::triggered, this, [this, row] {
            if (row)
                rowTriggered(row->data());
        });
    }
}

void ChatFriendListScreen::showEmptyState(const QString &picture, const QString &text)
{
    const qreal s = Global::SCALEFACTOR;
    if (!m_emptyIcon) {
        m_emptyIcon = new Image(Texture(), this);
        m_emptyText = new TextField(Global::WIDTH, 40 * s, QString(), QStringLiteral("Arial"), 12 * s, QColor(0x808080));
        m_emptyText->setParentItem(this);
        m_emptyText->setHAlign(TextField::Center);
    }
    const QPixmap pm = UiAssets::texture(picture);
    m_emptyIcon->setTexture(Texture(pm, pm.rect(), picture));
    m_emptyIcon->setWidth(120 * s);
    m_emptyIcon->setHeight(76 * s);
    m_emptyText->setText(text);
    relayout();
}

QString ChatFriendListScreen::emptyText() const
{
    return m_emptyText ? m_emptyText->text() : QString();
}

void ChatFriendListScreen::rowTriggered(const QVariantMap &item)
{
    SocialNavigation::openChat(item);
}
