#pragma once

#include <QColor>
#include <QGraphicsEffect>
#include <QPixmap>
#include <QPointF>
#include <algorithm>

// Draws a blurred, tinted copy of its item's shape (the item and its children) under
// the item: the common part of the glow and the drop shadow. The blurred copy is made
// once and kept while the item's drawing stays the same (moving the item, or redrawing
// what lies around it, reuses it); the item itself is drawn as without the effect, at
// full sharpness. A still screen costs nothing, as nothing is drawn at all.
class ShapeShadowEffect : public QGraphicsEffect
{
    Q_OBJECT
public:
    // A blur of 1 spreads the shape by this many pixels of the item.
    static constexpr qreal PIXELS_PER_BLUR = 3;

    QColor color() const { return m_color; }
    void setColor(const QColor &c);
    // Strength of the copy: its opacity is multiplied by this (above 1 the soft edge
    // grows more solid; the result never exceeds full opacity).
    qreal strength() const { return m_strength; }
    void setStrength(qreal s);
    qreal blur() const { return m_blur; }
    void setBlur(qreal b);
    // Fraction of the item's pixels at which the blur is computed (0.5 = half).
    qreal resolution() const { return m_resolution; }
    void setResolution(qreal r);
    QPointF shadowOffset() const { return m_offset; }
    void setShadowOffset(const QPointF &o);

    QRectF boundingRectFor(const QRectF &sourceRect) const override;
    // How many times the blurred copy was made (it is made again only when the item's
    // drawing or the effect's settings change).
    int buildCount() const { return m_builds; }

protected:
    explicit ShapeShadowEffect(QObject *parent = nullptr);
    void draw(QPainter *painter) override;
    void sourceChanged(ChangeFlags flags) override;

private:
    qreal blurPixels() const { return std::max<qreal>(0, m_blur) * PIXELS_PER_BLUR; }
    void settingsChanged();
    QPixmap build(const QPixmap &source) const;

    QColor m_color = Qt::black;
    qreal m_strength = 1;
    qreal m_blur = 1;
    qreal m_resolution = 0.5;
    QPointF m_offset;
    QPixmap m_shadow;
    qint64 m_sourceKey = 0;
    int m_builds = 0;
};
