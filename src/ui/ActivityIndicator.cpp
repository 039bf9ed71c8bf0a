/*
 * Covers the screen while something loads and keeps at most one overlay as the current one. The
 * constructor does the whole setup: it builds the dim and the picture, starts the rotation and
 * puts itself on the popup layer, so creating the object is enough to show it. Leaving the stage
 * stops the rotation and ends the resize handling.
 */
#include "ui/ActivityIndicator.h"

#include "core/Global.h"
#include "engine/Image.h"
#include "engine/Juggler.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "engine/Tween.h"
#include "ui/LumpavetaPopupManager.h"

#include <QPainter>
#include <QtMath>

QPixmap ActivityIndicator::loadingPicture()
{
    // Twelve spokes fading round a circle.
    const int size = 64;
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(size / 2.0, size / 2.0);
    for (int i = 0; i < 12; ++i) {
        QColor c(Qt::white);
        // Opacity climbs from 0.15 at the first spoke to 1 at the twelfth, hence the division by
        // 11. Twelve turns of 30 degrees close the circle.
        c.setAlphaF(0.15f + 0.85f * float(i) / 11.0f);
        p.setPen(QPen(c, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -14), QPointF(0, -27));
        p.rotate(30);
    }
    p.end();
    return QPixmap::fromImage(img);
}

ActivityIndicator::ActivityIndicator()
{
    const qreal W = Global::WIDTH, H = Global::HEIGHT;
    m_dim = new Quad(W, H, Qt::black);
    m_dim->setAlpha(0.7);
    addChild(m_dim);
    m_picture = new Image(Texture::fromPixmap(loadingPicture(), QStringLiteral("loading")));
    m_picture->alignPivotCenter();
    m_picture->setPos(W / 2, H / 2);
    m_picture->setTouchable(false);
    addChild(m_picture);

    m_tween = new Tween(m_picture, 2.0, QStringLiteral("linear"), this);
    QPointer<Image> pic = m_picture;
    // The guarded pointer lets a late tween step find the picture gone and do nothing. Angles are
    // radians, so 6.28 is just short of a full turn and the jump back to 0 is too small to see.
    m_tween->animateWith([pic](double a) { if (pic) pic->setRotation(a); }, 0, 6.28);
    m_tween->setRepeatCount(0);
    m_tween->setOnRepeat([pic] { if (pic) pic->setRotation(0); });
    Juggler::instance()->add(m_tween);

    LumpavetaPopupManager::addPopup(this, false);
    if (Stage *st = Stage::current())
        m_resize = connect(st, &Stage::resized, this, [this] { layout(); });
}

ActivityIndicator::~ActivityIndicator()
{
    disconnect(m_resize);
    // The tween is also taken out of the juggler here, for an overlay destroyed without the stage
    // callback having run.
    if (m_tween)
        Juggler::instance()->remove(m_tween);
}

void ActivityIndicator::layout()
{
    if (m_dim)
        m_dim->setSize(Global::WIDTH, Global::HEIGHT);
    if (m_picture)
        m_picture->setPos(Global::WIDTH / 2.0, Global::HEIGHT / 2.0);
}

void ActivityIndicator::onRemovedFromStage()
{
    Sprite::onRemovedFromStage();
    if (m_tween)
        Juggler::instance()->remove(m_tween);
    if (m_picture)
        m_picture->dispose();
    disconnect(m_resize);
}

void ActivityIndicator::showActivityIndicator()
{
    // The old overlay has to go before the pointer is overwritten, since afterwards nothing here
    // could reach it.
    hideActivityIndicator();
    s_current = new ActivityIndicator;
}

void ActivityIndicator::hideActivityIndicator()
{
    if (s_current)
        s_current->removeFromParent(true);
}
