/*
 * Draws the pile as eight overlapping cards, a fixed number whatever the real count, which the
 * label shows instead. A slow draw is tracked by a timer: requestCard arms it, its firing turns
 * the spinner on, and cardBuyed cancels both. Spinner changes go through showSpinner, which keeps
 * the picture's visibility and its tween in step. The ball and the glow are built hidden and just
 * switched on and off.
 */
#include "table/Mount.h"

#include "core/Global.h"
#include "engine/Image.h"
#include "engine/Juggler.h"
#include "engine/Quad.h"
#include "engine/Scale9Image.h"
#include "engine/TextField.h"
#include "engine/Tween.h"
#include "table/Card.h"
#include "table/TableImages.h"
#include "ui/GlowAnimation.h"

Mount::Mount(QGraphicsItem *parent) : Sprite(parent)
{
    const double sf = Global::SCALEFACTOR;
    // A transparent square reaching 35 units each way from the origin, larger than the bubble;
    // tapArea() hands it out.
    auto *tap = new Quad(70 * sf, 70 * sf, Qt::white, this);
    tap->setAlpha(0);
    tap->setPos(-35 * sf, -35 * sf);
    m_tap = tap;
    m_bubble = TableImages::nineSlice(QStringLiteral("tooltip_background"), QRect(8, 8, 8, 8), 45, 20, this);
    m_bubble->setPos(-5 * sf, 8 * sf);
    m_bubble->setVisible(false);
    // Each card sits half a unit right of the one before, so the eighth is shifted by 7 * 0.5 =
    // 3.5 units, the extra width counted in stackW below.
    for (int i = 0; i < 8; ++i) {
        auto *c = new Card(QStringLiteral("XX"), true, true, this);
        c->setTouchable(false);
        c->setImageCache(true);
        c->setPos(-5 * sf + i * 0.5 * sf, 0);
        m_stack << c;
    }
    m_label = new TextField(22.5 * sf, 20 * sf, QString(), QStringLiteral("Arial"), 12 * sf, Qt::white, true, this);
    m_label->setHAlign(TextField::Center);
    m_label->setVAlign(TextField::VCenter);
    m_label->setPos(17.5 * sf, 8 * sf);
    const double stackW = (Card::CARD_WIDTH + 3.5) * sf;
    m_spinner = TableImages::image(QStringLiteral("carregando"), stackW / 2 / sf, stackW / 2 / sf, this);
    // With the pivot in the middle the picture turns in place instead of swinging round its
    // corner.
    m_spinner->setPivot(m_spinner->localBounds().width() / 2, m_spinner->localBounds().height() / 2);
    m_spinner->setVisible(false);
    m_ball = TableImages::image(QStringLiteral("ball_grey"), 10, 10, this);
    m_ball->setPos(23 * sf, -3 * sf);
    m_ball->setVisible(false);
    const double gw = stackW + 6 * sf;
    const double gh = (Card::CARD_HEIGHT + 9) * sf;
    m_glow = new GlowAnimation(int(gw), int(gh));
    addChild(m_glow);
    m_glow->setPos(-3 * sf - gw / 2, -gh / 2);
    m_glow->setVisible(false);
}

Mount::~Mount()
{
    // The pending callback uses this object, so it must not outlast it.
    Scheduler::stop(_timerToShowWaiting);
}

void Mount::onRemovedFromStage()
{
    showSpinner(false);
}

void Mount::updateTotalMountCards(int total)
{
    totalCards = total;
    m_label->setText(QString::number(total));
    m_bubble->setVisible(true);
    // An empty pile hides the entire sprite, ball and glow included; a later positive total brings
    // it back.
    setVisible(total > 0);
}

void Mount::requestCard()
{
    // A repeated request restarts the 600 ms wait, leaving one timer pending at most.
    Scheduler::stop(_timerToShowWaiting);
    _timerToShowWaiting = Scheduler::after(this, 600, [this] {
        _timerToShowWaiting = 0;
        showSpinner(true);
    });
}

void Mount::cardBuyed()
{
    Scheduler::stop(_timerToShowWaiting);
    _timerToShowWaiting = 0;
    showSpinner(false);
}

// The spinner turns only while it shows, so a still table keeps no tween running.
void Mount::showSpinner(bool on)
{
    m_spinner->setVisible(on);
    if (!on) {
        if (m_spin)
            Juggler::instance()->remove(m_spin);
        m_spin = nullptr;
        return;
    }
    // Already turning: a second tween would drive the same rotation.
    if (m_spin)
        return;
    m_spinner->setRotation(0);
    auto *t = new Tween(m_spinner, 2.0, QStringLiteral("linear"), this);
    // 6.28 radians is nearly a full turn, so the jump back to 0 at each repeat is not noticeable.
    t->animate("rotation", 6.28);
    t->setRepeatCount(0);
    m_spin = t;
    Juggler::instance()->add(t);
}

void Mount::setDeadBuyer() { m_ball->setVisible(true); }
void Mount::unsetDeadBuyer() { m_ball->setVisible(false); }
void Mount::setGlow() { m_glow->setVisible(true); }
void Mount::unsetGlow() { m_glow->setVisible(false); }
