#include "game/PartnerTutorial.h"

#include "core/Global.h"
#include "core/Scheduler.h"
#include "engine/Image.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "table/TableImages.h"

#include <cmath>

namespace {
constexpr qreal BALLOON_W = 170, BALLOON_H = 70;

// One balloon with its text; turned balloons point down at the partner's seat from
// below, so only the picture turns and the text stays upright.
Sprite *balloon(const QString &text, bool turned, QGraphicsItem *parent)
{
    const qreal u = Global::SCALEFACTOR;
    auto *s = new Sprite(parent);
    auto *holder = new Sprite(s);
    Image *picture = TableImages::image(QStringLiteral("partnerBaloon"), BALLOON_W, BALLOON_H, holder);
    Q_UNUSED(picture);
    if (turned) {
        holder->setPivotX(BALLOON_W * u / 2);
        holder->setPivotY(BALLOON_H * u / 2);
        holder->setPos(BALLOON_W * u / 2, BALLOON_H * u / 2);
        holder->setRotation(M_PI);
    }
    // The text fills the body of the balloon, beside its tail.
    const qreal tail = BALLOON_H * 0.22 * u;
    auto *t = new TextField(BALLOON_W * u - 20 * u, BALLOON_H * u - tail - 8 * u, text, QStringLiteral("Arial"), 22 * u, Qt::white, true);
    t->setHAlign(TextField::Center);
    t->setVAlign(TextField::VCenter);
    t->setAutoScale(true);
    t->setPos(10 * u, turned ? 4 * u : tail + 4 * u);
    s->addChild(t);
    s->setTouchable(false);
    return s;
}
} // namespace

PartnerTutorial::PartnerTutorial(QGraphicsItem *parent)
    : Sprite(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setTouchable(false);
    partner = balloon(QStringLiteral("Seu Parceiro"), false, this);
    me = balloon(QStringLiteral("Você"), true, this);
    layout();
    if (Stage *stage = Stage::current())
        connect(stage, &Stage::resized, this, [this] { layout(); });
    Scheduler::after(this, SHOW_MS, [this] { destroyMe(); });
}

void PartnerTutorial::layout()
{
    const qreal u = Global::SCALEFACTOR;
    const qreal w = BALLOON_W * u;
    // Under the partner's seat at the top, and over the own hand at the bottom.
    partner->setPos((Global::WIDTH - w) / 2, 75 * u);
    me->setPos((Global::WIDTH - w) / 2, Global::HEIGHT - 210 * u);
}

void PartnerTutorial::destroyMe()
{
    removeFromParent(true);
}
