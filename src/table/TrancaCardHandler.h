#pragma once

#include "table/BuracoCardHandler.h"

#include <functional>

// The card-layout controller of the Tranca table from its first deal on: the open
// Buraco table's controller with the stacked discard pile, a lock on every black 3
// that lands on the pile (taken off again in any hand), the melds of a lone red 3
// first on each side and fanned over each other, one meld id more for each red-3
// meld (every table counts the same way), and a call to the table screen after
// every delivery of cards to any hand, from which the screen schedules its automatic
// laying of the local player's red 3s.
class TrancaCardHandler : public BuracoCardHandler
{
public:
    using BuracoCardHandler::BuracoCardHandler;

    // Called after every delivery of cards to any hand; set by the table screen that
    // owns this controller (nothing is called when unset).
    std::function<void()> cardsDelivered;

    void distributeCardsToPlayer(const std::shared_ptr<Player> &player, const QList<Card *> &newCards,
                                 const CardPosition *originPosition) override;
    void insertCardToGarbage(const QString &cardCodes, const QString &seat, const std::shared_ptr<Player> &player,
                             bool isReturnCard, std::function<void()> garbageClickedCallback) override;
    void reorganizeGarbage() override;
    void insertNewCardGame(const QString &cardCodes, const QString &cardGameId, bool isMyGame,
                           const std::shared_ptr<Player> &player,
                           std::function<void(const QString &)> gameClickedCallback) override;
    // Red-3 melds first on each side (the newest first), then the rest in their order.
    void reorganizeGames() override;

    // A meld of exactly one red 3.
    static bool isLoneRed3(const QList<Card *> &cards);

protected:
    // A lone red 3 that follows lies 30 pixels (times the scale) along, over this one.
    double meldAdvance(const QList<CardGame *> &games, int index, double scale) const override;

private:
    static void red3First(std::vector<std::unique_ptr<CardGame>> &games);
};
