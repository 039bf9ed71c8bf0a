#include "social/ChatStatusIcon.h"

#include "core/Global.h"
#include "ui/UiAssets.h"

#include <QPainter>

ChatStatusIcon::ChatStatusIcon(QGraphicsItem *parent) : Sprite(parent)
{
    setStatus(OFFLINE);
}

QString ChatStatusIcon::textureFor(const QString &status)
{
    if (status == ONLINE)
        return QStringLiteral("ico_chatStatus_online");
    if (status == BUSY)
        return QStringLiteral("ico_chatStatus_busy");
    if (status == AWAY)
        return QStringLiteral("ico_chatStatus_away");
    return QStringLiteral("ico_chatStatus_offline");
}

void ChatStatusIcon::setStatus(const QString &status)
{
    _status = status;
    m_texture = textureFor(status);
    m_pixmap = UiAssets::texture(m_texture);
    update();
}

QRectF ChatStatusIcon::contentRect() const
{
    const qreal side = 12 * Global::SCALEFACTOR;
    return QRectF(0, 0, side, side);
}

void ChatStatusIcon::paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_pixmap.isNull())
        return;
    p->setRenderHint(QPainter::SmoothPixmapTransform);
    p->drawPixmap(contentRect(), m_pixmap, QRectF(m_pixmap.rect()));
}
