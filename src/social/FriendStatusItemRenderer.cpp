/*
 * Builds a list row from a status icon, a name field and a photo loader. The icon and the field
 * are made once in the constructor, while setData() makes the photo and replaces it when its
 * address changes. setStatus() can change the icon alone, without new item data.
 */
#include "social/FriendStatusItemRenderer.h"

#include "core/Global.h"
#include "engine/TextField.h"
#include "social/ChatStatusIcon.h"
#include "ui/RoundImageLoader.h"
#include "ui/UiAssets.h"

FriendStatusItemRenderer::FriendStatusItemRenderer(QGraphicsItem *parent) : DefaultGroupedListItemRenderer(parent)
{
    // The friend items carry no such key, so the base renderer finds no label or icon of its own
    // to show beside the ones made here.
    labelField = QStringLiteral("\x01none");
    iconField = QStringLiteral("\x01none");
    const int tf = std::max(1, Global::TEXTURE_FACTOR);
    const Skin bg = Skin::scale9(QStringLiteral("bg_chat_friends"), UiAssets::texture(QStringLiteral("bg_chat_friends")),
                                 QRectF(20 * tf, 20 * tf, 20 * tf, 10 * tf));
    stateToSkin.setDefault(bg);
    stateToSkin.setDefaultSelected(bg);
    const qreal s = Global::SCALEFACTOR;
    m_icon = new ChatStatusIcon(this);
    m_name = new TextField(Global::WIDTH, 50 * s, QString(), QStringLiteral("Arial"), 12 * s, QColor(0x339933));
    m_name->setParentItem(this);
    m_name->setHAlign(TextField::Left);
    m_name->setVAlign(TextField::VCenter);
    m_name->setWordWrap(false);
    m_name->setTouchable(false);
    m_icon->setTouchable(false);
}

QSizeF FriendStatusItemRenderer::measure()
{
    return QSizeF(Global::WIDTH, 50 * Global::SCALEFACTOR);
}

void FriendStatusItemRenderer::layoutContent()
{
    DefaultGroupedListItemRenderer::layoutContent();
    const qreal s = Global::SCALEFACTOR;
    const qreal h = height();
    // In design units the icon starts at 5, the photo covers 25 to 60 and the name starts at 65,
    // leaving 5 free at the right edge.
    m_icon->setPos(5 * s, (h - 12 * s) / 2);
    m_name->setPos(65 * s, 0);
    m_name->setBoxSize(std::max<qreal>(0, width() - 70 * s), h);
    if (m_photo)
        m_photo->setPos(25 * s, (h - 35 * s) / 2);
}

void FriendStatusItemRenderer::setData(const QVariantMap &d)
{
    DefaultGroupedListItemRenderer::setData(d);
    m_name->setText(d.value(QStringLiteral("user")).toString());
    // Empty data clears the name but leaves the icon and photo as they were.
    if (d.isEmpty())
        return;
    setStatus(d.value(QStringLiteral("status")).toString());
    const QString url = d.value(QStringLiteral("avatarUrl")).toString();
    // The same address keeps its loader, so refreshing a row does not load the picture again.
    if (!m_photo || m_photo->url() != url) {
        if (m_photo)
            m_photo->dispose();
        m_photo = new RoundImageLoader(url, 35, 35);
        m_photo->setParentItem(this);
        m_photo->setTouchable(false);
        const qreal s = Global::SCALEFACTOR;
        m_photo->setPos(25 * s, (50 * s - 35 * s) / 2);
    }
}

void FriendStatusItemRenderer::setStatus(const QString &status)
{
    m_icon->setStatus(status);
}

QString FriendStatusItemRenderer::user() const
{
    return m_name->text();
}
