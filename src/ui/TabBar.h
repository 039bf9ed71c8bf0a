#pragma once

#include "ui/UiControl.h"

#include <QList>
#include <QPointer>

class Button;

// A row of toggle tabs of which one is selected.
class TabBar : public UiControl
{
    Q_OBJECT
public:
    struct Tab { QString label; Skin icon; };
    explicit TabBar(QGraphicsItem *parent = nullptr);

    void setTabs(const QList<Tab> &tabs);
    void setLabels(const QStringList &labels);
    QList<Button *> tabs() const;
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int i);
    // The style name of the tabs instead of the theme's tab role.
    QString customTabName;
    qreal gap = 0;

signals:
    void changed();

protected:
    QSizeF measure() override;
    void layoutContent() override;

private:
    void rebuild();
    QList<Tab> m_tabs;
    QList<QPointer<Button>> m_buttons;
    int m_selected = -1;
};
