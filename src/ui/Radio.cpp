/*
 * Keeps one button of a group selected. A button's changed signal reaches onItemChanged, which
 * passes a new selection to setSelectedIndex; that sets each button while m_updating silences the
 * signals this causes, then emits the group's changed once.
 */
#include "ui/Radio.h"

Radio::Radio(QGraphicsItem *parent) : Button(parent)
{
    isToggle = true;
    horizontalAlign = AlignLeft;
}

void Radio::setToggleGroup(ToggleGroup *g)
{
    if (m_group == g)
        return;
    if (m_group)
        m_group->removeItem(this);
    // Stored before addItem, which can emit the group's changed: handlers then already see the new
    // group.
    m_group = g;
    if (g)
        g->addItem(this);
}

void ToggleGroup::addItem(Button *b)
{
    if (!b || m_items.contains(b))
        return;
    m_items.append(b);
    connect(b, &Button::changed, this, [this, b] { onItemChanged(b); });
    // A button added while nothing is selected becomes the selection; one that arrives already
    // selected takes it over.
    if (selectedIndex() < 0)
        setSelectedIndex(int(m_items.size()) - 1);
    else if (b->isSelected())
        onItemChanged(b);
}

void ToggleGroup::removeItem(Button *b)
{
    m_items.removeAll(b);
    if (b)
        disconnect(b, nullptr, this, nullptr);
}

int ToggleGroup::selectedIndex() const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i] && m_items[i]->isSelected())
            return i;
    return -1;
}

Button *ToggleGroup::selectedItem() const
{
    const int i = selectedIndex();
    return i < 0 ? nullptr : m_items[i].data();
}

void ToggleGroup::setSelectedIndex(int i)
{
    // An index outside the items, such as -1, deselects them all.
    m_updating = true;
    for (int k = 0; k < m_items.size(); ++k)
        if (m_items[k])
            m_items[k]->setSelected(k == i);
    m_updating = false;
    emit changed();
}

void ToggleGroup::onItemChanged(Button *b)
{
    if (m_updating)
        return;
    if (b->isSelected()) {
        setSelectedIndex(int(m_items.indexOf(b)));
    } else if (selectedIndex() < 0) {
        // The selected one stays selected.
        m_updating = true;
        b->setSelected(true);
        m_updating = false;
    }
}
