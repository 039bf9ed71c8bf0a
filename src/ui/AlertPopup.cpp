/*
 * Shows a message box whose parts are created only once it is on the stage. Construction just
 * stores the texts and buttons; the build step then works downward, measuring the message, placing
 * the buttons under it and sizing the background last. A resize only stretches the dim and centres
 * the box again, so the box keeps the size it was built with. Buttons and dim both end in the same
 * close step, which takes effect once.
 */
#include "ui/AlertPopup.h"

#include "core/Debug.h"
#include "core/Global.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "ui/Button.h"
#include "ui/ButtonFactory.h"
#include "ui/ButtonGroup.h"
#include "ui/Label.h"
#include "ui/LumpavetaPopupManager.h"
#include "ui/LumpavetaTextField.h"
#include "ui/UiAssets.h"

AlertPopup::AlertPopup(const QString &message, const QString &title, const QList<PopupItem> &listButtons,
                       const QString &titleBackgroundName)
    : m_messageText(message), m_titleText(title), m_titleBackground(titleBackgroundName), m_items(listButtons)
{
}

AlertPopup::~AlertPopup()
{
    disconnect(m_resize);
}

AlertPopup *AlertPopup::show(const QString &message, const QString &title, const QList<PopupItem> &listButtons,
                             const QString &titleBackgroundName)
{
    auto *a = new AlertPopup(message, title, listButtons, titleBackgroundName);
    // Without an alert layer the alert is still returned, but it is not built and its parts stay
    // null.
    if (Sprite *layer = LumpavetaPopupManager::alertLayer())
        layer->addChild(a);
    return a;
}

void AlertPopup::onAddedToStage()
{
    Sprite::onAddedToStage();
    // The first flag keeps a return to the stage from adding a second set of parts.
    if (!m_built && !m_closed)
        build();
}

