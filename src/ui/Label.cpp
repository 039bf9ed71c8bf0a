#include "ui/Label.h"

#include <QFontMetricsF>
#include <QPainter>

int Label::flags() const
{
    const TextFormat f = currentFormat();
    int fl = int(f.align & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    fl |= wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    return fl;
}

QSizeF Label::measure()
{
    QFontMetricsF fm(currentFormat().toFont());
    const qreal maxW = !std::isnan(explicitWidth()) ? explicitWidth() : (std::isinf(maxWidth) ? 1e6 : maxWidth);
    const QRectF r = fm.boundingRect(QRectF(0, 0, wordWrap ? maxW - padding.left() - padding.right() : 1e6, 1e6), flags(), m_text);
    return {std::ceil(r.width()) + padding.left() + padding.right(), std::ceil(std::max(r.height(), fm.height())) + padding.top() + padding.bottom()};
}

void Label::paint(QPainter *p, const QStyleOptionGraphicsItem *o, QWidget *w)
{
    UiControl::paint(p, o, w);
    const TextFormat f = currentFormat();
    p->setFont(f.toFont());
    p->setPen(f.color);
    p->drawText(drawnRect().marginsRemoved(padding), flags(), m_text);
}
