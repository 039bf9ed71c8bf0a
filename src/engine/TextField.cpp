/*
 * Lays out and paints a text label. The setters that affect measurement go through relayout(),
 * which starts again from m_requestedBox and m_fontSize and derives m_box and m_usedSize. Painting
 * and textBounds() then read those derived values through currentFont() and contentRect(), so the
 * requested size and font survive any number of layouts.
 */
#include "engine/TextField.h"

#include "engine/FontRegistry.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {
constexpr qreal kLargestFontSize = 4096; // the largest pixel size FontRegistry hands out
constexpr qreal kPadding = 2;   // inner margin on every side, as the runtime's text field has
}

TextField::TextField(qreal width, qreal height, const QString &text, const QString &fontName, qreal fontSize,
                     const QColor &color, bool bold, QGraphicsItem *parent)
    : Sprite(parent), m_text(text), m_fontName(fontName), m_fontSize(fontSize), m_color(color), m_bold(bold),
      m_box(qMax<qreal>(0, width), qMax<qreal>(0, height)), m_requestedBox(m_box)
{
    setTouchable(true);
    relayout();
}

// An unchanged text returns early and costs no new measurement.
void TextField::setText(const QString &t) { if (t == m_text) return; m_text = t; relayout(); }
void TextField::setFontName(const QString &n) { m_fontName = n; relayout(); }
void TextField::setFontSize(qreal s) { m_fontSize = s; relayout(); }
// Colour does not affect the measurements, so a repaint is enough; the alignment setters do the
// same.
void TextField::setColor(const QColor &c) { m_color = c; update(); }
void TextField::setBold(bool b) { m_bold = b; relayout(); }
void TextField::setItalic(bool b) { m_italic = b; relayout(); }
void TextField::setUnderline(bool b) { m_underline = b; relayout(); }
void TextField::setHAlign(HAlign a) { m_hAlign = a; update(); }
void TextField::setVAlign(VAlign a) { m_vAlign = a; update(); }
void TextField::setAutoSize(AutoSize a) { m_autoSize = a; relayout(); }
void TextField::setAutoScale(bool a) { m_autoScale = a; relayout(); }
void TextField::setWordWrap(bool w) { m_wordWrap = w; relayout(); }

// Stores the request, not the result: auto-sizing may still replace either side of the box in
// relayout().
void TextField::setBoxSize(qreal w, qreal h)
{
    m_requestedBox = QSizeF(qMax<qreal>(0, w), qMax<qreal>(0, h));
    relayout();
}

QFont TextField::makeFont(qreal size) const
{
    QFont f = FontRegistry::font(m_fontName, size, m_bold);
    f.setItalic(m_italic);
    f.setUnderline(m_underline);
    return f;
}

QFont TextField::currentFont() const
{
    // Before the first layout m_usedSize is 0, and the nominal size stands in.
    return makeFont(m_usedSize > 0 ? m_usedSize : m_fontSize);
}

int TextField::flags() const
{
    int f = 0;
    f |= m_hAlign == Left ? Qt::AlignLeft : m_hAlign == Right ? Qt::AlignRight : Qt::AlignHCenter;
    f |= m_vAlign == Top ? Qt::AlignTop : m_vAlign == Bottom ? Qt::AlignBottom : Qt::AlignVCenter;
    if (m_wordWrap && m_autoSize != Horizontal)
        f |= Qt::TextWordWrap;
    return f;
}

QSizeF TextField::textBounds() const
{
    const QFontMetricsF fm(currentFont());
    const bool wrap = m_wordWrap && m_autoSize != Horizontal && m_autoSize != Both;
    // 1e6 stands for unlimited room. When wrapping, the margins come off both sides, so a box 100
    // wide wraps at 96; one narrower than the margins is measured at width 1.
    const qreal w = wrap ? qMax<qreal>(1, m_box.width() - 2 * kPadding) : 1e6;
    const QRectF r = fm.boundingRect(QRectF(0, 0, w, 1e6), wrap ? Qt::TextWordWrap : 0, m_text);
    return r.size();
}

void TextField::relayout()
{
    // Must precede any change to m_box, because the scene needs the old bounds to clear the area
    // they covered.
    contentGeometryChanging();
    // Starting from the request lets a box grow back after a shorter text or another mode.
    m_box = m_requestedBox;
    m_usedSize = m_fontSize;
    if (m_autoScale && m_autoSize == NoAutoSize && !m_text.isEmpty()) {
        // Shrink until the text fits the box. Fonts are drawn at 4096 pixels at most, so
        // a larger (or infinite) size starts there: the same text, and a bounded loop.
        qreal size = std::min<qreal>(m_fontSize, kLargestFontSize);
        while (size > 4) {
            // textBounds() measures with currentFont(), so the candidate size has to be stored
            // before each measurement.
            m_usedSize = size;
            const QSizeF tb = textBounds();
            // Half a pixel of overflow is tolerated: a 100 by 20 box accepts text up to 96.5 by
            // 16.5.
            if (tb.width() <= m_box.width() - 2 * kPadding + 0.5 && tb.height() <= m_box.height() - 2 * kPadding + 0.5)
                break;
            size -= 0.5;
        }
        // If nothing fitted, the loop ends at 4 or just below and that size is used even though
        // the text overflows. A size that starts at 4 or less is kept unchanged.
        m_usedSize = size;
    }
    if (m_autoSize != NoAutoSize) {
        const QSizeF tb = textBounds();
        if (m_autoSize == Horizontal || m_autoSize == Both)
            m_box.setWidth(std::ceil(tb.width()) + 2 * kPadding);
        if (m_autoSize == Vertical || m_autoSize == Both || m_autoSize == Horizontal)
            m_box.setHeight(std::ceil(tb.height()) + 2 * kPadding);
    }
    update();
}

void TextField::paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_border) {
        // A pen of width 0 is cosmetic, so the outline stays one pixel wide at any scale.
        p->setPen(QPen(m_color, 0));
        p->drawRect(contentRect());
    }
    if (m_text.isEmpty())
        return;
    p->setRenderHint(QPainter::TextAntialiasing, true);
    p->setFont(currentFont());
    p->setPen(m_color);
    // Only a fixed box can be smaller than its text. IntersectClip keeps whatever clip the painter
    // already has.
    if (m_autoSize == NoAutoSize)
        p->setClipRect(contentRect(), Qt::IntersectClip);
    const QRectF inner = contentRect().adjusted(kPadding, kPadding, -kPadding, -kPadding);
    p->drawText(inner, flags(), m_text);
}
