/*
 * Stacks two pickers on one background and sizes that background to the room they take. Nothing
 * here listens for a resize, so the owner has to call layout again when the width or the
 * orientation changes.
 */
#include "game/PersonalizeTableSettings.h"

#include "core/Global.h"
#include "engine/Quad.h"
#include "engine/Image.h"
#include "engine/TextField.h"
#include "table/TableImages.h"
#include "game/BackgroundCardsSettings.h"
#include "game/BackgroundTableSettings.h"

PersonalizeTableSettings::PersonalizeTableSettings(int currentWidth, int currentHeight, QGraphicsItem *parent)
    : Sprite(parent)
{
    const qreal u = Global::SCALEFACTOR;
    // The 10 by 10 size is only a start; the layout call at the end of the constructor sets the
    // real one.
    background = new Quad(10, 10, QColor(0xEEEEEE), this);
    auto *title = new TextField(300 * u, 22 * u, QStringLiteral("Personalizar Mesa"), QStringLiteral("Arial"), 14 * u,
                                QColor(0x333333), true);
    title->setHAlign(TextField::Left);
    title->setPos(34 * u, 2 * u);
    TableImages::image(QStringLiteral("icon_personalize"), 20, 25, this)->setPos(8 * u, 0);
    addChild(title);
    backgroundCardsSettings = new BackgroundCardsSettings(currentWidth, currentHeight, this);
    backgroundTableSettings = new BackgroundTableSettings(currentWidth, currentHeight, this);
    layout(currentWidth);
}

qreal PersonalizeTableSettings::layout(qreal width, bool landscape, qreal minHeight)
{
    const qreal u = Global::SCALEFACTOR;
    backgroundCardsSettings->setPos(0, 28 * u);
    // The height returned here decides where the table picker begins, so the cards have to be laid
    // out first.
    const qreal cards = backgroundCardsSettings->layout(width, !landscape);
    backgroundTableSettings->setPos(0, 28 * u + cards + 6 * u);
    // With a scale of 1, cards 100 high and tables 80 high, the total is 28 + 100 + 6 + 80 + 6 =
    // 220. A minHeight of 300 would stretch the background alone; the pickers stay where they are.
    const qreal total = qMax(minHeight, 28 * u + cards + 6 * u + backgroundTableSettings->layout(width, landscape) + 6 * u);
    background->setWidth(width);
    background->setHeight(total);
    return total;
}
