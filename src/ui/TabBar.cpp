/*
 * Builds one button per tab entry, keeps exactly the chosen one selected and shares the width
 * equally among them. Setting tabs or labels discards the old buttons and starts again in
 * rebuild(); taps and callers both go through setSelectedIndex().
 */
#include "ui/TabBar.h"

#include "ui/Button.h"
#include "ui/StyleNames.h"

TabBar::TabBar(QGraphicsItem *parent) : UiControl(parent) {}

void TabBar::setLabels(const QStringList &labels)
{
    QList<Tab> t;
    for (const QString &l : labels)
        t << Tab{l, Skin()};
    setTabs(t);
}

void TabBar::setTabs(const QList<Tab> &tabs)
{
    m_tabs = tabs;
    rebuild();
}

QList<Button *> TabBar::tabs() const
{
    QList<Button *> out;
    for (const auto &b : m_buttons)
        if (b)
            out << b.data();
    return out;
}

void TabBar::rebuild()
{
    for (const auto &b : m_buttons)
        if (b)
            b->dispose();
    m_buttons.clear();
    for (int i = 0; i < m_tabs.size(); ++i) {
        auto *b = new Button;
        b->addStyleName(customTabName.isEmpty() ? StyleNames::TAB_ROLE : customTabName);
        b->setLabel(m_tabs[i].label);
        if (!m_tabs[i].icon.isNull())
            b->stateToIcon.setDefault(m_tabs[i].icon);
        // Capturing the index is enough, because a changed list always gets new buttons.
        connect(b, &Button::triggered, this, [this, i] { setSelectedIndex(i); });
        addChild(b);
        m_buttons << b;
    }
    // Resetting to -1 first makes the selection of tab 0 count as a change, so changed() is
    // emitted even if 0 was selected before. An empty list stays at -1 and emits nothing.
    m_selected = -1;
    setSelectedIndex(m_tabs.isEmpty() ? -1 : 0);
    invalidate();
    validate();
}

void TabBar::setSelectedIndex(int i)
{
    if (i < -1 || i >= m_buttons.size())
        return;
    // Runs before the equality test, so the buttons' selected flags are put right even when the
    // index stays the same.
    for (int k = 0; k < m_buttons.size(); ++k)
        if (m_buttons[k])
            m_buttons[k]->setSelected(k == i);
    if (m_selected == i)
        return;
    m_selected = i;
    emit changed();
}

QSizeF TabBar::measure()
{
    qreal w = 0, h = 0;
    for (Button *b : tabs()) {
        b->validate();
        w += b->width();
        h = std::max(h, b->height());
    }
    if (m_buttons.size() > 1)
        w += gap * (m_buttons.size() - 1);
    return {w, h};
}

void TabBar::layoutContent()
{
    const QList<Button *> bs = tabs();
    if (bs.isEmpty())
        return;
    // Width 320, three tabs and gap 10 give tabs of 100 at x 0, 110 and 220.
    const qreal bw = (width() - gap * (bs.size() - 1)) / bs.size();
    qreal x = 0;
    for (Button *b : bs) {
        b->setSize(bw, height());
        b->setPos(x, 0);
        x += bw + gap;
    }
}
