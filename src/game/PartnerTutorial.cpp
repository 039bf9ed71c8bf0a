#include "game/PartnerTutorial.h"

#include "core/Global.h"
#include "core/Scheduler.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "engine/TextField.h"

namespace {
Sprite *balloon(const QString &text, QGraphicsItem *parent)
{
    const qreal u = Global::SCALEFACTOR;
    auto *s = new Sprite(parent);
    new Quad(170 * u, 44 * u, QColor(0x1F6FB2), s);
    auto *t = new TextField(170 * u, 44 * u, text, QStringLiteral("Arial"), 22 * u, Qt::white, true);
    t->setHAlign(TextField::Center);
    t->setVAlign(TextField::VCenter);
    t->setAutoScale(true);
    s->addChild(t);
    return s;
}
} // namespace

PartnerTutorial::PartnerTutorial(QGraphicsItem *parent)
    : Sprite(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    partner = balloon(QStringLiteral("Seu Parceiro"), this);
    me = balloon(QStringLiteral("Você"), this);
    layout();
    if (Stage *stage = Stage::current())
        connect(stage, &Stage::resized, this, [this] { layout(); });
    Scheduler::after(this, SHOW_MS, [this] { destroyMe(); });
}

void PartnerTutorial::layout()
{
    const qreal u = Global::SCALEFACTOR;
    const qreal w = 170 * u;
    partner->setPos((Global::WIDTH - w) / 2, 70 * u);
    me->setPos((Global::WIDTH - w) / 2, Global::HEIGHT - 200 * u);
}

void PartnerTutorial::destroyMe()
{
    removeFromParent(true);
}
