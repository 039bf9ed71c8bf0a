#pragma once

#include "engine/Sprite.h"

#include <QColor>
#include <QFont>

// A text label in a box of a given size. The text wraps at word boundaries inside
// the box and is aligned in it; the box is the sprite's size (before scaling).
//
// Font names go through FontRegistry ("SourceSansPro", "Arial", "Verdana", ...).
// autoSize grows or shrinks the box to the text: Horizontal keeps one line and
// fits the width, Vertical keeps the width and fits the height, Both fits both.
// autoScale shrinks the font until the text fits the box.
class TextField : public Sprite
{
    Q_OBJECT
public:
    enum HAlign { Left, Center, Right };
    enum VAlign { Top, VCenter, Bottom };
    enum AutoSize { NoAutoSize, Horizontal, Vertical, Both };

    TextField(qreal width, qreal height, const QString &text = QString(),
              const QString &fontName = QStringLiteral("Arial"), qreal fontSize = 12,
              const QColor &color = Qt::black, bool bold = false, QGraphicsItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &t);
    QString fontName() const { return m_fontName; }
    void setFontName(const QString &n);
    qreal fontSize() const { return m_fontSize; }
    void setFontSize(qreal s);
    QColor color() const { return m_color; }
    void setColor(const QColor &c);
    bool bold() const { return m_bold; }
    void setBold(bool b);
    bool italic() const { return m_italic; }
    void setItalic(bool b);
    bool underline() const { return m_underline; }
    void setUnderline(bool b);
    HAlign hAlign() const { return m_hAlign; }
    void setHAlign(HAlign a);
    VAlign vAlign() const { return m_vAlign; }
    void setVAlign(VAlign a);
    AutoSize autoSize() const { return m_autoSize; }
    void setAutoSize(AutoSize a);
    bool autoScale() const { return m_autoScale; }
    void setAutoScale(bool a);
    // Wraps at word boundaries (default) or keeps one line.
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool w);
    // A thin outline of the box, for layout checks.
    void setBorder(bool b) { m_border = b; update(); }

    // The unscaled box.
    QSizeF boxSize() const { return m_box; }
    void setBoxSize(qreal w, qreal h);
    // The size of the laid out text (unscaled), without the box.
    QSizeF textBounds() const;
    // The QFont in use (after autoScale).
    QFont currentFont() const;

    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override;

protected:
    QRectF contentRect() const override { return QRectF(QPointF(0, 0), m_box); }

private:
    void relayout();
    QFont makeFont(qreal size) const;
    int flags() const;

    QString m_text;
    QString m_fontName;
    qreal m_fontSize;
    QColor m_color;
    bool m_bold;
    bool m_italic = false;
    bool m_underline = false;
    HAlign m_hAlign = Center;
    VAlign m_vAlign = VCenter;
    AutoSize m_autoSize = NoAutoSize;
    bool m_autoScale = false;
    bool m_wordWrap = true;
    bool m_border = false;
    QSizeF m_box;
    QSizeF m_requestedBox;
    qreal m_usedSize = 0;
};
