#pragma once

#include "ui/UiControl.h"

#include <QPointer>
#include <QVariantList>

class Button;
class List;
class Callout;
class Quad;

// A button that shows the chosen item and opens a list to choose another: in a
// callout on a tablet, centred on the stage on a phone.
class PickerList : public UiControl
{
    Q_OBJECT
public:
    explicit PickerList(QGraphicsItem *parent = nullptr);
    ~PickerList() override;
    void setDataProvider(const QVariantList &items);
    QVariantList dataProvider() const { return m_items; }
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int i);
    QString prompt;
    QString labelField = QStringLiteral("label");
    // Style names of the button and of the pop-up list instead of the theme's roles.
    QString customButtonName;
    QString customListName;
    // How the list opens (the theme sets it).
    bool popUpInCallout = false;
    qreal popUpMargin = 0;

    Button *button() const { return m_button; }
    List *list() const { return m_list; }
    void openList();
    void closeList();
    bool isOpen() const { return m_open; }
    // The dim behind the open list on a phone (null while closed or in a callout).
    Quad *overlay() const { return m_overlay; }

signals:
    void changed();

protected:
    QSizeF measure() override;
    void layoutContent() override;
    void onAddedToStage() override;
    void onRemovedFromStage() override;

private:
    void build();
    void updateLabel();
    QVariantList m_items;
    int m_selected = -1;
    QPointer<Button> m_button;
    QPointer<List> m_list;
    QPointer<Quad> m_overlay;
    QPointer<Callout> m_callout;
    bool m_open = false;
};