void AlertPopup::build()
{
    m_built = true;
    const qreal W = Global::WIDTH, H = Global::HEIGHT, SF = Global::SCALEFACTOR;
    const qreal TF = Global::TEXTURE_FACTOR > 0 ? Global::TEXTURE_FACTOR : 1;
    // Seventy percent of the shorter side, so a 400 by 800 screen gives 280 in either orientation.
    const qreal s = 0.7 * std::min(W, H);
    const int m = int(8 * SF);

    m_dim = new Quad(W, H, Qt::black);
    m_dim->setAlpha(0.7);
    connect(m_dim, &Sprite::touched, this, [this](TouchEvent *e) {
        if (e->phase == TouchEvent::Ended)
            close();
    });
    addChild(m_dim);

    m_content = new Sprite;
    addChild(m_content); // on the stage first, so the theme styles the row before it is restyled
    auto *band = new UiControl;
    band->backgroundSkin = Skin::scale9(m_titleBackground, UiAssets::texture(m_titleBackground),
                                        QRectF(18 * TF, 18 * TF, 1 * TF, 1 * TF), 1);
    band->setSize(s, 38 * SF);
    band->setTouchable(false);
    m_content->addChild(band);
    m_title = new LumpavetaTextField(int(s), int(38 * SF), m_titleText, QStringLiteral("Arial"), 16 * SF, 0xFFFFFF);
    m_title->setHAlign(TextField::Center);
    m_content->addChild(m_title);

    m_message = new Label;
    m_content->addChild(m_message); // styled as a label here; its own look is set below
    m_message->textFormat = TextFormat(QStringLiteral("Arial"), 16 * SF, 0x000000, false, Qt::AlignHCenter);
    m_message->disabledTextFormat = m_message->textFormat;
    m_message->wordWrap = true;
    // At most 250 x SF high, and never so high that the box runs off a small screen.
    const qreal rowPart = m_items.isEmpty() ? 0 : 2 * m + 35 * SF;
    // Subtracts all that shares the height with the message. The 3 * m is the background's extra m
    // plus two more, because a centred box moved down by m needs twice that. With both factors 1,
    // H 300 and buttons, m is 8 and 300 - 24 - 14 - 48 - 51 leaves 163; at H 600 the cap of 250
    // applies.
    const qreal fits = H - 3 * m - 14 * TF - 48 * SF - rowPart;
    // The floor of one text size keeps the height positive on a very small screen.
    m_message->maxHeight = std::max<qreal>(16 * SF, std::min<qreal>(250 * SF, fits));
    m_message->setWidth(s - 20 * SF);
    m_message->setText(m_messageText);
    m_message->setPos(10 * SF, 38 * SF + 10 * SF);
    qreal contentH = m_message->y() + m_message->height();

    if (!m_items.isEmpty()) {
        m_row = new ButtonGroup;
        m_row->direction = ButtonGroup::Horizontal;
        QList<ButtonGroupItem> items;
        for (int i = 0; i < m_items.size(); ++i) {
            const PopupItem item = m_items[i];
            // The action may itself destroy the alert, so the pointer is guarded and the item is
            // captured by value. If the action has already closed the alert, the second close
            // returns at once.
            QPointer<AlertPopup> self(this);
            items << ButtonGroupItem{item.label, [self, item] {
                ButtonFactory::playClick();
                if (item.triggered)
                    item.triggered();
                if (self)
                    self->close();
            }};
        }
        m_row->setItems(items);
        m_content->addChild(m_row); // styled by the theme here, then restyled below
        m_row->padding.setLeft(m);
        m_row->padding.setRight(m);
        m_row->setSize(s, 35 * SF);
        const QList<Button *> buttons = m_row->buttons();
        for (int i = 0; i < buttons.size(); ++i)
            ButtonFactory::changeButtonTheme(buttons[i], m_items[i].theme.isEmpty() ? ButtonFactory::WHITE_BUTTON : m_items[i].theme, 18);
        // The new theme can change the sizes, so the row is laid out again before its height is
        // read.
        m_row->invalidate();
        m_row->validate();
        m_row->setPos(0, contentH + 2 * m);
        contentH = m_row->y() + m_row->height();
    }

    m_background = new UiControl;
    m_background->backgroundSkin = Skin::scale9(QStringLiteral("whiteBackgorundRounded"), UiAssets::texture(QStringLiteral("whiteBackgorundRounded")),
                                                QRectF(39 * TF, 39 * TF, 10 * TF, 10 * TF), 1);
    m_background->setSize(s + 14 * TF, contentH + 14 * TF + m);
    // The background needs the final height and so is made last; inserting it at the content's
    // index puts it under the content yet over the dim.
    addChildAt(m_background, getChildIndex(m_content));
    m_contentSize = QSizeF(s, contentH);

    Debug::print(QStringLiteral("AlertPopup message height: %1").arg(m_message->height()));

    layout();
    if (Stage *st = Stage::current())
        m_resize = connect(st, &Stage::resized, this, [this] { layout(); });
}

void AlertPopup::layout()
{
    if (!m_built || m_closed)
        return;
    const qreal W = Global::WIDTH, H = Global::HEIGHT;
    const int m = int(8 * Global::SCALEFACTOR);
    if (m_dim) {
        m_dim->setSize(W, H);
        m_dim->setPos(0, 0);
    }
    // The background is 14 * TF + m taller than the content and moved down by m. With both factors
    // 1 that leaves 3 above the content and 19 below it.
    if (m_background)
        m_background->setPos(W / 2 - m_background->width() / 2, H / 2 - m_background->height() / 2 + m);
    if (m_content)
        m_content->setPos(W / 2 - m_contentSize.width() / 2, H / 2 - m_contentSize.height() / 2);
}

void AlertPopup::close()
{
    if (m_closed)
        return;
    // Set before the removal, so a call that comes back here during it returns at once.
    m_closed = true;
    disconnect(m_resize);
    removeFromParent(true);
}
