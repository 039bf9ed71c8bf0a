/*
 * Fills a rectangle with one colour; negative sizes become zero, and a new size is announced
 * before it is stored.
 */
#include "engine/Quad.h"

#include <QPainter>

Quad::Quad(qreal width, qreal height, const QColor &color, QGraphicsItem *parent)
    : Sprite(parent), m_size(qMax<qreal>(0, width), qMax<qreal>(0, height)), m_color(color)
{
}

void Quad::setSize(qreal w, qreal h)
{
    contentGeometryChanging();
    m_size = QSizeF(qMax<qreal>(0, w), qMax<qreal>(0, h));
    update();
}

void Quad::paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *)
{
    p->fillRect(contentRect(), m_color);
}
