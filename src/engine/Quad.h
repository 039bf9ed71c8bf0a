#pragma once

#include "engine/Sprite.h"

#include <QColor>

// A filled rectangle of a colour, from (0, 0) to (width, height) before scaling.
class Quad : public Sprite
{
    Q_OBJECT
public:
    Quad(qreal width, qreal height, const QColor &color = Qt::white, QGraphicsItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &c) { m_color = c; update(); }
    // Changes the unscaled size (width()/height() are the scaled bounds).
    void setSize(qreal w, qreal h);
    QSizeF size() const { return m_size; }

    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override;

protected:
    QRectF contentRect() const override { return QRectF(QPointF(0, 0), m_size); }

private:
    QSizeF m_size;
    QColor m_color;
};
