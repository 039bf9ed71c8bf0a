/*
 * Shows one friend as a grid tile, with a photo loader above a name field. The field is made once,
 * while setData() makes the photo and replaces it only when the address differs from the one
 * shown.
 */
#include "social/FriendsListItemRenderer.h"

#include "core/Debug.h"
#include "core/Global.h"
#include "engine/TextField.h"

FriendsListItemRenderer::FriendsListItemRenderer(QGraphicsItem *parent) : DefaultListItemRenderer(parent)
{
    labelField = QStringLiteral("\x01none");
    iconField = QStringLiteral("\x01none");
    const qreal s = Global::SCALEFACTOR;
    m_name = new TextField(100 * s, 50 * s, QString(), QStringLiteral("Arial"), 11 * s, QColor(0x339933));
    m_name->setParentItem(this);
    m_name->setHAlign(TextField::Center);
    m_name->setVAlign(TextField::VCenter);
    m_name->setWordWrap(false);
    m_name->setAutoScale(true);
    // The name box starts at 50 / 1.2, about 41.7 units, slightly under the lower edge of the
    // 50-unit photo; its text is centred in 50 units of height and so appears near 66.7. measure()
    // adds the same two terms, so both must change together.
    m_name->setPos(0, 50 * s / 1.2);
    m_name->setTouchable(false);
}

QSizeF FriendsListItemRenderer::measure()
{
    const qreal s = Global::SCALEFACTOR;
    return QSizeF(100 * s, 50 * s / 1.2 + 50 * s);
}

void FriendsListItemRenderer::setData(const QVariantMap &d)
{
    DefaultListItemRenderer::setData(d);
    username = d.value(QStringLiteral("user")).toString();
    m_name->setText(username);
    Debug::print(QStringLiteral("FriendsListItemRenderer: ") + username);
    // Empty data clears the name and keeps the photo that was there.
    if (d.isEmpty())
        return;
    const QString url = d.value(QStringLiteral("avatarUrl")).toString();
    if (!m_photo || m_photo->url() != url) {
        if (m_photo)
            m_photo->dispose();
        m_photo = new RoundImageLoader(url, 50, 50);
        m_photo->setParentItem(this);
        m_photo->setTouchable(false);
        // The photo stands centred above the name.
        m_photo->setPos(25 * Global::SCALEFACTOR, 0);
    }
}
