/*
 * Replaces the showcase's cards with a single fixed one and leaves the entry buttons and the
 * layout to the base class.
 */
#include "screens/GameTypeScreenTranca.h"

#include "screens/GameTypeGameDisplayTranca.h"

GameTypeScreenTranca::GameTypeScreenTranca(QGraphicsItem *parent) : GameTypeScreen(parent) {}

void GameTypeScreenTranca::buildShowcase()
{
    auto *card = new GameTypeGameDisplayTranca;
    m_cards << card;
    showcase()->addItem(card);
    // One page: touches do not move it.
    showcase()->setTouchable(false);
    showcase()->horizontalScrollPolicy = Scroller::ScrollOff;
}

void GameTypeScreenTranca::layoutCard(Sprite *card, qreal width, qreal height)
{
    // Valid because buildShowcase() above puts only this card type into m_cards.
    static_cast<GameTypeGameDisplayTranca *>(card)->setCardSize(width, height);
}
