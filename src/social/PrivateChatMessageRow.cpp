/*
 * Lays out one chat message completely in the constructor and only draws it in paint. The
 * constructor measures the text with a temporary QTextDocument, derives the balloon, text and row
 * rectangles from it and keeps them as members. Paint builds a second document with the same font
 * and content and draws it inside the stored text rectangle, so a font or padding change has to be
 * made in both places.
 */
#include "social/PrivateChatMessageRow.h"

#include "core/Global.h"
#include "social/PortalPicture.h"
#include "social/PrivateChatFloodGuard.h"
#include "ui/RoundImageLoader.h"
#include "ui/Skin.h"
#include "ui/UiAssets.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>

PrivateChatMessageRow::PrivateChatMessageRow(const QString &photo, const QString &userName, const QString &displayName,
                                             const QString &text, bool own, bool alert, QGraphicsItem *parent)
    : Sprite(parent), m_user(userName), m_display(displayName), m_text(text), m_own(own), m_rich(alert)
{
    const qreal s = Global::SCALEFACTOR;
    m_photo = new RoundImageLoader(PortalPicture::address(photo), 35, 35);
    m_photo->setParentItem(this);
    const QFont font(QStringLiteral("Arial"), -1);
    QFont f = font;
    f.setPixelSize(int(14 * s));
    QTextDocument doc;
    doc.setDefaultFont(f);
    doc.setTextWidth(200 * s);
    if (m_rich)
        doc.setHtml(m_text);
    else
        doc.setPlainText(m_text);
    // idealWidth shrinks the balloon around short messages, while longer ones wrap at 200 units.
    // With a scale of 1, a text measuring 100 by 20 gets a balloon of 120 by 30: 10 units of
    // padding left and right, 5 above and below.
    const QSizeF textSize(std::min(doc.idealWidth(), 200 * s), doc.size().height());
    const qreal pad = 10 * s;
    const QSizeF balloon(textSize.width() + 2 * pad, textSize.height() + pad);
    const qreal nameH = 15 * s;
    const qreal W = Global::WIDTH;
    if (m_own) {
        m_photo->setPos(5 * s, nameH);
        m_balloon = QRectF(QPointF(45 * s, nameH), balloon);
    } else {
        m_photo->setPos(W - 40 * s, nameH);
        m_balloon = QRectF(QPointF(W - 45 * s - balloon.width(), nameH), balloon);
    }
    m_textRect = QRectF(m_balloon.topLeft() + QPointF(pad, pad / 2), textSize);
    // The photo sets the minimum height. That balloon of 30 gives max(15 + 30, 15 + 35) + 2 = 52
    // units.
    m_size = QSizeF(W, std::max(nameH + balloon.height(), nameH + 35 * s) + 2 * s);
    m_balloonPixmap = UiAssets::texture(m_own ? QStringLiteral("chat_green_ballon") : QStringLiteral("chat_blue_ballon"));
}

void PrivateChatMessageRow::paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *)
{
    const qreal s = Global::SCALEFACTOR;
    const int tf = std::max(1, Global::TEXTURE_FACTOR);
    p->setRenderHint(QPainter::Antialiasing);
    QFont nameFont(QStringLiteral("Arial"));
    nameFont.setPixelSize(int(12 * s));
    nameFont.setBold(true);
    p->setFont(nameFont);
    p->setPen(QColor(0x339933));
    const QRectF nameRect(m_own ? 45 * s : 0, 0, m_own ? m_size.width() - 45 * s : m_size.width() - 45 * s, 15 * s);
    p->drawText(nameRect, (m_own ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, m_display);
    // The stretchable centre is given in texture pixels, hence tf and not s. Without a texture a
    // plain rounded rectangle stands in.
    if (!m_balloonPixmap.isNull())
        Skin::scale9(QString(), m_balloonPixmap, QRectF(10 * tf, 22 * tf, 4 * tf, 2 * tf)).paint(p, m_balloon);
    else {
        p->setPen(Qt::NoPen);
        p->setBrush(m_own ? QColor(0xC8F0C0) : QColor(0xC8DCF8));
        p->drawRoundedRect(m_balloon, 8 * s, 8 * s);
    }
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(int(14 * s));
    QTextDocument doc;
    doc.setDefaultFont(f);
    // The extra pixel leaves room for rounding, so a line that just fitted when measured does not
    // wrap.
    doc.setTextWidth(m_textRect.width() + 1);
    if (m_rich)
        doc.setHtml(m_text);
    else
        doc.setPlainText(m_text);
    p->save();
    p->translate(m_textRect.topLeft());
    doc.drawContents(p);
    p->restore();
}
