/*
 * Declares a control whose size comes from its title and side items together, and whose title is
 * cut short when they leave too little room.
 */
#pragma once

#include "ui/TextFormat.h"
#include "ui/UiControl.h"

#include <QList>
#include <QPointer>

// A bar with a centred title and items on its left and right.
class Header : public UiControl
{
    Q_OBJECT
public:
    explicit Header(QGraphicsItem *parent = nullptr) : UiControl(parent) {}
    QString title() const { return m_title; }
    void setTitle(const QString &t) { m_title = t; invalidate(); validate(); }
    TextFormat titleFormat = TextFormat(QStringLiteral("Arial"), 16, 0xFFFFFF);
    qreal gap = 0;
    // Space kept between the title and the items next to it.
    qreal titleGap = 0;
    void setLeftItems(const QList<UiControl *> &items);
    void setRightItems(const QList<UiControl *> &items);
    QRectF titleRect() const;

protected:
    QSizeF measure() override;
    void layoutContent() override;
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    // Guarded pointers, as items may be deleted elsewhere.
    QList<QPointer<UiControl>> m_left, m_right;
    QString m_title;
};
