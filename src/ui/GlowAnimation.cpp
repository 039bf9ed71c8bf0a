/*
 * Sets up an untouchable frame that stretches to the size it is given.
 */
#include "ui/GlowAnimation.h"

#include "core/Global.h"
#include "ui/UiAssets.h"

GlowAnimation::GlowAnimation(int width, int height)
{
    const qreal tf = Global::TEXTURE_FACTOR > 0 ? Global::TEXTURE_FACTOR : 1;
    // The inner rectangle is in texture pixels: at a factor of 2 it starts at 10, 10 and measures
    // 70 by 110.
    backgroundSkin = Skin::scale9(QStringLiteral("glow"), UiAssets::texture(QStringLiteral("glow")),
                                  QRectF(5 * tf, 5 * tf, 35 * tf, 55 * tf), 1);
    setTouchable(false);
    setSize(width, height);
}

void GlowAnimation::updateSize(int width, int height)
{
    if (width > 0)
        setWidth(width);
    if (height > 0)
        setHeight(height);
}
