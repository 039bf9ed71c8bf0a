#include "game/PersonalizeTableSettings.h"

#include "core/Global.h"
#include "engine/Quad.h"
#include "engine/TextField.h"
#include "game/BackgroundCardsSettings.h"
#include "game/BackgroundTableSettings.h"

PersonalizeTableSettings::PersonalizeTableSettings(int currentWidth, int currentHeight, QGraphicsItem *parent)
    : Sprite(parent)
{
    const qreal u = Global::SCALEFACTOR;
    background = new Quad(10, 10, QColor(0xEEEEEE), this);
    auto *title = new TextField(300 * u, 22 * u, QStringLiteral("Personalizar Mesa"), QStringLiteral("Arial"), 14 * u,
                                QColor(0x333333), true);
    title->setPos(8 * u, 2 * u);
    addChild(title);
    backgroundCardsSettings = new BackgroundCardsSettings(currentWidth, currentHeight, this);
    backgroundTableSettings = new BackgroundTableSettings(currentWidth, currentHeight, this);
    layout(currentWidth);
}

qreal PersonalizeTableSettings::layout(qreal width)
{
    const qreal u = Global::SCALEFACTOR;
    backgroundCardsSettings->setPos(0, 24 * u);
    const qreal cards = backgroundCardsSettings->layout(width);
    backgroundTableSettings->setPos(0, 24 * u + cards + 6 * u);
    const qreal total = 24 * u + cards + 6 * u + backgroundTableSettings->layout(width) + 6 * u;
    background->setWidth(width);
    background->setHeight(total);
    return total;
}
