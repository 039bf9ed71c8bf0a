/*
 * Shows a gain in points as a label that looks after itself: the constructor builds it and starts
 * two tweens, and the end of the second removes it. Both tweens act on the inner sprite, so the
 * position and scale of the outer one stay free for the caller. Leaving the stage early cancels
 * them.
 */
#include "table/ScoreAnimation.h"

#include "core/Global.h"
#include "engine/Juggler.h"
#include "engine/Scale9Image.h"
#include "engine/TextField.h"
#include "engine/Tween.h"
#include "table/Card.h"
#include "table/TableImages.h"

#include <algorithm>

QString ScoreAnimation::tagOf(const QString &kind)
{
    if (kind == QLatin1String("canasta"))
        return QStringLiteral("tag_tooltip_SUJA");
    if (kind == QLatin1String("cleanCanasta"))
        return QStringLiteral("tag_tooltip_LIMPA");
    if (kind == QLatin1String("halfRealCanasta"))
        return QStringLiteral("tag_tooltip_MEIAREAL");
    if (kind == QLatin1String("realCanasta"))
        return QStringLiteral("tag_tooltip_REAL");
    // Any other kind, the default empty one included, gets the plain tag.
    return QStringLiteral("label_points");
}

ScoreAnimation::ScoreAnimation(int points, double scale, const QString &kind, QGraphicsItem *parent)
    : Sprite(parent), m_tag(tagOf(kind))
{
    setTouchable(false);
    const double sf = Global::SCALEFACTOR;
    m_inner = new Sprite(this);
    const QString text = QStringLiteral("+") + QString::number(points);
    const double fontSize = 12 * sf;
    // The width is estimated at 0.62 of the font size per character: "+100" gives 12 * 0.62 * 4 =
    // 29.76 units. The tag adds 16 units and is at least as wide as a card.
    const double textW = std::max(1.0, fontSize * 0.62 * text.size());
    const double textH = fontSize * 1.4;
    m_label = new TextField(textW, textH, text, QStringLiteral("Arial Bold"), fontSize, Qt::white, true);
    m_label->setTouchable(false);
    const double bgW = std::max(textW + 16 * sf, Card::CARD_WIDTH * sf);
    // nineSlice multiplies by the scale factor itself, so the pixel sizes are divided by it here.
    Scale9Image *bg = TableImages::nineSlice(m_tag, QRect(16, 6, 10, 4), bgW / sf, textH / sf, m_inner);
    bg->setPos(-bgW / 2, -textH / 2);
    m_inner->addChild(m_label);
    m_label->setPos(-textW / 2, -textH / 2);
    setScale(scale);

    // Waits 0.6 s, rises 40 units in 0.9 s, fades in 0.45 s, then goes.
    const double t = ANIMATION_TOTAL;
    auto *rise = new Tween(m_inner, 0.6 * t, QStringLiteral("linear"), this);
    rise->setDelay(0.4 * t);
    rise->animate("y", -40 * sf);
    auto *fade = new Tween(m_inner, 0.3 * t, QStringLiteral("linear"), this);
    // The rise's delay plus its length, 0.6 + 0.9 = 1.5 s, so fading starts as the rise ends.
    fade->setDelay(0.4 * t + 0.6 * t);
    fade->fadeTo(0);
    // If the label has already been destroyed, the guard is null and the callback does nothing.
    QPointer<ScoreAnimation> self(this);
    fade->setOnComplete([self] {
        if (self)
            self->removeFromParent(true);
    });
    Juggler::instance()->add(rise);
    Juggler::instance()->add(fade);
}

void ScoreAnimation::onRemovedFromStage()
{
    Juggler::instance()->removeTweens(m_inner);
}
