#include "table/BuracoCardHandler.h"

#include "core/data/Player.h"
#include "engine/Sprite.h"
#include "table/Card.h"

BuracoCardHandler::BuracoCardHandler(Sprite *myGamesContainer, Sprite *opponentGamesContainer, Sprite *myHandContainer,
                                     Sprite *opponentHandContainer, Sprite *garbageContainer,
                                     Sprite *myGamesmarkerContainers, Sprite *opponentMarkerContainers,
                                     Sprite *scoreContainer)
    : m_myGamesContainer(myGamesContainer), m_opponentGamesContainer(opponentGamesContainer),
      m_myHandContainer(myHandContainer), m_opponentHandContainer(opponentHandContainer),
      m_garbageContainer(garbageContainer), m_myGamesMarkerContainer(myGamesmarkerContainers),
      m_opponentMarkerContainer(opponentMarkerContainers), m_scoreContainer(scoreContainer)
{
}

void BuracoCardHandler::distributeCardsToPlayer(const std::shared_ptr<Player> &player, const QList<Card *> &newCards,
                                                const CardPosition *originPosition)
{
    if (!player)
        return;
    playSound(QStringLiteral("carta_comprar"));
    Sprite *target = player->itsMe() ? m_myHandContainer.data() : m_opponentHandContainer.data();
    if (target)
        for (Card *c : newCards)
            target->addChild(c);
    CardHandler::distributeCardsToPlayer(player, newCards, originPosition);
}
