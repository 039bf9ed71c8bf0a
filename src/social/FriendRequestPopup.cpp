/*
 * Adds two answer buttons and a tick box to the shared popup and turns presses into actions.
 * Accepting goes through the table's facade, while rejecting stays local and may add the user name
 * to a stored list. Both end by sliding the popup out; the static list readers need no popup.
 */
#include "social/FriendRequestPopup.h"

#include "core/Global.h"
#include "core/SharedObjectManager.h"
#include "social/FriendshipTable.h"
#include "ui/Button.h"
#include "ui/ButtonFactory.h"
#include "ui/Check.h"

#include <QPainter>

static const QString USERS_BLOCKED = QStringLiteral("usersBlock");

FriendRequestPopup::FriendRequestPopup(FriendshipTable *table, const QString &userName, const QString &photoPath,
                                       QGraphicsItem *parent)
    : FriendshipPopup(table, userName, photoPath, parent)
{
}

void FriendRequestPopup::buildExtras()
{
    const qreal s = Global::SCALEFACTOR;
    m_accept = ButtonFactory::createButton(ButtonFactory::GREEN_BUTTON, this, QStringLiteral("Aceitar"), false, 90, 30, 16);
    m_accept->setPos(30 * s, 75 * s);
    connect(m_accept, &Button::triggered, this, &FriendRequestPopup::accept);
    m_reject = ButtonFactory::createButton(ButtonFactory::RED_BUTTON, this, QStringLiteral("Rejeitar"), false, 90, 30, 16);
    m_reject->setPos(130 * s, 75 * s);
    connect(m_reject, &Button::triggered, this, &FriendRequestPopup::reject);
    m_block = new Check;
    m_block->setLabel(QStringLiteral("não quero receber convites deste usuário"));
    addChild(m_block);
    m_block->labelFormats.setDefault(TextFormat(QStringLiteral("SourceSansPro"), 10 * s, 0x000000));
    m_block->labelFormats.setDefaultSelected(TextFormat(QStringLiteral("SourceSansPro"), 10 * s, 0x000000));
    m_block->setPos(30 * s, 122 * s);
}

void FriendRequestPopup::paint(QPainter *p, const QStyleOptionGraphicsItem *o, QWidget *w)
{
    FriendshipPopup::paint(p, o, w);
    const qreal s = Global::SCALEFACTOR;
    const int tf = std::max(1, Global::TEXTURE_FACTOR);
    // Grey strip behind the buttons: it runs from 65 to 115 units, so the 30-unit buttons placed
    // at 75 keep 10 units above and below. It is painted after the base class, or the box
    // background would cover it.
    p->fillRect(QRectF(7 * tf * s, 65 * s, 230 * s, 50 * s), QColor(0xE1E1E1));
}

void FriendRequestPopup::accept()
{
    playClick();
    // Presses during the slide out are ignored, so one popup sends at most one confirmation.
    if (isClosing())
        return;
    // Only the table the request came from is answered, and only while it is open.
    if (m_table && m_facade)
        m_facade->confirmFriendRequest(userName());
    close();
}

void FriendRequestPopup::reject()
{
    playClick();
    if (isClosing())
        return;
    // A name already in the list is not appended again.
    if (m_block && m_block->isSelected() && !isBlocked(userName())) {
        QStringList list = blockedUsers();
        list << userName();
        SharedObjectManager::setData(USERS_BLOCKED, list);
    }
    close();
}

QStringList FriendRequestPopup::blockedUsers()
{
    QStringList out;
    // Entries that are not strings are skipped, and an invalid variant simply gives an empty list.
    for (const QVariant &v : SharedObjectManager::getData(USERS_BLOCKED).toList())
        if (v.typeId() == QMetaType::QString)
            out << v.toString();
    return out;
}

bool FriendRequestPopup::isBlocked(const QString &userName)
{
    return blockedUsers().contains(userName);
}
