/*
 * Draws the strip along the bottom of the screen that carries the offline notice: a shadow, a
 * green bar over it and one line of text. The constructor makes the parts at placeholder sizes and
 * resize() gives them their real ones, again on each stage resize while the strip is shown. It
 * takes no touches.
 */
#include "screens/OfflineMenuFooter.h"

#include "core/Global.h"
#include "core/MultiLanguage.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "ui/UiAssets.h"

#include <QtMath>

OfflineMenuFooter::OfflineMenuFooter(QGraphicsItem *parent) : Sprite(parent)
{
    setName(QStringLiteral("OfflineMenuFooter"));
    const QPixmap shade = UiAssets::texture(QStringLiteral("drop_shadow"));
    m_shadow = new Image(Texture(shade, shade.rect(), QStringLiteral("drop_shadow")));
    addChild(m_shadow);
    m_bar = new Quad(1, 1, QColor(0x33, 0x99, 0x33));
    addChild(m_bar);
    m_text = new TextField(1, 1, MultiLanguage::getLanguage(QStringLiteral("playOfflineDontRanking")), QStringLiteral("Arial"),
                           12 * Global::SCALEFACTOR, Qt::white, true);
    m_text->setHAlign(TextField::Center);
    m_text->setVAlign(TextField::VCenter);
    // Without wrapping, a long translation stays on one line and is scaled down to fit the box.
    m_text->setWordWrap(false);
    m_text->setAutoScale(true);
    addChild(m_text);
    setTouchable(false);
    resize();
}

void OfflineMenuFooter::onAddedToStage()
{
    resize();
    if (Stage *stage = Stage::current()) {
        // Dropped first, so being added twice does not leave two links.
        QObject::disconnect(m_resize);
        m_resize = connect(stage, &Stage::resized, this, [this](int, int) { resize(); });
    }
}

void OfflineMenuFooter::onRemovedFromStage()
{
    QObject::disconnect(m_resize);
}

void OfflineMenuFooter::resize()
{
    const qreal SF = Global::SCALEFACTOR, W = Global::WIDTH;
    const qreal shadeH = 48 * SF, barH = 45 * SF;
    // Half a turn about its centre: the shade falls upwards, over the screen above.
    m_shadow->setRotation(0);
    m_shadow->setScale(1);
    m_shadow->setWidth(W);
    m_shadow->setHeight(shadeH);
    const QRectF local = m_shadow->localBounds();
    // The pivot is in the picture's own unscaled units, so it comes from the local bounds and not
    // from W and shadeH.
    m_shadow->setPivot(local.width() / 2, local.height() / 2);
    m_shadow->setRotation(M_PI);
    // The position is that of the pivot, so the centre goes here for the turned picture to cover
    // the strip exactly.
    m_shadow->setPos(W / 2, shadeH / 2);
    m_bar->setSize(W, barH);
    // The bar leaves the top 3 units to the shadow and ends level with it: at a scale factor of 2
    // it runs from 6 to 96 in a strip 96 high.
    m_bar->setPos(0, 3 * SF);
    m_text->setBoxSize(W - 10 * SF, barH);
    m_text->setPos(5 * SF, 3 * SF);
    setPos(0, Global::HEIGHT - shadeH);
}
