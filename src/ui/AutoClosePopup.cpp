/*
 * Shows a brief message that removes itself. The fade is scheduled on construction, so time runs
 * even before the popup reaches the stage, where its parts are built. The fade ends in the close
 * step, which can also be called earlier because it cancels the pending timer and tweens first.
 * Showing a new message closes the current one.
 */
#include "ui/AutoClosePopup.h"

#include "core/Global.h"
#include "core/Scheduler.h"
#include "engine/Juggler.h"
#include "engine/Stage.h"
#include "engine/Tween.h"
#include "ui/Label.h"
#include "ui/LumpavetaPopupManager.h"
#include "ui/UiAssets.h"

// A negative time counts as 0. The default 3000 waits 2250 ms and then fades for 750.
AutoClosePopup::AutoClosePopup(const QString &message, qint64 time) : m_text(message), m_time(std::max<qint64>(0, time))
{
    if (Stage *st = Stage::current())
        m_resize = connect(st, &Stage::resized, this, [this] { layout(); });
    // 64-bit arithmetic: the callers' "until taken away" times (2147483647 ms) do not
    // overflow.
    Scheduler::after(this, fadeDelay(), [this] { fade(); });
}

AutoClosePopup::~AutoClosePopup()
{
    disconnect(m_resize);
}

AutoClosePopup *AutoClosePopup::show(const QString &message, qint64 time, qreal customX, qreal customY, Sprite *customContainer)
{
    hide();
    auto *p = new AutoClosePopup(message, time);
    s_current = p;
    Sprite *container = customContainer ? customContainer : LumpavetaPopupManager::alertLayer();
    if (container)
        container->addChild(p);
    // Set after the popup joins its container, because the layout run on reaching the stage would
    // overwrite it. Each axis is separate: giving only one leaves the other at its default.
    if (customX > -1)
        p->setX(customX);
    if (customY > -1)
        p->setY(customY);
    return p;
}

void AutoClosePopup::hide()
{
    if (s_current)
        s_current->close();
}

void AutoClosePopup::close()
{
    if (m_closed)
        return;
    m_closed = true;
    // The toast's timer and fade go with it.
    Scheduler::instance()->cancelAll(this);
    Juggler::instance()->removeByOwner(this);
    Juggler::instance()->removeTweens(this);
    disconnect(m_resize);
    removeFromParent(true);
}

void AutoClosePopup::fade()
{
    if (m_closed)
        return;
    // A quarter of the time, turned from milliseconds into seconds: 3000 gives 0.75.
    auto *t = new Tween(this, double(m_time) / 4 / 1000.0, QStringLiteral("linear"), this);
    t->fadeTo(0);
    t->setOnComplete([this] { close(); });
    Juggler::instance()->add(t);
}

void AutoClosePopup::onAddedToStage()
{
    Sprite::onAddedToStage();
    if (!m_built && !m_closed)
        build();
}

void AutoClosePopup::onRemovedFromStage()
{
    Sprite::onRemovedFromStage();
    // From here on a resize no longer lays the popup out, even if it is still alive.
    disconnect(m_resize);
}

void AutoClosePopup::build()
{
    m_built = true;
    const qreal SF = Global::SCALEFACTOR;
    const qreal TF = Global::TEXTURE_FACTOR > 0 ? Global::TEXTURE_FACTOR : 1;
    m_box = new UiControl;
    m_box->backgroundSkin = Skin::scale9(QStringLiteral("alert_msgs"), UiAssets::texture(QStringLiteral("alert_msgs")),
                                         QRectF(30 * TF, 30 * TF, 1 * TF, 1 * TF), 1);
    m_box->setTouchable(false);
    addChild(m_box);
    m_message = new Label;
    addChild(m_message); // styled as a label here; its own look is set below
    m_message->textFormat = TextFormat(QStringLiteral("Arial"), 14 * SF, 0xFFFFFF, false, Qt::AlignHCenter);
    m_message->disabledTextFormat = m_message->textFormat;
    m_message->wordWrap = true;
    m_message->setText(m_text);
    m_message->setTouchable(false);
    layout();
}

void AutoClosePopup::layout()
{
    if (!m_built || m_closed)
        return;
    const qreal W = Global::WIDTH, H = Global::HEIGHT, SF = Global::SCALEFACTOR;
    const int m = int(8 * SF);
    m_message->setWidth(0.7 * W);
    m_message->clearExplicitSize();
    // The width is given again after the explicit size is cleared, so the height read below comes
    // from wrapping at the current screen width.
    m_message->setWidth(0.7 * W);
    // With centred pivots and both parts at 0, the message and its box share a middle, and the
    // popup's own position is that middle.
    m_message->setPivot(m_message->width() / 2, m_message->height() / 2);
    m_message->setPos(0, 0);
    m_box->setSize(m_message->width() + 2 * m + 40 * SF, m_message->height() + 2 * m + 40 * SF);
    m_box->setPivot(m_box->width() / 2, m_box->height() / 2);
    m_box->setPos(0, 0);
    // The offset above the centre depends on orientation: at scale 1, an 800 by 400 screen gives
    // (400, 125) and a 400 by 800 one gives (200, 300).
    setPos(W / 2, W > H ? H / 2 - 75 * SF : H / 2 - 100 * SF);
    setRotation(0);
}
