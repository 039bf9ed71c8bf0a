/*
 * Turns a list of item records into a row or column of buttons and reports which one was
 * triggered. setItems stores the records and rebuild replaces all the buttons; measure then sums
 * their sizes along the direction, and layoutContent places them. Buttons are held by QPointer, so
 * the loops skip one destroyed elsewhere.
 */
#include "ui/ButtonGroup.h"

#include "ui/Button.h"
#include "ui/StyleNames.h"

ButtonGroup::ButtonGroup(QGraphicsItem *parent) : UiControl(parent) {}

void ButtonGroup::setItems(const QList<ButtonGroupItem> &items)
{
    m_items = items;
    rebuild();
}

// Leaves out destroyed buttons, so a position in this list can differ from the item index that
// triggered() reports.
QList<Button *> ButtonGroup::buttons() const
{
    QList<Button *> out;
    for (const auto &b : m_buttons)
        if (b)
            out << b.data();
    return out;
}

// Buttons made before customButtonStyleName was set carry another style name, so they are made
// anew. Pointers taken earlier from buttons() are then out of date.
void ButtonGroup::onAddedToStage()
{
    UiControl::onAddedToStage();
    // The style may have set the buttons' style name.
    bool mismatch = false;
    for (const auto &b : m_buttons)
        if (b && !customButtonStyleName.isEmpty() && !b->hasStyleName(customButtonStyleName))
            mismatch = true;
    if (mismatch)
        rebuild();
}

void ButtonGroup::rebuild()
{
    for (const auto &b : m_buttons)
        if (b)
            b->dispose();
    m_buttons.clear();
    for (int i = 0; i < m_items.size(); ++i) {
        auto *b = new Button;
        b->addStyleName(customButtonStyleName.isEmpty() ? StyleNames::BUTTON_GROUP_BUTTON_ROLE : customButtonStyleName);
        b->setLabel(m_items[i].label);
        b->setEnabled(m_items[i].isEnabled);
        if (buttonInitializer)
            buttonInitializer(b, m_items[i]);
        connect(b, &Button::triggered, this, [this, i] {
            // The action may close the group's owner: take a copy first.
            const auto fn = i < m_items.size() ? m_items[i].triggered : nullptr;
            // Also guards the signal: if the action destroyed the group, nothing is emitted.
            QPointer<ButtonGroup> self(this);
            if (fn)
                fn();
            if (self)
                emit triggered(i);
        });
        addChild(b);
        m_buttons << b;
    }
    invalidate();
    validate();
}

QSizeF ButtonGroup::measure()
{
    qreal w = 0, h = 0;
    int n = 0;
    for (const auto &b : m_buttons) {
        if (!b)
            continue;
        // Brings the button's size up to date before it is read.
        b->validate();
        if (direction == Horizontal) {
            w += b->width();
            h = std::max(h, b->height());
        } else {
            h += b->height();
            w = std::max(w, b->width());
        }
        ++n;
    }
    const qreal gaps = n > 1 ? gap * (n - 1) : 0;
    if (direction == Horizontal)
        w += gaps;
    else
        h += gaps;
    return {w + padding.left() + padding.right(), h + padding.top() + padding.bottom()};
}

void ButtonGroup::layoutContent()
{
    QList<Button *> bs = buttons();
    const int n = int(bs.size());
    if (!n)
        return;
    const QRectF c = drawnRect().marginsRemoved(padding);
    const qreal gaps = gap * (n - 1);
    qreal pos = direction == Horizontal ? c.left() : c.top();
    for (Button *b : bs) {
        if (direction == Horizontal) {
            // Shares out what the gaps leave: 320 wide with three buttons and a gap of 10 gives
            // (320 - 20) / 3 = 100 each. Otherwise each button keeps its own width and only its
            // height is stretched.
            const qreal bw = distributeButtonSizes ? (c.width() - gaps) / n : b->width();
            b->setSize(std::max<qreal>(0, bw), c.height());
            b->setPos(pos, c.top());
            pos += bw + gap;
        } else {
            const qreal bh = distributeButtonSizes ? (c.height() - gaps) / n : b->height();
            b->setSize(c.width(), std::max<qreal>(0, bh));
            b->setPos(c.left(), pos);
            pos += bh + gap;
        }
    }
}
