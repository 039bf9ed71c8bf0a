#include "game/BackgroundCardsSettings.h"

#include "table/Card.h"

BackgroundCardsSettings::BackgroundCardsSettings(int currentWidth, int currentHeight, QGraphicsItem *parent)
    : ThumbnailPicker(QStringLiteral("Mudar cartas"), QStringLiteral("cards_back"), 10, 35, 52, 5, parent)
{
    Q_UNUSED(currentHeight);
    layout(currentWidth);
    clickCard(Card::currentBackside, false);
}

void BackgroundCardsSettings::clickCard(int cardClicked, bool playSound)
{
    // A number outside the ten (a damaged store) falls back to the first back.
    if (!choose(cardClicked, playSound)) {
        cardClicked = 1;
        choose(1, playSound);
    }
    Card::setBackground(cardClicked);
}
