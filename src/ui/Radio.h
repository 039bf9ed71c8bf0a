#pragma once

#include "ui/Button.h"

#include <QList>
#include <QPointer>

class ToggleGroup;

// A radio button: a toggle button that belongs to a group in which one is selected.
class Radio : public Button
{
    Q_OBJECT
public:
    explicit Radio(QGraphicsItem *parent = nullptr);
    ToggleGroup *toggleGroup() const { return m_group; }
    void setToggleGroup(ToggleGroup *g);

private:
    QPointer<ToggleGroup> m_group;
};

// One selection among toggle buttons: selecting one deselects the others; a selected
// radio is not deselected by a second tap.
class ToggleGroup : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    void addItem(Button *b);
    void removeItem(Button *b);
    int selectedIndex() const;
    void setSelectedIndex(int i);
    Button *selectedItem() const;
    int numItems() const { return int(m_items.size()); }

signals:
    void changed();

private:
    void onItemChanged(Button *b);
    QList<QPointer<Button>> m_items;
    bool m_updating = false;
};
