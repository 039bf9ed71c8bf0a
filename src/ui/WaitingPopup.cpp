/*
 * Runs the life of a waiting band from show() to close(). show() closes the former popup and adds
 * a new one to its container; entering the stage then calls build(), which makes the parts, starts
 * the animation and sets the timer that reveals the buttons. layout() places the parts from the
 * global size, at first and on each stage resize. close() works once: it cancels the timer, drops
 * the resize connection and takes the popup off its parent.
 */
#include "ui/WaitingPopup.h"

#include "core/Global.h"
#include "engine/Juggler.h"
#include "engine/MovieClip.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "ui/Button.h"
#include "ui/ButtonFactory.h"
#include "ui/ButtonGroup.h"
#include "ui/LumpavetaPopupManager.h"
#include "ui/LumpavetaTextField.h"
#include "ui/UiAssets.h"

WaitingPopup::WaitingPopup(const QString &title, const QList<PopupItem> &list, qint64 timeToShowCloseButton, bool showBlocker)
    : m_title(title), m_items(list), m_delay(timeToShowCloseButton), m_showBlocker(showBlocker)
{
}

WaitingPopup::~WaitingPopup()
{
    disconnect(m_resize);
}

WaitingPopup *WaitingPopup::show(const QString &title, Sprite *container, const QList<PopupItem> &list,
                                 qint64 timeToShowCloseButton, bool showBlocker)
{
    hide();
    auto *p = new WaitingPopup(title, list, timeToShowCloseButton, showBlocker);
    // Recorded even if no container is found, so hide() can still reach a popup that was never
    // attached.
    s_current = p;
    if (!container)
        container = LumpavetaPopupManager::alertLayer();
    if (container)
        container->addChild(p);
    return p;
}

void WaitingPopup::hide()
{
    if (s_current)
        s_current->close();
}

void WaitingPopup::close()
{
    // A button's action may already have closed this popup through hide() or a new show(); the
    // second call then does nothing.
    if (m_closed)
        return;
    m_closed = true;
    // The popup's timers go with it.
    Scheduler::instance()->cancelAll(this);
    m_rowTimer = 0;
    disconnect(m_resize);
    removeFromParent(true);
}

void WaitingPopup::onAddedToStage()
{
    Sprite::onAddedToStage();
    // Coming back to the stage must not make a second set of parts, and a closed popup must not
    // build at all.
    if (!m_built && !m_closed)
        build();
}

void WaitingPopup::onRemovedFromStage()
{
    Sprite::onRemovedFromStage();
    if (m_animation) {
        // Leaves the juggler before it is disposed, so the juggler does not go on advancing a dead
        // clip.
        Juggler::instance()->removeTweens(m_animation);
        m_animation->dispose();
    }
    disconnect(m_resize);
}

void WaitingPopup::build()
{
    m_built = true;
    const qreal W = Global::WIDTH, SF = Global::SCALEFACTOR;

    // Parts are added from back to front. The blocker is made even when it is not wanted and
    // merely hidden, so layout() treats both cases alike.
    m_blocker = new Quad(W, Global::HEIGHT, Qt::black);
    m_blocker->setAlpha(0.7);
    m_blocker->setVisible(m_showBlocker);
    addChild(m_blocker);
    m_band = new Quad(W, 0.6 * std::min<qreal>(W, Global::HEIGHT), Qt::black);
    m_band->setAlpha(0.8);
    addChild(m_band);

    QList<Texture> frames;
    for (const QPixmap &pm : UiAssets::texturesWithPrefix(QStringLiteral("animacao_cartas_loading_")))
        frames << Texture::fromPixmap(pm);
    // Without loaded frames there is no animation, and the band shows just its message.
    if (!frames.isEmpty()) {
        m_animation = new MovieClip(frames, 24);
        m_animation->setLoop(true);
        m_animation->setWidth(275 * SF);
        m_animation->setHeight(200 * SF);
        m_animation->setTouchable(false);
        addChild(m_animation);
        m_animation->play();
    }

    m_message = new LumpavetaTextField(int(W), int(38 * SF), m_title, QStringLiteral("Arial"), 16 * SF, 0xFFFFFF);
    m_message->setHAlign(TextField::Center);
    // The pivot is the middle of the bottom edge, so layout() positions the text by its baseline
    // side: the box ends 8 * SF above the band's lower edge.
    m_message->setPivot(m_message->boxSize().width() / 2, m_message->boxSize().height());
    m_message->setTouchable(false);
    addChild(m_message);

    m_strip = new Quad(W, 45 * SF, Qt::black);
    m_strip->setVisible(false);
    addChild(m_strip);
    m_row = new ButtonGroup;
    m_row->direction = ButtonGroup::Horizontal;
    QList<ButtonGroupItem> items;
    for (const PopupItem &item : std::as_const(m_items)) {
        // The action may destroy the popup, so the handler holds a guarded pointer and checks it
        // before closing.
        QPointer<WaitingPopup> self(this);
        items << ButtonGroupItem{item.label, [self, item] {
            if (item.triggered)
                item.triggered();
            if (self)
                self->close();
        }};
    }
    m_row->setItems(items);
    m_row->setVisible(false);
    addChild(m_row);
    const QList<Button *> buttons = m_row->buttons();
    // Buttons and items are paired by index, so the group must keep one button per item in the
    // same order.
    for (int i = 0; i < buttons.size(); ++i)
        ButtonFactory::changeButtonTheme(buttons[i], m_items[i].theme.isEmpty() ? ButtonFactory::WHITE_BUTTON : m_items[i].theme, 18);

    // A delay of 0 still goes through the scheduler.
    if (m_delay >= 0)
        m_rowTimer = Scheduler::after(this, m_delay, [this] { showRow(); });

    layout();
    if (Stage *st = Stage::current())
        m_resize = connect(st, &Stage::resized, this, [this] { layout(); });
}

void WaitingPopup::showRow()
{
    m_rowTimer = 0;
    if (m_strip)
        m_strip->setVisible(true);
    if (m_row)
        m_row->setVisible(true);
}

bool WaitingPopup::isRowShown() const
{
    return m_row && m_row->isVisible() && m_strip && m_strip->isVisible();
}

void WaitingPopup::layout()
{
    if (!m_built || m_closed)
        return;
    const qreal W = Global::WIDTH, H = Global::HEIGHT, SF = Global::SCALEFACTOR;
    // On a 1000 x 600 stage with SF = 1, b is 360: the band covers y 120 to 480, the strip 480 to
    // 525 and the button row 485 to 520, leaving 5 above and below the buttons.
    const qreal b = 0.6 * std::min(W, H);
    if (m_blocker)
        m_blocker->setSize(W, H);
    if (m_band) {
        m_band->setSize(W, b);
        m_band->setPos(0, H / 2 - b / 2);
    }
    if (m_animation)
        m_animation->setPos(W / 2 - 275 * SF / 2 - 15 * SF, H / 2 - 200 * SF / 2 - 15 * SF);
    if (m_message)
        m_message->setPos(W / 2, H / 2 + b / 2 - 8 * SF);
    if (m_strip) {
        m_strip->setSize(W, 45 * SF);
        m_strip->setPos(0, H / 2 + b / 2);
    }
    if (m_row) {
        m_row->setSize(0.8 * W, 35 * SF);
        m_row->setPos(0.1 * W, H / 2 + b / 2 + 5 * SF);
    }
}

void WaitingPopup::updateMessage(const QString &message)
{
    // Kept as well as shown, so a message set before build() becomes the text it starts with.
    m_title = message;
    if (m_message)
        m_message->setText(message);
}
