#pragma once

#include "table/CardHandler.h"

#include <QPointer>

class Sprite;

// The card-layout controller of the table: the hands in the table's display
// containers (the local hand in its own layer, the other players' hands in theirs).
// The discard pile and the melds join it with their own layouts.
class BuracoCardHandler : public CardHandler
{
public:
    BuracoCardHandler(Sprite *myGamesContainer, Sprite *opponentGamesContainer, Sprite *myHandContainer,
                      Sprite *opponentHandContainer, Sprite *garbageContainer, Sprite *myGamesmarkerContainers,
                      Sprite *opponentMarkerContainers, Sprite *scoreContainer);

    // Plays "carta_comprar", puts each card into the local hand's layer or the other
    // players' layer (out of any container it was in), then lays the hand out.
    void distributeCardsToPlayer(const std::shared_ptr<Player> &player, const QList<Card *> &newCards,
                                 const CardPosition *originPosition) override;

    Sprite *myHandContainer() const { return m_myHandContainer; }
    Sprite *opponentHandContainer() const { return m_opponentHandContainer; }

private:
    QPointer<Sprite> m_myGamesContainer, m_opponentGamesContainer, m_myHandContainer, m_opponentHandContainer,
        m_garbageContainer, m_myGamesMarkerContainer, m_opponentMarkerContainer, m_scoreContainer;
};
