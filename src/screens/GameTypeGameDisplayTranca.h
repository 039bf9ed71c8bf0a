/*
 * Declares a card whose owner must give it a size, as its bounds stay empty until then.
 */
#pragma once

#include "engine/Image.h"
#include "engine/Scale9Image.h"

#include "engine/Sprite.h"

#include <QPointer>


// The only showcase page of the Tranca edition: its background and logo, centred.
class GameTypeGameDisplayTranca : public Sprite
{
    Q_OBJECT
public:
    explicit GameTypeGameDisplayTranca(QGraphicsItem *parent = nullptr);

    void setCardSize(qreal width, qreal height);
    QString orientation() const { return m_orientation; }
    QString backgroundTextureName() const { return QStringLiteral("bg_tranca_") + m_orientation; }
    Image *logo() const { return m_logo; }

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;
    // Follows m_size, so a change of size has to be announced before the field is written.
    QRectF contentRect() const override { return QRectF(QPointF(0, 0), m_size); }

private:
    void layout();
    // Starts as portrait so that the constructor can already form a full texture name.
    QString m_orientation = QStringLiteral("v");
    QSizeF m_size;
    QPointer<Scale9Image> m_background;
    QPointer<Image> m_logo;
    QMetaObject::Connection m_resize;
};
