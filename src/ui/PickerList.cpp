/*
 * A button opens a list; choosing an item there sets the selection, relabels the button and closes
 * the list. The list is created once and has no parent while closed: openList hangs it on the
 * stage's root above a dim, or hands it to a callout, and closeList takes it off again for the
 * next opening. A selection of -1 means none, and the button then shows the prompt. Leaving the
 * stage and destruction both go through closeList, which does nothing when the list is not open.
 */
#include "ui/PickerList.h"

#include "core/Global.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "ui/Button.h"
#include "ui/Callout.h"
#include "ui/DefaultListItemRenderer.h"
#include "ui/List.h"
#include "ui/LumPavetaMobileTheme.h"
#include "ui/StyleNames.h"

PickerList::PickerList(QGraphicsItem *parent) : UiControl(parent)
{
    build();
}

PickerList::~PickerList()
{
    // The list lives outside the picker while it is closed (and on the popup layer
    // while open): take it back and let it go with the picker.
    closeList();
    if (m_list && !m_list->parentItem())
        delete m_list.data();
}

void PickerList::build()
{
    m_button = new Button;
    m_button->addStyleName(customButtonName.isEmpty() ? StyleNames::PICKER_LIST_BUTTON_ROLE : customButtonName);
    connect(m_button, &Button::triggered, this, [this] { m_open ? closeList() : openList(); });
    // The picker's measured size is the button's, so it has to be measured again when the button
    // resizes.
    connect(m_button, &UiControl::resized, this, [this] { invalidate(); validate(); });
    addChild(m_button);
    m_list = new List;
    m_list->addStyleName(customListName.isEmpty() ? StyleNames::PICKER_LIST_LIST_ROLE : customListName);
    m_list->itemRendererName = StyleNames::COMPONENT_NAME_PICKER_LIST_ITEM_RENDERER;
    connect(m_list, &List::itemTriggered, this, [this](int i) {
        // The selection is set before the list closes, so handlers of changed still see isOpen()
        // as true.
        setSelectedIndex(i);
        closeList();
    });
    updateLabel();
}

void PickerList::onAddedToStage()
{
    // Custom names given after construction take effect here, before styling.
    if (m_button && !customButtonName.isEmpty() && !m_button->hasStyleName(customButtonName))
        m_button->styleNames = {customButtonName};
    if (m_list && !customListName.isEmpty() && !m_list->hasStyleName(customListName))
        m_list->styleNames = {customListName};
    UiControl::onAddedToStage();
}

void PickerList::onRemovedFromStage()
{
    // The open list and its dim hang on the stage's root, not below the picker: when
    // the picker leaves (its screen goes), they go too instead of covering what comes next.
    closeList();
    UiControl::onRemovedFromStage();
}

void PickerList::setDataProvider(const QVariantList &items)
{
    m_items = items;
    // A selection beyond the new items is dropped without emitting changed: index 4 with three
    // items becomes -1. A smaller index stays, even if another item now stands there.
    if (m_selected >= items.size())
        m_selected = -1;
    if (m_list) {
        m_list->setDataProvider(items);
        m_list->setSelectedIndex(m_selected);
    }
    updateLabel();
}

void PickerList::setSelectedIndex(int i)
{
    // An index out of range counts as -1. The list receives the index even when the picker's own
    // does not change, which keeps the two in step.
    if (i < -1 || i >= m_items.size())
        i = -1;
    if (m_list)
        m_list->setSelectedIndex(i);
    if (i == m_selected)
        return;
    m_selected = i;
    updateLabel();
    emit changed();
}

void PickerList::updateLabel()
{
    if (m_button)
        m_button->setLabel(m_selected >= 0 ? m_items[m_selected].toMap().value(labelField).toString() : prompt);
}

void PickerList::openList()
{
    if (m_open || !m_list || !scene())
        return;
    Sprite *top = Stage::current() ? Stage::current()->root() : nullptr;
    if (!top)
        return;
    m_open = true;
    const qreal W = Global::WIDTH, H = Global::HEIGHT;
    if (popUpInCallout) {
        m_callout = Callout::show(m_list, mapRectToScene(drawnRect()), top,
                                  LumPavetaMobileTheme::current() ? LumPavetaMobileTheme::current()->calloutStageMargin : 16);
    } else {
        m_overlay = LumPavetaMobileTheme::popUpOverlayFactory();
        m_overlay->setSize(W, H);
        connect(m_overlay, &Sprite::touched, this, [this](TouchEvent *e) {
            if (e->phase == TouchEvent::Ended)
                closeList();
        });
        top->addChild(m_overlay);
        top->addChild(m_list);
        const qreal m = popUpMargin;
        m_list->setWidth(W - 2 * m);
        // An earlier opening left a fixed height on the list; it is cleared so that the list can
        // give its own height, and the width is then set again. With H 600 and a margin of 20, a
        // list 700 high is limited to 560 and placed at y 20.
        m_list->clearExplicitSize();
        m_list->setWidth(W - 2 * m);
        const qreal h = std::min(m_list->height(), H - 2 * m);
        m_list->setHeight(h);
        m_list->setPos(m, (H - h) / 2);
    }
}

void PickerList::closeList()
{
    if (!m_open)
        return;
    // Cleared first, so that a call coming back here from the steps below returns at once.
    m_open = false;
    if (m_callout) {
        // The list is used again, so it must be out of the callout before the callout closes.
        if (m_list)
            m_list->removeFromParent();
        m_callout->close();
    }
    if (m_overlay)
        m_overlay->removeFromParent(true);
    if (m_list && m_list->parentItem())
        m_list->removeFromParent();
}

QSizeF PickerList::measure()
{
    return m_button ? m_button->size() : QSizeF();
}

void PickerList::layoutContent()
{
    // The button is resized only when the picker was given a width. The size comparison also ends
    // the circle in which the button's resized signal validates the picker and leads back here.
    if (m_button && (m_button->width() != width() || m_button->height() != height()) && !std::isnan(explicitWidth()))
        m_button->setSize(width(), height());
}
