#include "ui/Label.h"

#include <QFontMetricsF>
#include <QPainter>

// Line feeds break lines whether or not the label wraps words; a carriage return
// (alone or before a line feed, as server texts carry them) counts as one line feed,
// and line feeds that end the text are not drawn.
QString Label::displayText() const
{
    QString t = m_text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Line feeds at the very end would only add empty lines below the text.
    while (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    return t;
}

int Label::flags() const
{
    const TextFormat f = currentFormat();
    int fl = int(f.align & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    if (wordWrap)
        fl |= Qt::TextWordWrap;
    return fl;
}

QSizeF Label::measure()
{
    QFontMetricsF fm(currentFormat().toFont());
    const qreal maxW = !std::isnan(explicitWidth()) ? explicitWidth() : (std::isinf(maxWidth) ? 1e6 : maxWidth);
    const QRectF r = fm.boundingRect(QRectF(0, 0, wordWrap ? maxW - padding.left() - padding.right() : 1e6, 1e6), flags(), displayText());
    qreal h = std::ceil(std::max(r.height(), fm.height()));
    // A text taller than the label may be is cut after its last whole line, not
    // through the middle of one.
    const qreal limit = (std::isnan(explicitHeight()) ? maxHeight : explicitHeight()) - padding.top() - padding.bottom();
    if (!std::isinf(limit) && h > limit && fm.lineSpacing() > 0) {
        const int lines = std::max(1, int(std::floor((limit - fm.height()) / fm.lineSpacing())) + 1);
        h = std::ceil((lines - 1) * fm.lineSpacing() + fm.height());
    }
    return {std::ceil(r.width()) + padding.left() + padding.right(), h + padding.top() + padding.bottom()};
}

void Label::paint(QPainter *p, const QStyleOptionGraphicsItem *o, QWidget *w)
{
    UiControl::paint(p, o, w);
    const TextFormat f = currentFormat();
    p->setFont(f.toFont());
    p->setPen(f.color);
    p->drawText(drawnRect().marginsRemoved(padding), flags(), displayText());
}
