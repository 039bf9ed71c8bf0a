/*
 * Draws a canasta band from a picture, a title and icons, and animates it when the kind changes.
 * Each update tears the old parts down and builds new ones, then either settles them at once or
 * wipes the band in; for a new clean kind a falling title and a growing shadow follow the wipe.
 * m_completed carries the state between updates: it is false from the start of a wipe until
 * finishAnimation, so an update in between plays the wipe again. The delayed steps hold guarded
 * pointers, since the marker or its parts may be gone when they run.
 */
#include "table/CanastaMarker.h"

#include "core/Debug.h"
#include "core/Global.h"
#include "core/Scheduler.h"
#include "engine/Image.h"
#include "engine/Juggler.h"
#include "engine/sound/SoundManager.h"
#include "engine/TextField.h"
#include "engine/Tween.h"
#include "table/TableImages.h"

namespace {
void play(const QString &id)
{
    if (Global::soundManager)
        Global::soundManager->playSound(id);
}
} // namespace

CanastaMarker::CanastaMarker(QGraphicsItem *parent) : Sprite(parent)
{
    setTouchable(false);
    m_lower = new Sprite(this);
    m_upper = new Sprite(this);
}

QString CanastaMarker::bandText(const QString &kind)
{
    if (kind == QLatin1String("realCanasta"))
        return QStringLiteral("REAL");
    if (kind == QLatin1String("halfRealCanasta"))
        return QStringLiteral("MEIA REAL");
    if (kind == QLatin1String("cleanCanasta"))
        return QStringLiteral("LIMPA");
    if (kind == QLatin1String("canasta"))
        return QStringLiteral("SUJA");
    // A null text tells update to show no band; this covers an empty kind as well as an unknown
    // one.
    return QString();
}

void CanastaMarker::stopAnimations()
{
    Juggler *j = Juggler::instance();
    for (QObject *o : {static_cast<QObject *>(m_group.data()), static_cast<QObject *>(m_band.data()),
                       static_cast<QObject *>(m_title.data()), static_cast<QObject *>(m_shadow.data())})
        if (o)
            j->removeTweens(o);
    // Calls still waiting on this marker go too, such as the second stamp sound 150 ms after the
    // first.
    Scheduler::instance()->cancelAll(this);
    for (Sprite *s : {m_group.data(), static_cast<Sprite *>(m_title.data()), static_cast<Sprite *>(m_shadow.data())})
        if (s)
            s->removeFromParent(true);
    m_group = nullptr;
    m_title = nullptr;
    m_band = nullptr;
    m_shadow = nullptr;
}

// Removes the title's tweens alone, so the shadow's tween can still run to its end and play the
// stamp sound.
void CanastaMarker::finishAnimation()
{
    if (m_title)
        Juggler::instance()->removeTweens(m_title);
    m_completed = true;
    Debug::print(QStringLiteral("CanastaMarker, finishAnimation, animationCompleted = true"));
}

