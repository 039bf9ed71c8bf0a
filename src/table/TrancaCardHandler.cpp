/*
 * Wraps the base controller so that each override adds a Tranca rule around, or in place of, the
 * base's work. Steps the base should find done, such as unlocking cards or moving red-3 melds
 * forward, come before its call; steps that need its result, such as locking black 3s or reporting
 * a delivery, come after. What counts as a red 3 is left to the shared rule and to the melds
 * themselves.
 */
#include "table/TrancaCardHandler.h"

#include "rules/CardFace.h"
#include "rules/TrancaRule.h"
#include "table/BuracoSTBLCardHandler.h"
#include "table/Card.h"
#include "table/CardGame.h"

void TrancaCardHandler::distributeCardsToPlayer(const std::shared_ptr<Player> &player, const QList<Card *> &newCards,
                                                const CardPosition *originPosition)
{
    for (Card *c : newCards)
        c->unsetLocked();
    BuracoCardHandler::distributeCardsToPlayer(player, newCards, originPosition);
    if (cardsDelivered)
        cardsDelivered();
}

void TrancaCardHandler::insertCardToGarbage(const QString &cardCodes, const QString &seat,
                                            const std::shared_ptr<Player> &player, bool isReturnCard,
                                            std::function<void()> garbageClickedCallback)
{
    // The old size marks where new cards begin, so the lock and its sound apply to them alone:
    // growing from 5 to 7 cards tests indexes 5 and 6. This relies on the base call appending to
    // the pile.
    const qsizetype before = garbage.size();
    BuracoCardHandler::insertCardToGarbage(cardCodes, seat, player, isReturnCard, std::move(garbageClickedCallback));
    for (qsizetype i = before; i < garbage.size(); ++i) {
        Card *c = garbage.at(i);
        if (c->isBlack3()) {
            c->setLocked();
            playSound(QStringLiteral("lock"));
        }
    }
}

void TrancaCardHandler::reorganizeGarbage()
{
    _garbageWidth = BuracoSTBLCardHandler::stackGarbage(garbage);
}

void TrancaCardHandler::insertNewCardGame(const QString &cardCodes, const QString &cardGameId, bool isMyGame,
                                          const std::shared_ptr<Player> &player,
                                          std::function<void(const QString &)> gameClickedCallback)
{
    // Empty parts are dropped, so a trailing comma still leaves a single code and the red-3 test
    // is made.
    const QStringList codes = cardCodes.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (codes.size() == 1) {
        CardFace face(codes.first());
        if (TrancaRule::isRed3(CardList{&face}))
            CardGame::cardGameCounter += 1;
    }
    BuracoCardHandler::insertNewCardGame(cardCodes, cardGameId, isMyGame, player, std::move(gameClickedCallback));
}

void TrancaCardHandler::red3First(std::vector<std::unique_ptr<CardGame>> &games)
{
    // Red 3s already in front are skipped, otherwise every call would reverse them. Others are
    // moved to the front one by one: R1, A, R2, B, R3 becomes R2, R1, A, B, R3 and then R3, R2,
    // R1, A, B. Moving item i forward leaves the items after it in place, so the loop index stays
    // right.
    bool onlyRed3SoFar = true;
    for (size_t i = 0; i < games.size(); ++i) {
        if (!games[i]->isRed3()) {
            onlyRed3SoFar = false;
            continue;
        }
        if (onlyRed3SoFar)
            continue;
        auto g = std::move(games[i]);
        games.erase(games.begin() + qsizetype(i));
        games.insert(games.begin(), std::move(g));
    }
}

void TrancaCardHandler::reorganizeGames()
{
    red3First(m_myGames);
    red3First(m_opponentGames);
    BuracoCardHandler::reorganizeGames();
}

bool TrancaCardHandler::isLoneRed3(const QList<Card *> &cards)
{
    CardList l;
    for (Card *c : cards)
        l << c;
    return TrancaRule::isRed3(l);
}

double TrancaCardHandler::meldAdvance(const QList<CardGame *> &games, int index, double scale) const
{
    // The following meld decides the step, not this one, and the bound test keeps the last meld
    // from reading past the list.
    if (index + 1 < games.size() && isLoneRed3(games.at(index + 1)->gameCards()))
        return 2 * GAMES_DISTANCE * scale;
    return BuracoCardHandler::meldAdvance(games, index, scale);
}
