/*
 * Shows one fixed picture of 220 x 77 units, ignoring touches.
 */
#include "table/LumpavetaWatermark.h"

#include "table/TableImages.h"

LumpavetaWatermark::LumpavetaWatermark(QGraphicsItem *parent) : Sprite(parent)
{
    TableImages::image(QStringLiteral("watermark"), 220, 77, this);
    setTouchable(false);
}