void CanastaMarker::update(const QString &kind, int width, double scale)
{
    stopAnimations();
    const double u = Global::SCALEFACTOR * scale;
    const bool kindChanged = !kind.isEmpty() && kind != type;
    // A repeated kind that has settled is redrawn without motion, for example when just the width
    // changes. If the same kind comes while the wipe is running, animate is true but kindChanged
    // is false: the band wipes in again and the stamp is left out.
    const bool animate = kindChanged || !m_completed;
    // An empty kind is stored too, so a kind that comes back after it counts as changed and
    // animates.
    type = kind;
    const QString text = bandText(kind);
    if (text.isEmpty()) {
        m_completed = true;
        return;
    }
    const bool dirty = kind == QLatin1String("canasta");
    const QString stem = kind == QLatin1String("realCanasta")       ? QStringLiteral("real")
                         : kind == QLatin1String("halfRealCanasta") ? QStringLiteral("meiareal")
                         : kind == QLatin1String("cleanCanasta")    ? QStringLiteral("limpa")
                                                                    : QStringLiteral("suja");
    m_group = new Sprite;
    m_lower->addChild(m_group);
    // The image helper takes sizes without SCALEFACTOR, so the pixel width is divided by it, while
    // positions and the TextField use u, which includes it.
    m_band = TableImages::image(QStringLiteral("canastra_") + stem + QStringLiteral("_faixa"),
                                width / Global::SCALEFACTOR, 22 * scale, m_group);
    m_band->setPos(0, 10 * u - 11 * u);
    QList<Sprite *> faded;
    m_title = new TextField(width, (dirty ? 18 : 22) * u, text, QStringLiteral("Arial Bold"), 12 * u, Qt::white, true);
    m_title->setTouchable(false);
    (dirty ? m_group.data() : static_cast<Sprite *>(this))->addChild(m_title);
    m_title->setPos(0, dirty ? 10 * u - 9 * u : -2 * u);
    faded << m_title;
    {
        const QString icon = kind == QLatin1String("realCanasta")       ? QStringLiteral("canastra_icone_coroa")
                             : kind == QLatin1String("halfRealCanasta") ? QStringLiteral("canastra_icone_meiarealcoroa")
                             : kind == QLatin1String("cleanCanasta")    ? QStringLiteral("canastra_icone_limpa")
                                                                        : QStringLiteral("canastra_icone_suja");
        const double side = dirty ? 16 : 22;
        Image *i1 = TableImages::image(icon, side * scale, side * scale, m_group);
        // Icons are centred on 10 * u: a 16-unit icon starts at 10 - 8 = 2 units down, a 22-unit
        // one at 10 - 11 = -1.
        i1->setPos(13 * u - side * u / 2, 10 * u - side * u / 2);
        faded << i1;
        if (kind == QLatin1String("realCanasta")) {
            Image *i2 = TableImages::image(icon, side * scale, side * scale, m_group);
            i2->setPos(width - 13 * u - side * u / 2, 10 * u - side * u / 2);
            faded << i2;
        }
    }
    QPointer<CanastaMarker> self(this);
    auto afterWipe = [self, dirty, kindChanged, kind, u, width] {
        if (!self)
            return;
        if (dirty) {
            self->finishAnimation();
            return;
        }
        Debug::print(QStringLiteral("CanastaMarker, completeSpecialCanasta, _type = ") + kind);
        if (!kindChanged) {
            if (self->m_title)
                self->m_title->setY(-2 * u);
            self->finishAnimation();
            return;
        }
        // The stamp: the title drops onto the band while the shadow grows under it.
        if (self->m_title) {
            self->m_title->setY(-66 * u);
            self->m_title->setAlpha(0);
            auto *drop = new Tween(self->m_title, 0.5, QStringLiteral("linear"), self);
            drop->animate("y", -2 * u);
            drop->fadeTo(1);
            drop->setOnComplete([self] {
                if (self)
                    self->finishAnimation();
            });
            Juggler::instance()->add(drop);
        }
        const double scale = u / Global::SCALEFACTOR;
        self->m_shadow = TableImages::image(QStringLiteral("canastra_sombra"), 70 * scale, 9 * scale, self);
        self->m_shadow->alignPivotCenter();
        self->m_shadow->setPos(width / 2.0, 11 * u);
        self->m_shadow->setScale(0);
        auto *grow = new Tween(self->m_shadow, 0.3, QStringLiteral("linear"), self);
        // The 0.2 s delay plus 0.3 s of growth ends with the 0.5 s drop, so the stamp sound comes
        // as the title lands.
        grow->setDelay(0.2);
        grow->scaleTo(1);
        grow->setOnComplete([self, kind] {
            if (!self)
                return;
            play(QStringLiteral("canastra_real1_carimbo"));
            if (kind == QLatin1String("realCanasta"))
                Scheduler::after(self, 150, [] { play(QStringLiteral("canastra_real_complete")); });
        });
        Juggler::instance()->add(grow);
        // The title is added again after the shadow so that it lies above it.
        if (self->m_title)
            self->addChild(self->m_title);
    };
    if (!animate) {
        afterWipe();
        return;
    }
    m_completed = false;
    // The title and icons stay transparent until the band has its full width, one second in (0.3 s
    // delay plus 0.7 s wipe).
    for (Sprite *s : faded)
        s->setAlpha(0);
    m_band->setScaleX(0);
    auto *wipe = new Tween(m_band, 0.7, QStringLiteral("linear"), this);
    wipe->setDelay(0.3);
    wipe->animate("scaleX", 1);
    QList<QPointer<Sprite>> fadedRefs;
    for (Sprite *s : faded)
        fadedRefs << s;
    wipe->setOnComplete([self, fadedRefs, afterWipe] {
        if (!self)
            return;
        for (const QPointer<Sprite> &s : fadedRefs)
            if (s)
                s->setAlpha(1);
        afterWipe();
    });
    Juggler::instance()->add(wipe);
}
