/*
 * Builds the four empty, named layers and stacks them under this container.
 */
#include "app/StageContainer.h"

StageContainer::StageContainer(QGraphicsItem *parent) : Sprite(parent)
{
    setName(QStringLiteral("StageContainer"));
    screenNavigatorContainer = new Sprite;
    menuFooterContainer = new Sprite;
    popupContainer = new Sprite;
    alertContainer = new Sprite;
    screenNavigatorContainer->setName(QStringLiteral("screenNavigatorContainer"));
    menuFooterContainer->setName(QStringLiteral("menuFooterContainer"));
    popupContainer->setName(QStringLiteral("popupContainer"));
    alertContainer->setName(QStringLiteral("alertContainer"));
    // The adding order is the stacking order: alerts cover popups, popups cover the footer menu,
    // and the footer menu covers the screens.
    addChild(screenNavigatorContainer);
    addChild(menuFooterContainer);
    addChild(popupContainer);
    addChild(alertContainer);
}
