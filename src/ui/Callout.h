#pragma once

#include "ui/UiControl.h"

#include <QPointer>

// A box with an arrow pointing at an origin, holding one content item. Shown on the
// stage below (or above) its origin, kept inside the stage margins.
class Callout : public UiControl
{
    Q_OBJECT
public:
    enum ArrowPosition { ArrowTop, ArrowRight, ArrowBottom, ArrowLeft };
    explicit Callout(QGraphicsItem *parent = nullptr) : UiControl(parent) {}
    void setContent(UiControl *c);
    UiControl *content() const { return m_content; }
    Skin topArrowSkin, rightArrowSkin, bottomArrowSkin, leftArrowSkin;
    ArrowPosition arrowPosition = ArrowTop;
    // Puts a callout with content on container (the stage's root), pointing at the
    // origin rectangle (scene coordinates).
    static Callout *show(UiControl *content, const QRectF &origin, Sprite *container, qreal stageMargin = 16);
    void close();

signals:
    void closed();

protected:
    QSizeF measure() override;
    void layoutContent() override;
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    QSizeF arrowSize() const;
    QPointer<UiControl> m_content;
};
